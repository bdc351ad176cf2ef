/*
 * Builds test photos entirely in memory: exifPayload lays out a 32-byte Exif block by hand, and
 * encodeJpeg compresses an image row by row, placing that block, in little-endian order, ahead of
 * the picture data.
 */
#include "JpegFixture.h"

// jpeglib.h needs FILE declared before it.
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace testsupport {

std::vector<uint8_t> exifPayload(int orientation, bool bigEndian) {
    std::vector<uint8_t> out = {'E', 'x', 'i', 'f', 0, 0};
    auto u16 = [&](unsigned v) {
        if (bigEndian) {
            out.push_back(static_cast<uint8_t>(v >> 8));
            out.push_back(static_cast<uint8_t>(v));
        } else {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
    };
    auto u32 = [&](unsigned v) {
        if (bigEndian)
            u16(v >> 16), u16(v & 0xffff);
        else
            u16(v & 0xffff), u16(v >> 16);
    };
    out.push_back(bigEndian ? 'M' : 'I');
    out.push_back(bigEndian ? 'M' : 'I');
    u16(42);
    // The offset counts from the byte-order mark, not from the "Exif" prefix.
    u32(8);  // the first directory follows the header
    u16(1);  // one entry: orientation, SHORT, count 1, value
    u16(0x0112);
    u16(3);
    u32(1);
    // A SHORT fills the first two bytes of the four-byte value field in either byte order, so 6 is
    // stored as 06 00 00 00 or 00 06 00 00; the zero written next is padding.
    u16(static_cast<unsigned>(orientation));
    u16(0);
    u32(0);  // no next directory
    return out;
}

std::vector<uint8_t> encodeJpeg(const engine::Image& image, int quality, int orientation, bool subsampled) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 4;
    // Must be set before jpeg_set_defaults, which picks the file's colour space from it.
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // jpeg_set_defaults subsamples the colour 2x2; the luma component's factors say so.
    if (!subsampled) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    // libjpeg takes extra markers only between jpeg_start_compress and the first scanline.
    if (orientation > 0) {
        const std::vector<uint8_t> exif = exifPayload(orientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.pixel(0, static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer came from malloc inside libjpeg, and its address and size are final only after
    // jpeg_finish_compress; it is copied here and then freed.
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace testsupport

#include "desktop/JpegPhoto.h"

#include "desktop/ExifOrientation.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared before it
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace desktop {

namespace {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the last
// setjmp. The functions that call setjmp below hold only trivially destructible locals, and every
// C++ object lives in their caller, so a jump never skips a destructor.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool cutShort = false;
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings let libjpeg carry on with made-up data; the one that matters is the file ending
// before its pixels do, which would import a photo with a grey lower part. Others (stray bytes
// between markers, common in camera files) are harmless and pass silently.
void onMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        errors->cutShort = true;
        std::longjmp(errors->jump, 1);
    }
}

bool readHeader(jpeg_decompress_struct* info, JpegErrors* errors) {
    if (setjmp(errors->jump)) return false;
    jpeg_save_markers(info, JPEG_APP0 + 1, 0xffff);
    return jpeg_read_header(info, TRUE) == JPEG_HEADER_OK;
}

// Picks the smallest scale n/8 whose output keeps both sides at least minSide (full size when
// none does) and starts decompressing into 4 bytes a pixel.
bool startScaled(jpeg_decompress_struct* info, JpegErrors* errors, int minSide, bool cmyk) {
    if (setjmp(errors->jump)) return false;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    info->scale_denom = 8;
    for (unsigned n = 1; n <= 8; ++n) {
        info->scale_num = n;
        jpeg_calc_output_dimensions(info);
        if (static_cast<int>(info->output_width) >= minSide && static_cast<int>(info->output_height) >= minSide) break;
    }
    jpeg_start_decompress(info);
    return info->output_components == 4;
}

bool readRows(jpeg_decompress_struct* info, JpegErrors* errors, uint8_t* pixels, size_t stride) {
    if (setjmp(errors->jump)) return false;
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = pixels + static_cast<size_t>(info->output_scanline) * stride;
        jpeg_read_scanlines(info, &row, 1);
    }
    // Whatever follows the last scan (the end marker, trailing bytes) is not needed.
    return true;
}

// CMYK (print) JPEGs to RGBA, in place. Adobe's files store the inks inverted.
void cmykToRgba(std::vector<uint8_t>& pixels, bool inverted) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        int c = pixels[i], m = pixels[i + 1], y = pixels[i + 2], k = pixels[i + 3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        pixels[i] = static_cast<uint8_t>(c * k / 255);
        pixels[i + 1] = static_cast<uint8_t>(m * k / 255);
        pixels[i + 2] = static_cast<uint8_t>(y * k / 255);
        pixels[i + 3] = 255;
    }
}

int orientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1) {
            const int orientation = exifOrientation(m->data, m->data_length);
            if (orientation != 1) return orientation;
        }
    return 1;
}

struct Decompressor {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    Decompressor() {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = onError;
        errors.manager.emit_message = onMessage;
        jpeg_create_decompress(&info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    std::string reason() const {
        if (errors.cutShort) return "the image is cut short";
        return std::string("the image is damaged (") + errors.message + ")";
    }
};

}  // namespace

std::optional<DecodedPhoto> decodeJpegPhoto(const uint8_t* data, size_t size, int minSide, std::string& failure) {
    Decompressor jpeg;
    jpeg_mem_src(&jpeg.info, data, static_cast<unsigned long>(size));
    if (!readHeader(&jpeg.info, &jpeg.errors)) {
        failure = jpeg.reason();
        return std::nullopt;
    }
    // Refused from the header alone, before the decoder allocates anything for the pixels.
    failure = PhotoDecoder::sizeRefusal(jpeg.info.image_width, jpeg.info.image_height);
    if (!failure.empty()) return std::nullopt;
    const bool cmyk = jpeg.info.jpeg_color_space == JCS_CMYK || jpeg.info.jpeg_color_space == JCS_YCCK;
    if (!startScaled(&jpeg.info, &jpeg.errors, minSide, cmyk)) {
        failure = jpeg.errors.message[0] ? jpeg.reason() : "the image has an unsupported colour layout";
        return std::nullopt;
    }
    DecodedPhoto photo;
    photo.orientation = orientationOf(jpeg.info);
    photo.image.width = static_cast<int>(jpeg.info.output_width);
    photo.image.height = static_cast<int>(jpeg.info.output_height);
    const size_t stride = static_cast<size_t>(photo.image.width) * 4;
    photo.image.rgba.resize(stride * static_cast<size_t>(photo.image.height));
    if (!readRows(&jpeg.info, &jpeg.errors, photo.image.rgba.data(), stride)) {
        failure = jpeg.reason();
        return std::nullopt;
    }
    if (cmyk) cmykToRgba(photo.image.rgba, jpeg.info.saw_Adobe_marker);
    return photo;
}

}  // namespace desktop

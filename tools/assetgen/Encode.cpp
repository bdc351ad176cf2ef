/*
 * Compresses a Raster to WebP or PNG bytes in memory. The two WebP functions share encodeWebp and
 * differ only in the mode and quality they pass, while encodePng lets libpng append its output to
 * a vector through a callback. Failures reported by the libraries become std::runtime_error.
 */
#include "Encode.h"

#include <png.h>
#include <webp/encode.h>

#include <cstdio>
#include <stdexcept>

namespace assetgen {

namespace {

Bytes encodeWebp(const Raster& image, bool lossless, float quality) {
    WebPConfig config;
    WebPPicture picture;
    // Both calls fail when the header and the linked library have incompatible interface versions.
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) throw std::runtime_error("webp: bad library version");
    config.lossless = lossless ? 1 : 0;
    // In lossless mode WebP reads quality as compression effort, so the value passed in is ignored
    // and 75 is used.
    config.quality = lossless ? 75.0f : quality;
    config.method = lossless ? 4 : 4;
    config.exact = lossless ? 1 : 0;  // keep the colour under transparent pixels exactly
    config.thread_level = 0;           // single-threaded so the output never depends on timing
    // Must be set before the import, which otherwise converts the pixels to YUV and loses exact
    // colours.
    picture.use_argb = 1;
    picture.width = image.width;
    picture.height = image.height;
    if (!WebPPictureImportRGBA(&picture, image.rgba.data(), image.width * 4)) {
        WebPPictureFree(&picture);
        throw std::runtime_error("webp: import failed");
    }
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const int ok = WebPEncode(&config, &picture);
    // The compressed bytes belong to the writer, so the picture can go before the result is
    // checked, on both paths.
    WebPPictureFree(&picture);
    if (!ok) {
        WebPMemoryWriterClear(&writer);
        throw std::runtime_error("webp: encode failed");
    }
    Bytes out(writer.mem, writer.mem + writer.size);
    WebPMemoryWriterClear(&writer);
    return out;
}

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    // libpng calls this repeatedly with consecutive pieces; the pointer is the vector given to
    // png_set_write_fn.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void pngFlush(png_structp) {}

}  // namespace

Bytes encodeWebpLossy(const Raster& image, float quality) { return encodeWebp(image, false, quality); }

Bytes encodeWebpLossless(const Raster& image) { return encodeWebp(image, true, 100.0f); }

Bytes encodePng(const Raster& image) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) throw std::runtime_error("png: out of memory");
    // libpng reports errors by jumping back here, so this must be set before the writing calls
    // below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png: encode failed");
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, const_cast<png_bytep>(image.at(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace assetgen

/*
 * Builds encoded PNG and WebP bytes in memory for the image tests, along with a predictable RGBA
 * picture to encode. The PNG path hands row pointers to writePng, and libpng sends its output
 * through appendBytes into the vector that is returned. The WebP path imports the pixels into a
 * libwebp picture and copies the finished bytes out of a memory writer. When the encoding step
 * fails, a test failure is recorded and the result is empty.
 */
#include "FixtureImages.h"

#include <gtest/gtest.h>
#include <png.h>
#include <webp/encode.h>

#include <csetjmp>

namespace {

// libpng calls this repeatedly for one file, so each piece goes at the end of the vector that was
// given to png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void noFlush(png_structp) {}

// Only plain pointers live here, because libpng leaves by longjmp on error.
bool writePng(png_structp png, png_infop info, const PngSpec& spec, png_bytepp rows) {
    // setjmp gives 0 on the first pass; a libpng error jumps back here with a nonzero value, and
    // the caller sees false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width), static_cast<png_uint_32>(spec.height), spec.bitDepth,
                 spec.colorType, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(spec.palette.data()), static_cast<int>(spec.palette.size()));
    if (!spec.transparency.empty())
        png_set_tRNS(png, info, spec.transparency.data(), static_cast<int>(spec.transparency.size()), nullptr);
    if (spec.transparentGrey >= 0) {
        png_color_16 key{};
        key.gray = static_cast<png_uint_16>(spec.transparentGrey);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> encodePngFixture(const PngSpec& spec) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, noFlush);
    // Needs a height of at least 1 and rows of equal length: 4 bytes over 2 rows give 2 per row,
    // which holds three 4-bit indices plus padding.
    const size_t stride = spec.rows.size() / static_cast<size_t>(spec.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < spec.height; ++y) rows.push_back(const_cast<png_bytep>(spec.rows.data()) + stride * y);
    if (!writePng(png, info, spec, rows.data())) {
        ADD_FAILURE() << "libpng could not write the fixture";
        out.clear();
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> encodeWebpFixture(const engine::Image& image, WebpKind kind) {
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return {};
    config.lossless = kind == WebpKind::Lossless ? 1 : 0;
    config.quality = kind == WebpKind::Lossless ? 50 : 80;
    // Keep the colour of transparent pixels too, so a lossless fixture round-trips every byte.
    config.exact = 1;
    // Without this the import would convert to YUV and lose colour before the lossless encoder saw
    // the pixels.
    picture.use_argb = 1;
    picture.width = image.width;
    picture.height = image.height;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    std::vector<uint8_t> out;
    if (WebPPictureImportRGBA(&picture, image.rgba.data(), image.width * 4) && WebPEncode(&config, &picture))
        out.assign(writer.mem, writer.mem + writer.size);
    else
        ADD_FAILURE() << "libwebp could not write the fixture";
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return out;
}

engine::Image patternImage(int width, int height) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 40 + 7);
            p[1] = static_cast<uint8_t>(y * 50 + 11);
            p[2] = static_cast<uint8_t>((x + y) * 30 + 3);
            // Alpha stays within 56 to 255, so no pixel is fully clear; at (2, 1) it is 255 - 27 =
            // 228.
            p[3] = static_cast<uint8_t>(255 - (x * 7 + y * 13) % 200);
        }
    return image;
}

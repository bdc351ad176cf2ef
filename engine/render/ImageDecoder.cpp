#include "engine/render/ImageDecoder.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Files.h"

#include <png.h>
#include <webp/decode.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool looksLikePng(const uint8_t* data, size_t size) {
    return size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
}

// A WebP file is a RIFF container whose form type is "WEBP".
bool looksLikeWebp(const uint8_t* data, size_t size) {
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

std::string decodeFailure(const std::string& name, const std::string& why) {
    return "cannot decode image '" + name + "': " + why;
}

// Empty when the size is acceptable, else the reason it is not.
std::string sizeProblem(long long width, long long height) {
    if (width <= 0 || height <= 0) return "it has no pixels";
    if (width > ImageDecoder::kMaxSide || height > ImageDecoder::kMaxSide || width * height > ImageDecoder::kMaxPixels)
        return std::to_string(width) + " x " + std::to_string(height) + " pixels is too large";
    return {};
}

// ---- PNG ----------------------------------------------------------------------------------------
// libpng reports errors by longjmp back to the last setjmp. The functions that call setjmp below
// hold only trivially destructible locals, and every C++ object they use lives in their caller,
// so a jump out of libpng never skips a destructor.

struct PngContext {
    const uint8_t* data = nullptr;  // reading: the encoded bytes
    size_t size = 0;
    size_t pos = 0;
    std::vector<uint8_t>* out = nullptr;  // writing: where the encoded bytes go
    char message[160] = {};
};

void pngReadBytes(png_structp png, png_bytep out, size_t count) {
    auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
    if (count > ctx->size - ctx->pos) png_error(png, "the file ends early");
    std::memcpy(out, ctx->data + ctx->pos, count);
    ctx->pos += count;
}

void pngWriteBytes(png_structp png, png_bytep bytes, size_t count) {
    auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
    ctx->out->insert(ctx->out->end(), bytes, bytes + count);
}

void pngFlush(png_structp) {}

[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->message, sizeof ctx->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings (unknown chunks, odd colour profiles) do not stop a decode and are not worth a line.
void pngWarning(png_structp, png_const_charp) {}

struct PngReadHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngReadHandles(const PngReadHandles&) = delete;
    PngReadHandles& operator=(const PngReadHandles&) = delete;
    explicit PngReadHandles(PngContext* ctx) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, ctx, pngError, pngWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~PngReadHandles() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

struct PngWriteHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngWriteHandles(const PngWriteHandles&) = delete;
    PngWriteHandles& operator=(const PngWriteHandles&) = delete;
    explicit PngWriteHandles(PngContext* ctx) {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, ctx, pngError, pngWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~PngWriteHandles() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

// Reads the header and asks libpng to turn every colour type and depth into 8-bit RGBA: palettes
// and low-depth grey are expanded, tRNS becomes alpha, 16-bit samples are scaled (not truncated),
// grey is copied to all three channels and an opaque alpha is added where none exists. No gamma
// transform is requested, so 8-bit samples come out exactly as stored.
bool readPngHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, ImageDecoder::kMaxSide, ImageDecoder::kMaxSide);
    png_set_chunk_malloc_max(png, ImageDecoder::kMaxPngChunk);
    png_read_info(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // ignored by libpng when alpha is already there
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(*width) * 4) {
        std::snprintf(static_cast<PngContext*>(png_get_error_ptr(png))->message, sizeof PngContext::message,
                      "unsupported pixel layout");
        return false;
    }
    return true;
}

bool readPngRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    // The chunks after the pixels (text, time) are never read, so a file cut after its image data
    // still gives its picture.
    png_read_image(png, rows);
    return true;
}

bool writePngRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows,
                  ImageDecoder::PngEffort effort) {
    if (setjmp(png_jmpbuf(png))) return false;
    if (effort == ImageDecoder::PngEffort::Fast) {
        // zlib's quickest level, matching runs only, after one cheap filter: for a photo about an
        // eighth of the default's time, at a fifth to a quarter more bytes.
        png_set_compression_level(png, 1);
        png_set_compression_strategy(png, Z_RLE);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

std::optional<Image> decodePng(const uint8_t* data, size_t size, const std::string& name, std::string& failure) {
    PngContext ctx;
    ctx.data = data;
    ctx.size = size;
    PngReadHandles handles(&ctx);
    if (!handles.png || !handles.info) {
        failure = decodeFailure(name, "libpng could not start (out of memory)");
        return std::nullopt;
    }
    png_set_read_fn(handles.png, &ctx, pngReadBytes);
    png_uint_32 width = 0, height = 0;
    if (!readPngHeader(handles.png, handles.info, &width, &height)) {
        failure = decodeFailure(name, std::string("broken PNG header (") + ctx.message + ")");
        return std::nullopt;
    }
    if (std::string why = sizeProblem(width, height); !why.empty()) {
        failure = decodeFailure(name, why);
        return std::nullopt;
    }
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.pixel(0, static_cast<int>(y));
    if (!readPngRows(handles.png, rows.data())) {
        failure = decodeFailure(name, std::string("broken PNG data (") + ctx.message + ")");
        return std::nullopt;
    }
    return image;
}

// ---- WebP ---------------------------------------------------------------------------------------

std::optional<Image> decodeWebp(const uint8_t* data, size_t size, const std::string& name, std::string& failure) {
    int width = 0, height = 0;
    if (!WebPGetInfo(data, size, &width, &height)) {
        failure = decodeFailure(name, "broken WebP header");
        return std::nullopt;
    }
    if (std::string why = sizeProblem(width, height); !why.empty()) {
        failure = decodeFailure(name, why);
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    // Decoding straight into the image saves a copy of the largest pictures (720 x 720 and up).
    if (!WebPDecodeRGBAInto(data, size, image.rgba.data(), image.rgba.size(), width * 4)) {
        failure = decodeFailure(name, "broken WebP data (truncated or corrupt)");
        return std::nullopt;
    }
    return image;
}

}  // namespace

std::optional<Image> ImageDecoder::decode(const uint8_t* data, size_t size, const std::string& name,
                                          std::string& failure) {
    failure.clear();
    if (data && looksLikePng(data, size)) return decodePng(data, size, name, failure);
    if (data && looksLikeWebp(data, size)) return decodeWebp(data, size, name, failure);
    failure = decodeFailure(name, "not a WebP or PNG file");
    return std::nullopt;
}

bool ImageDecoder::headerSize(const uint8_t* data, size_t size, int& width, int& height) {
    long long w = 0, h = 0;
    if (data && looksLikePng(data, size)) {
        // The first chunk is IHDR: its length (13) and type, then width and height, big-endian.
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
        auto be32 = [data](size_t at) {
            return (static_cast<long long>(data[at]) << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
        };
        w = be32(16);
        h = be32(20);
    } else if (data && looksLikeWebp(data, size)) {
        int ww = 0, hh = 0;
        if (!WebPGetInfo(data, size, &ww, &hh)) return false;
        w = ww;
        h = hh;
    } else {
        return false;
    }
    if (!sizeProblem(w, h).empty()) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::optional<Image> ImageDecoder::decode(const uint8_t* data, size_t size, const std::string& name) {
    std::string failure;
    std::optional<Image> image = decode(data, size, name, failure);
    if (!image) logLine(failure);
    return image;
}

std::optional<Image> ImageDecoder::decode(const std::vector<uint8_t>& bytes, const std::string& name) {
    return decode(bytes.data(), bytes.size(), name);
}

std::optional<Image> ImageDecoder::decodeFile(const std::string& name, std::string& failure) {
    const Files& files = Files::instance();
    if (files.fullPathForFilename(name).empty()) {
        failure = "image file not found: '" + name + "'";
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = files.readAll(name);
    if (!bytes) {
        failure = "cannot read image file '" + name + "'";
        return std::nullopt;
    }
    return decode(bytes->data(), bytes->size(), name, failure);
}

std::optional<Image> ImageDecoder::decodeFile(const std::string& name) {
    std::string failure;
    std::optional<Image> image = decodeFile(name, failure);
    if (!image) logLine(failure);
    return image;
}

std::vector<uint8_t> ImageDecoder::encodePng(const Image& image, std::string& failure, PngEffort effort) {
    failure.clear();
    const size_t expected = image.empty() ? 0 : static_cast<size_t>(image.width) * image.height * 4;
    if (image.empty() || image.rgba.size() != expected) {
        failure = image.empty() ? "the image has no pixels"
                                : "the pixel buffer holds " + std::to_string(image.rgba.size()) + " bytes, " +
                                      std::to_string(image.width) + " x " + std::to_string(image.height) +
                                      " RGBA needs " + std::to_string(expected);
        return {};
    }
    std::vector<uint8_t> out;
    out.reserve(expected / 2 + 1024);
    PngContext ctx;
    ctx.out = &out;
    PngWriteHandles handles(&ctx);
    if (!handles.png || !handles.info) {
        failure = "libpng could not start (out of memory)";
        return {};
    }
    png_set_write_fn(handles.png, &ctx, pngWriteBytes, pngFlush);
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    // libpng takes non-const row pointers but only reads them while writing.
    for (int y = 0; y < image.height; ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.pixel(0, y));
    if (!writePngRows(handles.png, handles.info, static_cast<png_uint_32>(image.width),
                      static_cast<png_uint_32>(image.height), rows.data(), effort)) {
        failure = std::string("libpng failed (") + ctx.message + ")";
        return {};
    }
    return out;
}

bool ImageDecoder::savePng(const Image& image, const std::string& path) {
    std::string failure;
    std::vector<uint8_t> bytes = encodePng(image, failure);
    if (bytes.empty()) {
        logLine("cannot save image '" + path + "': " + failure);
        return false;
    }
    // AtomicFile logs its own line naming the path when the write fails.
    return AtomicFile::write(path, bytes.data(), bytes.size());
}

bool savePng(const Image& image, const std::string& path) {
    return ImageDecoder::savePng(image, path);
}

}  // namespace engine

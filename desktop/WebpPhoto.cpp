/*
 * Turns WebP bytes into an RGBA image in two stages. The header is read first and refuses
 * animated, oversized or unreadable input while that is still cheap; then the output size is
 * chosen and libwebp decodes and scales in one pass into the photo's own buffer. Each refusal
 * returns nothing and leaves its reason in the failure text.
 */
#include "desktop/WebpPhoto.h"

#include <webp/decode.h>

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

std::string reason(VP8StatusCode status) {
    if (status == VP8_STATUS_NOT_ENOUGH_DATA) return "the image is cut short";
    if (status == VP8_STATUS_UNSUPPORTED_FEATURE) return "the image uses a WebP feature that is not supported";
    return "the image is damaged";
}

}  // namespace

std::optional<DecodedPhoto> decodeWebpPhoto(const uint8_t* data, size_t size, int minSide, std::string& failure) {
    // The configuration carries the header's features, the scaling options and the output buffer,
    // and must be initialised before libwebp reads it.
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        failure = "the WebP decoder could not start";
        return std::nullopt;
    }
    if (const VP8StatusCode status = WebPGetFeatures(data, size, &config.input); status != VP8_STATUS_OK) {
        failure = reason(status);
        return std::nullopt;
    }
    if (config.input.has_animation) {
        failure = "an animated image cannot be a puzzle";
        return std::nullopt;
    }
    const int width = config.input.width, height = config.input.height;
    // Refused from the header alone, before the decoder allocates anything for the pixels.
    failure = PhotoDecoder::sizeRefusal(width, height);
    if (!failure.empty()) return std::nullopt;

    DecodedPhoto photo;
    photo.image.width = width;
    photo.image.height = height;
    const int shortSide = std::min(width, height);
    // A minSide of 0 or less keeps the full size, and smaller photos are not enlarged. A 4000 by
    // 3000 photo with minSide 1000 becomes 1333 by 1000.
    if (minSide > 0 && shortSide > minSide) {
        const double scale = static_cast<double>(minSide) / shortSide;
        photo.image.width = std::max(minSide, static_cast<int>(std::lround(width * scale)));
        photo.image.height = std::max(minSide, static_cast<int>(std::lround(height * scale)));
        config.options.use_scaling = 1;
        config.options.scaled_width = photo.image.width;
        config.options.scaled_height = photo.image.height;
    }
    const size_t stride = static_cast<size_t>(photo.image.width) * 4;
    photo.image.rgba.resize(stride * static_cast<size_t>(photo.image.height));
    // Decoded straight into the image, so the decoder holds no copy of its own.
    config.output.colorspace = MODE_RGBA;
    // Tells libwebp that the pixels belong to the caller, so the free call below leaves them
    // alone. The vector must not be resized between taking its pointer and the end of the decode.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = photo.image.rgba.data();
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = photo.image.rgba.size();
    const VP8StatusCode status = WebPDecode(data, size, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        failure = reason(status);
        return std::nullopt;
    }
    return photo;
}

}  // namespace desktop

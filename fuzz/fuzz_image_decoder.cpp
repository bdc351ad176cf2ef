// Any bytes as an image file (the pictures, masks and sheets the game loads, the photos the host
// hands over): decoded to RGBA within the decoder's caps or refused, never a crash, a read out of
// bounds or an allocation beyond the caps.

#include "FuzzSupport.h"

#include "engine/render/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string failure;
    const std::optional<engine::Image> image = engine::ImageDecoder::decode(data, size, "input", failure);
    if (image) {
        FUZZ_CHECK(failure.empty());
        FUZZ_CHECK(image->width > 0 && image->height > 0);
        FUZZ_CHECK(image->width <= engine::ImageDecoder::kMaxSide && image->height <= engine::ImageDecoder::kMaxSide);
        FUZZ_CHECK(static_cast<long long>(image->width) * image->height <= engine::ImageDecoder::kMaxPixels);
        FUZZ_CHECK(image->rgba.size() == static_cast<size_t>(image->width) * image->height * 4);
    } else {
        FUZZ_CHECK(!failure.empty());
    }
    return 0;
}

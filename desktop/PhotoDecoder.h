#pragma once
// Reads a player's photo file (JPEG, PNG or WebP, told by its first bytes) for the desktop host's
// gallery and camera. Photos come from anywhere, so each step is capped and checked: only a
// regular file of at most kMaxFileBytes is read, and an image whose header claims more than
// kMaxPixels or a side over kMaxSide is refused before any pixel is decoded. A failure hands back
// one sentence that the host shows to the player as a toast.

#include "engine/render/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// A decoded photo: its pixels as stored (a JPEG possibly at a reduced scale) and the camera
// orientation (1..8, Exif's numbering) that turns them upright.
struct DecodedPhoto {
    engine::Image image;
    int orientation = 1;
};

class PhotoDecoder {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 100'000'000;
    static constexpr size_t kMaxFileBytes = size_t{128} << 20;

    // The bytes of the photo file at `path`; nothing, with the reason in `failure`, when it is
    // missing, no regular file, empty, over kMaxFileBytes or unreadable.
    static std::optional<std::vector<uint8_t>> readFile(const std::string& path, std::string& failure);

    // Decodes a photo, a large one never at full size where the format allows: a JPEG at the
    // smallest of its decoder's scales (n/8) that keeps both sides at least `minSide`, with its
    // Exif orientation; a WebP scaled in its decoder to a shorter side of `minSide`. A PNG is
    // decoded whole (under the engine decoder's lower pixel cap). Nothing, with the reason in
    // `failure`, for an empty, cut or damaged file, a file that is no image, or an image over
    // the caps (refused from its header).
    static std::optional<DecodedPhoto> decode(const uint8_t* data, size_t size, int minSide, std::string& failure);

    // Empty when an image of width x height is within the caps (and `maxPixels`, where a format's
    // decoder has a lower one), else the reason it is refused.
    static std::string sizeRefusal(long long width, long long height, long long maxPixels = kMaxPixels);
};

}  // namespace desktop

#pragma once
// Decodes a WebP photo with libwebp, scaled in the decoder where the photo is larger than the
// size it is needed at, so a large photo never exists at full size. Used by PhotoDecoder, which
// has already told the file is a WebP.

#include "desktop/PhotoDecoder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace desktop {

// Decodes the WebP with its shorter side reduced to `minSide` when it is longer (proportions
// kept); refuses it (nothing, the reason in `failure`) when its header is over PhotoDecoder's
// caps, when it is animated, or when it is cut short or damaged.
std::optional<DecodedPhoto> decodeWebpPhoto(const uint8_t* data, size_t size, int minSide, std::string& failure);

}  // namespace desktop

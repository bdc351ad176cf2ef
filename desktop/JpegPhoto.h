#pragma once
// Decodes a JPEG photo with libjpeg-turbo, at a reduced scale where that still covers the size
// the photo is needed at, and reads its Exif orientation. Used by PhotoDecoder, which has
// already told the file is a JPEG.

#include "desktop/PhotoDecoder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace desktop {

// Decodes the JPEG; refuses it (nothing, the reason in `failure`) when its header is over
// PhotoDecoder's caps, or when it is cut short or damaged.
std::optional<DecodedPhoto> decodeJpegPhoto(const uint8_t* data, size_t size, int minSide, std::string& failure);

}  // namespace desktop

#pragma once
// Reads the orientation a camera records in a JPEG's Exif block: how the stored pixels must be
// turned or mirrored to show the photo upright. The block comes from outside, so every offset
// in it is checked against its size; anything broken counts as "no orientation".

#include <cstddef>
#include <cstdint>

namespace desktop {

// The orientation tag (1..8) of an APP1 segment's payload (starting "Exif\0\0"), or 1 (upright)
// when the payload is no Exif block, has no orientation tag, or the tag is out of range or
// malformed.
int exifOrientation(const uint8_t* payload, size_t size);

}  // namespace desktop

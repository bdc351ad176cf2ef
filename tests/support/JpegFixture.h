#pragma once
// Real JPEG files made in memory with libjpeg, for the tests and benchmarks of photo imports:
// an image encoded at a given quality, optionally with an Exif block recording a camera
// orientation.

#include "engine/render/Image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// The Exif APP1 payload ("Exif\0\0" and a TIFF block) whose first directory holds only the
// orientation tag, in big-endian ("MM") or little-endian ("II") byte order.
std::vector<uint8_t> exifPayload(int orientation, bool bigEndian = false);

// The RGBA image (alpha dropped) as a baseline JPEG, its colour at full resolution (4:4:4) or,
// `subsampled`, at half resolution both ways (4:2:0, as cameras store it); with `orientation`
// above 0, an Exif block recording it follows the start of the file.
std::vector<uint8_t> encodeJpeg(const engine::Image& image, int quality, int orientation = 0, bool subsampled = false);

}  // namespace testsupport

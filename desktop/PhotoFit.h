#pragma once
// Fits a photo to a puzzle picture: scaled, keeping its proportions, until it covers the target
// size, and cropped to the centre. Each target pixel is the area average of the source pixels
// under it, so a large photo does not alias; an enlarged photo is interpolated linearly. The
// photo can be turned upright on the way (a camera's orientation), without a turned copy of it.

#include "engine/render/Image.h"

namespace desktop {

// The photo scaled to cover width x height and cropped to its centre; empty for an empty photo
// or target.
engine::Image fitCover(const engine::Image& photo, int width, int height);

// As above, for a photo stored in the camera's orientation `orientation` (1..8, as recorded in
// Exif: 1 upright, 3 upside down, 6 to be turned a quarter clockwise, 8 a quarter
// anticlockwise, 2, 4, 5 and 7 their mirror images); the result is upright. Other values count
// as 1.
engine::Image fitCover(const engine::Image& photo, int width, int height, int orientation);

}  // namespace desktop

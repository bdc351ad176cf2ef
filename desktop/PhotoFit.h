#pragma once
// Fits a photo to a puzzle picture: scaled, keeping its proportions, until it covers the target
// size, and cropped to the centre. Downscaling averages the covered source pixels, so a large
// photo does not alias.

#include "engine/render/Image.h"

namespace desktop {

// The photo scaled to cover width x height and cropped to its centre; empty for an empty photo
// or target.
engine::Image fitCover(const engine::Image& photo, int width, int height);

}  // namespace desktop

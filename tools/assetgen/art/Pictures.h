#pragma once
// The built-in puzzle pictures: 1..10 and 101..200, 660x660, each painted procedurally from its
// own number, with a 102x102 thumbnail resampled from it.

#include "Raster.h"

#include <vector>

namespace assetgen {

inline constexpr int kPictureSize = 660;
inline constexpr int kThumbnailSize = 102;

std::vector<int> pictureNumbers();
Raster renderPicture(int number);

}  // namespace assetgen

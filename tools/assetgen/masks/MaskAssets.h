#pragma once
// Names of the piece masks and outline guides: "<stem><set + 1>_0.webp" is the mask,
// "..._1.webp" the outline guide, with the stems "3x3/9pic", "5x5/25pic", "10x10/100pic" and
// "15x15/225pic".

#include <string>

namespace assetgen {

enum class MaskPart { Mask = 0, Outline = 1 };

std::string maskAssetName(int side, int set, MaskPart part);

}  // namespace assetgen

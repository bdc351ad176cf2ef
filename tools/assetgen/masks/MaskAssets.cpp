/*
 * Registers a mask and an outline for each level side and each of three sets. Painting waits in
 * the lambdas until an entry is made, and both start from pieceLayout with the same side and set.
 */
#include "MaskAssets.h"

#include "Manifest.h"
#include "MaskPainter.h"
#include "PieceLayout.h"

namespace assetgen {

// Sets count from 0 here but from 1 in names: side 4, set 0 gives "4x4/16pic1_", then the numeric
// value of part.
std::string maskAssetName(int side, int set, MaskPart part) {
    const std::string n = std::to_string(side);
    return n + "x" + n + "/" + std::to_string(side * side) + "pic" + std::to_string(set + 1) + "_" +
           std::to_string(static_cast<int>(part)) + ".webp";
}

void addMaskAssets(Manifest& manifest) {
    for (int side : kLevelSides)
        for (int set = 0; set < 3; ++set) {
            // Masks are lossless: a single changed pixel colour would change how a piece is cut.
            manifest.add({maskAssetName(side, set, MaskPart::Mask), kMaskSize, kMaskSize, AssetKind::WebpLossless,
                          [side, set] { return encodeWebpLossless(paintMask(pieceLayout(side, set))); }});
            manifest.add({maskAssetName(side, set, MaskPart::Outline), kMaskSize, kMaskSize, AssetKind::WebpLossless,
                          [side, set] { return encodeWebpLossless(paintOutline(pieceLayout(side, set))); }});
        }
}

}  // namespace assetgen

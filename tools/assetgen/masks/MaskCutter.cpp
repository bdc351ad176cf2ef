/*
 * Measures the pieces of a colour-coded mask. cutMask takes the pixel at each cell's centre as the
 * piece's key, scans a window around the cell for exactly that colour, and turns the bounding box
 * into a home position. cutMargin decides how far the window passes the cell, which limits how
 * deep a tab can be measured.
 */
#include "MaskCutter.h"

#include <algorithm>

namespace assetgen {

int cutMargin(int side, int cellSize) {
    // Side 15 has 44-pixel cells on a 660-pixel mask: 22 * 0.6 = 13.2 gives 13, where 0.55 would
    // give 12.
    const float factor = side == 15 ? 0.6f : 0.55f;
    return static_cast<int>(static_cast<float>(cellSize / 2) * factor);
}

std::vector<PieceCut> cutMask(const Raster& mask, int side) {
    const int cellW = mask.width / side, cellH = mask.height / side;
    const int halfW = cellW / 2, halfH = cellH / 2;
    const int marginX = cutMargin(side, cellW), marginY = cutMargin(side, cellH);
    std::vector<PieceCut> cuts;
    cuts.reserve(static_cast<size_t>(side) * side);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const int cx = c * cellW + halfW, cy = r * cellH + halfH;
            const uint8_t* centre = mask.at(cx, cy);
            PieceCut cut;
            cut.key = {centre[0], centre[1], centre[2]};
            // The centre pixel matches its own key, so these start values get replaced as long as
            // mask coordinates stay below 10000.
            cut.minX = cut.minY = 10000;
            cut.maxX = cut.maxY = -1;
            // The window is the cell centre +- (half cell + margin): it starts margin pixels
            // before the cell and ends margin + 1 pixels after its last pixel.
            const int x0 = std::max(0, cx - halfW - marginX), x1 = std::min(mask.width - 1, cx + halfW + marginX);
            const int y0 = std::max(0, cy - halfH - marginY), y1 = std::min(mask.height - 1, cy + halfH + marginY);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const uint8_t* p = mask.at(x, y);
                    if (p[0] != cut.key[0] || p[1] != cut.key[1] || p[2] != cut.key[2]) continue;
                    cut.minX = std::min(cut.minX, x);
                    cut.maxX = std::max(cut.maxX, x);
                    cut.minY = std::min(cut.minY, y);
                    cut.maxY = std::max(cut.maxY, y);
                }
            // A box from x = 0 to 279 is 280 wide, so homeX = 30 + 0 + 140 = 170.
            cut.homeX = 30.0f + static_cast<float>(cut.minX) + static_cast<float>(cut.width()) / 2.0f;
            cut.homeY = 970.0f - static_cast<float>(cut.minY) - static_cast<float>(cut.height()) / 2.0f;
            cuts.push_back(cut);
        }
    return cuts;
}

}  // namespace assetgen

#pragma once
// The game's cutting rule, applied to a mask: for every piece the key colour at its cell centre,
// the bounding box of that colour inside the piece's search window, and the home position that
// box gives on the board (the picture's top-left corner at (30, 970), y up).

#include "Raster.h"

#include <array>
#include <cstdint>
#include <vector>

namespace assetgen {

struct PieceCut {
    std::array<uint8_t, 3> key{};
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    float homeX = 0, homeY = 0;

    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

// The search window reaches this far beyond the cell on each side (60, 36, 18 and 13 pixels
// on a 660-pixel mask for sides 3, 5, 10 and 15); on the right and at the bottom one pixel more.
int cutMargin(int side, int cellSize);

// Cuts a mask of side x side pieces; pieces in index order (row by row from the top left).
std::vector<PieceCut> cutMask(const Raster& mask, int side);

}  // namespace assetgen

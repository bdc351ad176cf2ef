#pragma once
// The checker ground of the board: one shaded cell in two, on the cells of the level being
// played, so that the pattern lines up with the pieces. No engine types.

#include <cstdint>
#include <vector>

// Side of the square board in pixels (one point a pixel).
constexpr int kBoardSide = 660;

// The shaded cells' colour: a warm beige over the board's cream face.
constexpr uint8_t kBoardGroundShade[4] = {236, 222, 194, 150};

// Side of one cell on a board of `side` pieces a side (660 / side; the whole board for 0 or less).
int boardGroundCell(int side);

// Whether pixel (x, y) of the board, counted from its top-left corner, lies on a shaded cell:
// the top-left cell is plain and the shading alternates from cell to cell.
bool boardGroundShaded(int x, int y, int side);

// The ground as kBoardSide x kBoardSide RGBA pixels, rows top to bottom: the shade on the
// shaded cells, transparent elsewhere.
std::vector<uint8_t> boardGroundPixels(int side, const uint8_t shade[4]);

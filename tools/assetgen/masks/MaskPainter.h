#pragma once
// Draws a piece layout: the colour-coded mask (every piece one flat colour, no anti-aliasing,
// so the game can cut the picture by exact colour) and the outline guide (the same piece
// outlines as soft anti-aliased lines on transparency, shown on the board under the pieces).

#include "PieceLayout.h"
#include "Raster.h"

#include <array>
#include <cstdint>

namespace assetgen {

// The flat colour of piece (row, col) in the masks of a side; distinct for every piece.
std::array<uint8_t, 3> pieceColour(int side, int row, int col);

Raster paintMask(const PieceLayout& layout);
Raster paintOutline(const PieceLayout& layout);

}  // namespace assetgen

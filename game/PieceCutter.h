#pragma once
// Cutting a picture into puzzle pieces along a colour-coded mask. Every piece is painted in the
// mask in one flat colour of its own, read at the centre of its cell; the piece is every pixel
// of that colour inside a search window around the cell (the cell plus a margin deep enough for
// the tabs that reach into the neighbours). The same colour further away belongs to another
// piece's territory and is ignored. No engine types: the scene turns the bitmaps into sprites.

#include "game/PieceHomeTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A raw image as decoded: rows top to bottom, `bytesPerPixel` bytes a pixel, red, green and
// blue in the first three.
struct PixelView {
    int width = 0;
    int height = 0;
    const uint8_t* data = nullptr;
    size_t size = 0;  // bytes at data

    // Bytes per pixel as the decoder's data length tells it (0 for an empty image).
    int bytesPerPixel() const;
};

// One piece while it is being cut: its key colour, cell centre, bounding box and bitmap.
struct _PieceInfo {
    uint8_t key[3] = {0, 0, 0};   // red, green, blue of the mask at the cell centre
    std::vector<uint8_t> pixels;  // RGBA 8888 of the bounding box, rows top to bottom
    int32_t pixelBytes = 0;       // (maxX - minX + 1) * (maxY - minY + 1) * 4
    int16_t centerX = 0, centerY = 0;
    int16_t minX = 10000, minY = 10000, maxX = -1, maxY = -1;

    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

// Search margin around a cell for a half-cell size: deep enough for the tabs of the side.
int pieceSearchMargin(int half, int side);

// Why the picture cannot be cut along the mask into side x side pieces, or empty when it can:
// the picture must have the mask's size and pixel format (it is read at the mask's byte
// offsets), and each cell must be at least one pixel.
std::string cutRefusal(const PixelView& picture, const PixelView& mask, int side);

// Cuts the picture into side x side pieces, index row * side + column (row 0 at the top).
// Returns nothing when cutRefusal names a reason.
std::vector<_PieceInfo> cutPieces(const PixelView& picture, const PixelView& mask, int side);

// The widest bitmap of the pieces, in pixels (0 for none).
int widestPiece(const std::vector<_PieceInfo>& pieces);

// Where the centre of the piece's bounding box lies on the board (design points, y up) when
// the mask's top-left corner is at (30, 970): its home position.
PieceHome boxHome(const _PieceInfo& piece);

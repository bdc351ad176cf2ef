#include "game/BoardGround.h"

#include <algorithm>
#include <cstring>

int boardGroundCell(int side) {
    return side > 0 ? kBoardSide / side : kBoardSide;
}

bool boardGroundShaded(int x, int y, int side) {
    const int cell = boardGroundCell(side);
    return (x / cell + y / cell) % 2 == 1;
}

std::vector<uint8_t> boardGroundPixels(int side, const uint8_t shade[4]) {
    const size_t rowBytes = static_cast<size_t>(kBoardSide) * 4;
    std::vector<uint8_t> rgba(rowBytes * kBoardSide, 0);
    // Every row of a band of cells is the same: the first row of each band is worked out pixel by
    // pixel and copied down the band, which keeps a board's build well inside a frame.
    const int cell = boardGroundCell(side);
    for (int band = 0; band < kBoardSide; band += cell) {
        uint8_t* first = &rgba[static_cast<size_t>(band) * rowBytes];
        for (int x = 0; x < kBoardSide; ++x)
            if (boardGroundShaded(x, band, side)) std::memcpy(first + static_cast<size_t>(x) * 4, shade, 4);
        for (int y = band + 1; y < std::min(band + cell, kBoardSide); ++y)
            std::memcpy(&rgba[static_cast<size_t>(y) * rowBytes], first, rowBytes);
    }
    return rgba;
}

#include "game/BoardGround.h"

#include <cstring>

int boardGroundCell(int side) {
    return side > 0 ? kBoardSide / side : kBoardSide;
}

bool boardGroundShaded(int x, int y, int side) {
    const int cell = boardGroundCell(side);
    return (x / cell + y / cell) % 2 == 1;
}

std::vector<uint8_t> boardGroundPixels(int side, const uint8_t shade[4]) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kBoardSide) * kBoardSide * 4, 0);
    for (int y = 0; y < kBoardSide; ++y)
        for (int x = 0; x < kBoardSide; ++x)
            if (boardGroundShaded(x, y, side))
                std::memcpy(&rgba[(static_cast<size_t>(y) * kBoardSide + x) * 4], shade, 4);
    return rgba;
}

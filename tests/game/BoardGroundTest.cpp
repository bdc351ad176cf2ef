// The board's checker ground on each level's own cells.

#include "game/BoardGround.h"

#include <gtest/gtest.h>

TEST(BoardGround, CellsAreTheLevelsPieceCellsAndAlternate) {
    struct Case {
        int side, cell;
    };
    const Case cases[] = {{3, 220}, {5, 132}, {10, 66}, {15, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(boardGroundCell(c.side), c.cell);
        for (int row = 0; row < c.side; ++row)
            for (int col = 0; col < c.side; ++col) {
                const bool shaded = (row + col) % 2 == 1;
                // A cell is one shade from its first pixel to its last, and the next one differs.
                const int x0 = col * c.cell, y0 = row * c.cell, x1 = x0 + c.cell - 1, y1 = y0 + c.cell - 1;
                ASSERT_EQ(boardGroundShaded(x0, y0, c.side), shaded) << row << "," << col;
                ASSERT_EQ(boardGroundShaded(x1, y1, c.side), shaded) << row << "," << col;
                if (col + 1 < c.side) {
                    ASSERT_NE(boardGroundShaded(x1 + 1, y0, c.side), shaded);
                }
                if (row + 1 < c.side) {
                    ASSERT_NE(boardGroundShaded(x0, y1 + 1, c.side), shaded);
                }
            }
    }
}

TEST(BoardGround, PixelsCarryTheShadeOnShadedCellsOnly) {
    const uint8_t shade[4] = {10, 20, 30, 150};
    const std::vector<uint8_t> rgba = boardGroundPixels(15, shade);
    ASSERT_EQ(rgba.size(), static_cast<size_t>(kBoardSide) * kBoardSide * 4);
    auto alphaAt = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * kBoardSide + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(43, 43), 0);
    EXPECT_EQ(alphaAt(44, 0), 150);
    EXPECT_EQ(alphaAt(0, 44), 150);
    EXPECT_EQ(alphaAt(659, 659), 0);  // 15 x 15: the last cell, like the first, is plain
    EXPECT_EQ(rgba[(static_cast<size_t>(0) * kBoardSide + 44) * 4 + 2], 30);
}

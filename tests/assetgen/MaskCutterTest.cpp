// The cutting rule on small hand-drawn masks: two pieces a side, 6-pixel cells, so the search
// window reaches 1 pixel before a cell and 2 pixels after it.

#include "masks/MaskCutter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace assetgen {
namespace {

// Letters a, b, c, d are the four pieces (top left, top right, bottom left, bottom right).
Raster drawMask(const std::vector<std::string>& rows) {
    // The width comes from the first row, so the rows must be non-empty and of equal length; a
    // shorter row would be indexed past its end.
    Raster mask(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            // The letter's distance from 'a' sets red and green, so each piece has its own flat
            // colour: 'a' gives (50, 200, 90) and 'd', with k = 3, gives (200, 80, 90).
            const int k = rows[y][x] - 'a';
            uint8_t* p = mask.at(x, y);
            p[0] = static_cast<uint8_t>(50 + 50 * k);
            p[1] = static_cast<uint8_t>(200 - 40 * k);
            p[2] = 90;
            p[3] = 255;
        }
    return mask;
}

const std::vector<std::string> kQuarters = {
    "aaaaaabbbbbb", "aaaaaabbbbbb", "aaaaaabbbbbb", "aaaaaabbbbbb", "aaaaaabbbbbb", "aaaaaabbbbbb",
    "ccccccdddddd", "ccccccdddddd", "ccccccdddddd", "ccccccdddddd", "ccccccdddddd", "ccccccdddddd",
};

// Takes the rows by value, so kQuarters stays untouched between cases. Pixels are (x, y) pairs,
// and painting one for a piece also takes it away from the piece that held it.
std::vector<std::string> with(std::vector<std::string> rows, std::vector<std::pair<int, int>> pixels, char piece) {
    for (auto [x, y] : pixels) rows[y][x] = piece;
    return rows;
}

TEST(MaskCutter, BoundingBoxAndHomeFollowTheWindow) {
    struct Case {
        const char* what;
        std::vector<std::string> mask;
        int piece;
        int minX, minY, maxX, maxY;
        float homeX, homeY;
    };
    // The home is the centre of the box in a space whose y grows upwards: x = 30 + centre, y = 970
    // - centre. A box over columns 0 to 5 has its centre at 3, giving 33 and 967; a tab to column
    // 7 moves it to 4, giving 34.
    const Case cases[] = {
        {"plain cell", kQuarters, 0, 0, 0, 5, 5, 33.0f, 967.0f},
        {"tab two pixels right is kept", with(kQuarters, {{6, 2}, {7, 2}}, 'a'), 0, 0, 0, 7, 5, 34.0f, 967.0f},
        {"third tab pixel lies outside the window", with(kQuarters, {{6, 2}, {7, 2}, {8, 2}}, 'a'), 0, 0, 0, 7, 5, 34.0f, 967.0f},
        {"own colour far away is ignored", with(kQuarters, {{10, 10}, {11, 11}}, 'a'), 0, 0, 0, 5, 5, 33.0f, 967.0f},
        {"tab two pixels down is kept", with(kQuarters, {{2, 6}, {2, 7}}, 'a'), 0, 0, 0, 5, 7, 33.0f, 966.0f},
        {"tab one pixel left is kept", with(kQuarters, {{5, 3}}, 'b'), 1, 5, 0, 11, 5, 38.5f, 967.0f},
        {"second pixel left is outside", with(kQuarters, {{5, 3}, {4, 3}}, 'b'), 1, 5, 0, 11, 5, 38.5f, 967.0f},
        {"tab up into the top row", with(kQuarters, {{9, 5}}, 'd'), 3, 6, 5, 11, 11, 39.0f, 961.5f},
        {"a blank leaves the box of the cell", with(kQuarters, {{6, 3}, {7, 3}}, 'a'), 1, 6, 0, 11, 5, 39.0f, 967.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PieceCut> cuts = cutMask(drawMask(c.mask), 2);
        ASSERT_EQ(cuts.size(), 4u);
        const PieceCut& cut = cuts[c.piece];
        // The red of the key identifies the piece, which pins the order of the cuts: left to
        // right, then top to bottom.
        EXPECT_EQ(cut.key[0], 50 + 50 * c.piece);
        EXPECT_EQ(cut.minX, c.minX);
        EXPECT_EQ(cut.minY, c.minY);
        EXPECT_EQ(cut.maxX, c.maxX);
        EXPECT_EQ(cut.maxY, c.maxY);
        // Exact comparison works here because the expected values are whole or half pixels, which
        // a float holds exactly.
        EXPECT_EQ(cut.homeX, c.homeX);
        EXPECT_EQ(cut.homeY, c.homeY);
    }
}

TEST(MaskCutter, MarginPerSideOfTheGameMasks) {
    struct Case {
        int side, cell, margin;
    };
    // Side times cell is 660 in each row. The first three margins are 3/11 of the cell; the last
    // is 13, where that ratio would give 12.
    for (const Case& c : {Case{3, 220, 60}, Case{5, 132, 36}, Case{10, 66, 18}, Case{15, 44, 13}}) {
        EXPECT_EQ(cutMargin(c.side, c.cell), c.margin) << "side " << c.side;
    }
}

}  // namespace
}  // namespace assetgen

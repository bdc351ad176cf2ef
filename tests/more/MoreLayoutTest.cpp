// Where the more-games scene puts its plates and bottom buttons in both layouts.

#include "more/MoreLayout.h"

#include <gtest/gtest.h>

#include <vector>

// Checks the layout arithmetic alone, with plain numbers and no scene: where each plate's corner
// lies and where the two bottom buttons go for both screen modes.
TEST(MoreLayout, PlatesFillTheRowsFromTheBottom) {
    struct Case {
        int screen;
        int index;
        float x, y;
    };
    // Index 11 on screen 1 is row 11 / 3 = 3 and column 11 % 3 = 2. Rows are 229.12 apart, so y is
    // 209.92 + 3 * 229.12 = 897.28.
    const std::vector<Case> cases = {
        {0, 0, 21.6f, 320.0f},   {0, 5, 594.0f, 320.0f},   {0, 6, 21.6f, 684.8f},   {0, 11, 594.0f, 684.8f},
        {1, 0, 33.84f, 209.92f}, {1, 2, 506.16f, 209.92f}, {1, 3, 33.84f, 439.04f}, {1, 11, 506.16f, 897.28f},
    };
    for (const Case& c : cases) {
        const MorePoint p = morePlateCorner(moreLayout(c.screen), c.index);
        EXPECT_NEAR(p.x, c.x, 0.01f) << "screen " << c.screen << " icon " << c.index;
        EXPECT_NEAR(p.y, c.y, 0.01f) << "screen " << c.screen << " icon " << c.index;
    }
    EXPECT_EQ(moreLayout(0).rows * moreLayout(0).columns, 12);
    EXPECT_EQ(moreLayout(1).rows, 4);
}

TEST(MoreLayout, BottomButtonsKeepTheColumnMargin) {
    struct Case {
        int screen;
        float moreX, bottom, startX;
    };
    // A start button 200 points wide.
    const std::vector<Case> cases = {{0, 21.6f, 34.56f, 598.4f}, {1, 33.84f, 25.6f, 586.16f}};
    for (const Case& c : cases) {
        const MoreLayout layout = moreLayout(c.screen);
        EXPECT_NEAR(moreButtonCorner(layout).x, c.moreX, 0.01f);
        EXPECT_NEAR(moreButtonCorner(layout).y, c.bottom, 0.01f);
        // The right edge keeps the same margin as the left: 720 - 21.6 - 200 / 2 = 598.4.
        EXPECT_NEAR(moreStartCentreX(layout, 200), c.startX, 0.01f);
    }
}

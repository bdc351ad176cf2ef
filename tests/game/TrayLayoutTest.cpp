// Tray slots: 110 points wide, 20 apart, the row starting at the scroll offset.

#include "game/TrayLayout.h"

#include <gtest/gtest.h>

TEST(TrayLayout, SlotCentresWidthsAndScale) {
    struct Slot {
        int slot;
        float scrollX, originX, x;
    };
    // Centres step by 130 from 75, so slot 8 is at 75 + 8 * 130 = 1115, and scrolling by -130
    // brings slot 1 to 75.
    const Slot slots[] = {{0, 0, 0, 75}, {1, 0, 0, 205}, {8, 0, 0, 1115}, {1, -130, 0, 75}, {0, 0, 12, 87}};
    for (const Slot& s : slots) EXPECT_FLOAT_EQ(traySlotX(s.slot, s.scrollX, s.originX), s.x) << s.slot;

    // The last slot has no gap after it: 9 * 130 - 20 = 1150.
    EXPECT_FLOAT_EQ(trayContentWidthFor(1), 110);
    EXPECT_FLOAT_EQ(trayContentWidthFor(9), 1150);
    EXPECT_FLOAT_EQ(trayContentWidthFor(225), 29230);

    EXPECT_FLOAT_EQ(trayScaleFor(110), 1);
    EXPECT_FLOAT_EQ(trayScaleFor(220), 0.5f);
    // Zero width gives full scale, not 110 divided by zero.
    EXPECT_FLOAT_EQ(trayScaleFor(0), 1);
}

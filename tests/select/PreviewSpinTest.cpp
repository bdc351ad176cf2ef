// The turning preview's ticks and angles.

#include "select/PreviewSpin.h"

#include <gtest/gtest.h>

// The angle is 90 * (1 + tick / 10) in whole tens: tick 9 gives 90, tick 10 gives 180. Tick 40
// gives 450, the same direction as 90, so wrapping to 0 does not jump.
TEST(PreviewSpin, TicksCountToFortyAndTurnAQuarterEveryTen) {
    struct Case {
        int ticks, next;
        float rotationOfNext;
    };
    const Case cases[] = {
        {kSpinIdle, 0, 90}, {0, 1, 90},    {8, 9, 90},    {9, 10, 180},
        {19, 20, 270},      {29, 30, 360}, {39, 40, 450}, {40, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(nextSpinTick(c.ticks), c.next);
        EXPECT_FLOAT_EQ(spinRotation(nextSpinTick(c.ticks)), c.rotationOfNext);
    }
}

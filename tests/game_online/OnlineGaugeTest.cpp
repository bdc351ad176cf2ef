// Where a gauge shows a count: the bar's width and centre, the head, and the flag's side.

#include "game/OnlineGauge.h"

#include <gtest/gtest.h>

namespace {

TEST(OnlineGauge, BarHeadAndFlagFollowTheCount) {
    struct Case {
        int count;
        bool barShown;
        float barWidth, barX, headX, flagX;
    };
    // Screen centre 360: the track runs from 41.5 to 658.5.
    const Case cases[] = {
        {0, false, 0, 0, 41.5f, 101.5f},           {1, true, 24.68f, 53.84f, 66.18f, 126.18f},
        {2, true, 49.36f, 66.18f, 90.86f, 30.86f}, {12, true, 296.16f, 189.58f, 337.66f, 277.66f},
        {25, true, 617, 350, 658.5f, 598.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const GaugePlacement g = gaugePlacement(360, c.count);
        EXPECT_EQ(g.barShown, c.barShown);
        if (c.barShown) {
            EXPECT_NEAR(g.barWidth, c.barWidth, 0.01f);
            EXPECT_NEAR(g.barX, c.barX, 0.01f);
        }
        EXPECT_NEAR(g.headX, c.headX, 0.01f);
        EXPECT_NEAR(g.flagX, c.flagX, 0.01f);
    }
}

}  // namespace

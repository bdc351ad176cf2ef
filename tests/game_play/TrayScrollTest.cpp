// The tray's scroll arithmetic: out-of-bounds amounts at both ends, the finger's release
// velocity, the glide it throws, the automatic scroll's progress and braking, where the offset
// goes when a gap closes, and where a piece put back into the tray lands.

#include "game/TrayScroll.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Nine pieces in a row: 9 x 110 + 8 x 20.
constexpr float kNineWide = 1150;

TEST(TrayScroll, OutOfBoundaryAtBothEndsOfTheWindow) {
    struct Case {
        float scrollX, addition, width, out;
    };
    const Case cases[] = {
        {0, 0, kNineWide, 0},         // left-aligned
        {12, 0, kNineWide, -12},      // pulled right: a gap on the left
        {0, 20, kNineWide, -20},      // a move would open it
        {-450, 0, kNineWide, 0},      // right edge exactly on the window's right edge
        {-460, 0, kNineWide, 10},     // pushed left: a gap on the right
        {-440, -30, kNineWide, 20},   // a move would open it
        {0, 0, 700, 0},               // exactly as wide as the window
        {0, -1, 700, 1},              // any move of that content leaves it
        {0, 1, 700, -1},              // either way
        {-100, 130, kNineWide, -30},  // closing a gap from a slightly scrolled row
    };
    for (const Case& c : cases) {
        const TrayExtent extent{c.scrollX, c.width, 0, 700};
        EXPECT_EQ(extent.outOfBoundary(c.addition), c.out) << c.scrollX << " + " << c.addition << " of " << c.width;
    }
}

TEST(TrayScroll, FingerFollowsAtHalfSpeedOnlyOutOfBounds) {
    EXPECT_EQ(trayDragFactor(0), 1.0f);
    EXPECT_EQ(trayDragFactor(-0.01f), 0.5f);
    EXPECT_EQ(trayDragFactor(40), 0.5f);
}

TEST(TrayScroll, ReleaseVelocityNeedsAQuickFinger) {
    struct Case {
        float delta, seconds, velocity;
    };
    const Case cases[] = {
        {-200, 0.1f, -2000},  // a flick
        {90, 0.45f, 200},     // slower, still in time
        {100, 0.5f, 0},       // resting half a second throws nothing
        {100, 0.8f, 0},       // nor longer
        {100, 0, 0},          // no time: nothing to measure
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(trayReleaseVelocity(c.delta, c.seconds), c.velocity) << c.seconds;
}

TEST(TrayScroll, GlideTravelsSevenTenthsOverTheFourthRootOfTheSpeed) {
    struct Case {
        float velocity, movement, seconds;
    };
    const Case cases[] = {{-2000, -1400, std::pow(400.0f, 0.25f)}, {80, 56, 2}, {5, 3.5f, 1}};
    for (const Case& c : cases) {
        const TrayGlide glide = trayInertiaGlide(c.velocity);
        EXPECT_FLOAT_EQ(glide.movement, c.movement) << c.velocity;
        EXPECT_FLOAT_EQ(glide.seconds, c.seconds) << c.velocity;
    }
}

TEST(TrayScroll, AutomaticScrollEasesOutAndEndsExactly) {
    struct Case {
        float elapsed, total;
        bool attenuated;
        float progress;
        bool reached;
    };
    const Case cases[] = {
        {0.5f, 1, false, 0.5f, false},
        {0.5f, 1, true, 0.96875f, false},  // 1 - 0.5^5
        {0.25f, 1, true, 1 - std::pow(0.75f, 5.0f), false},
        {1.2f, 1, true, 1, true},    // never beyond the end
        {0.999f, 1, true, 1, true},  // eased out to within float precision of 1
        {0, 0, true, 1, true},       // a scroll planned to take no time
    };
    for (const Case& c : cases) {
        const float p = autoScrollProgress(c.elapsed, c.total, c.attenuated);
        EXPECT_NEAR(p, c.progress, 1e-6f) << c.elapsed << "/" << c.total;
        EXPECT_EQ(autoScrollReached(p), c.reached) << c.elapsed << "/" << c.total;
    }
}

TEST(TrayScroll, BrakingScalesTheRemainingPath) {
    // From where braking began (-3000) the unbraked target lies 400 further: 5 % of it.
    EXPECT_FLOAT_EQ(autoScrollBraked(-3000, -3400, kTrayBrakingFactor), -3020);
    EXPECT_FLOAT_EQ(autoScrollBraked(-3000, -3400, 1), -3400);
}

TEST(TrayScroll, ClosingAGapKeepsTheRowInBounds) {
    struct Case {
        float scrollX, width;
        float result;
    };
    // The row after a piece left it (content already narrower by one slot).
    const Case cases[] = {
        {-390, kNineWide, -260},  // scrolled far enough: the left part moves right by a slot
        {0, kNineWide, 0},        // at the left end: it stays and the right part moves left
        {-50, kNineWide, 0},      // a slot would pull it past the left end: left-aligned
        {-600, 1150, -450},       // right end short of the window: right-aligned
    };
    for (const Case& c : cases) {
        const TrayExtent extent{c.scrollX, c.width, 0, 700};
        EXPECT_FLOAT_EQ(trayGapClosedScroll(c.scrollX, extent.outOfBoundary(130), 130), c.result) << c.scrollX;
    }
}

TEST(TrayScroll, PieceReturnedToTheTrayLandsAfterTheSlotItIsDroppedOn) {
    const std::vector<float> xs = {75, 205, 335, 465};  // four pieces, not scrolled
    const TrayExtent wide{0, 1000, 0, 700};
    const TrayExtent shortRow{-290, 1000, 0, 700};  // right edge at 710: 10 to spare
    struct Case {
        std::vector<float> xs;
        float x;
        TrayExtent extent;
        int position;
        float shift;
    };
    const Case cases[] = {
        {{}, 400, wide, 0, 0},  // empty tray
        {xs, 75, wide, 0, 0},   // on the first piece's centre or left of it
        {xs, 20, wide, 0, 0},
        {xs, 76, wide, 1, -1},  // just right of the first: after it, the row shifts 1 left
        {xs, 334.5f, wide, 2, -129.5f},
        {xs, 465, wide, 4, 0},  // on the last piece's centre: after it, no shift
        {xs, 594.9f, wide, 4, -129.9f},
        {xs, 595, wide, 4, 0},       // beyond every slot: the end
        {xs, 250, shortRow, 2, 0},   // a shift of 45 would open a gap on the right
        {xs, 210, shortRow, 2, -5},  // 5 of the 10 to spare
    };
    for (const Case& c : cases) {
        const TrayReturn r = trayReturnSlot(c.xs, c.x, 130, c.extent);
        EXPECT_EQ(r.position, c.position) << c.x;
        EXPECT_NEAR(r.shift, c.shift, 1e-3f) << c.x;
    }
}

TEST(TrayScroll, OnlyAMoreUpwardThanSidewaysMoveLifts) {
    struct Case {
        float dx, dy;
        bool lifts;
    };
    const Case cases[] = {{0, 1, true}, {-3, 4, true}, {5, 5, false}, {-5, 5, false}, {0, -8, false}, {0, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(trayMoveLifts(c.dx, c.dy), c.lifts) << c.dx << "," << c.dy;
}

}  // namespace

// The rules of a piece on the board: upright and in place, the snap radius, the ring's band and
// quarter turns, the drag height under the top bar, the drop zone of the tray and the 30-point
// rule of a lifted piece.

#include "game/PieceSnap.h"

#include <gtest/gtest.h>

namespace {

TEST(PieceSnap, UprightMeansWholeDegreesAMultipleOf360) {
    struct Case {
        float rotation;
        bool upright;
    };
    const Case cases[] = {{0, true},    {360, true},  {-360, true},    {720, true},  {360.7f, true}, {90, false},
                          {-90, false}, {270, false}, {359.9f, false}, {0.9f, true}, {-0.9f, true},  {45, false}};
    for (const Case& c : cases) EXPECT_EQ(isUpright(c.rotation), c.upright) << c.rotation;
}

TEST(PieceSnap, InPlaceIsAnExactComparison) {
    EXPECT_TRUE(isInPlace(58, 948, 0, 58, 948));
    EXPECT_TRUE(isInPlace(169.5f, 830.5f, 360, 169.5f, 830.5f));
    EXPECT_FALSE(isInPlace(58.001f, 948, 0, 58, 948));
    EXPECT_FALSE(isInPlace(58, 947.999f, 0, 58, 948));
    EXPECT_FALSE(isInPlace(58, 948, 180, 58, 948));
}

TEST(PieceSnap, SnapsOnlyUprightAndStrictlyInsideTheRadius) {
    struct Case {
        float dx, dy, rotation, bounds;
        bool snaps;
    };
    const Case cases[] = {
        {24.9f, 0, 0, 25, true},   // 15 x 15
        {25, 0, 0, 25, false},     // on the radius
        {0, -24.9f, 0, 25, true},  // below home
        {15, 20, 0, 25, false},    // 25 on the diagonal
        {15, 19.9f, 0, 25, true},  // just inside it
        {39.9f, 0, 0, 40, true},   // 3 x 3
        {40, 0, 0, 40, false},     // on its radius
        {0, 0, 90, 40, false},     // turned, even on home
        {0, 0, -360, 40, true},    // a full turn back is upright
    };
    for (const Case& c : cases)
        EXPECT_EQ(snapsHome(58 + c.dx, 948 + c.dy, c.rotation, 58, 948, c.bounds), c.snaps)
            << c.dx << "," << c.dy << " rot " << c.rotation << " bounds " << c.bounds;
}

TEST(PieceSnap, RingTurnsInQuartersRoundingHalvesAwayFromZero) {
    struct Case {
        float turn, quarter;
    };
    const Case cases[] = {{0, 0},     {44, 0},    {46, 90}, {89, 90},   {134, 90},    {136, 180},
                          {226, 270}, {316, 360}, {-44, 0}, {-46, -90}, {-136, -180}, {-271, -270}};
    for (const Case& c : cases) EXPECT_EQ(ringQuarterTurn(c.turn), c.quarter) << c.turn;
}

TEST(PieceSnap, RingAnswersOnlyOnItsBand) {
    struct Case {
        float distance;
        bool grabs;
    };
    const Case cases[] = {{0, false}, {87.9f, false}, {88, true}, {120, true}, {160, true}, {160.1f, false}};
    for (const Case& c : cases) EXPECT_EQ(ringGrabs(c.distance), c.grabs) << c.distance;
}

TEST(PieceSnap, DraggedPieceHangsAboveTheFingerBelowTheTopBar) {
    struct Case {
        float touchY, height, y;
    };
    const Case cases[] = {
        {500, 200, 640},   // held 140 above the finger
        {810, 200, 950},   // top edge exactly at 1050
        {811, 200, 950},   // would rise above it
        {1200, 280, 910},  // finger on the top bar
        {-20, 100, 120},   // finger below the screen
    };
    for (const Case& c : cases) EXPECT_EQ(dragPieceY(c.touchY, c.height), c.y) << c.touchY;
}

TEST(PieceSnap, DropZoneOfTheTrayIsOpenAtBothEnds) {
    struct Case {
        float y;
        bool intoTray;
    };
    // The tray from y = 25, 175 high: the zone ends 70 above it, at 270.
    const Case cases[] = {{25, false}, {25.5f, true}, {150, true}, {269.9f, true}, {270, false}, {600, false}};
    for (const Case& c : cases) EXPECT_EQ(dropsIntoTray(c.y, 25, 175), c.intoTray) << c.y;
}

TEST(PieceSnap, LiftedPieceLeavesTheTrayAfterMoreThanThirtyPoints) {
    struct Case {
        float touchY;
        bool left;
    };
    const Case cases[] = {{180, false}, {180.5f, true}, {120, false}, {119, true}, {150, false}};
    for (const Case& c : cases) EXPECT_EQ(leftTray(c.touchY, 150), c.left) << c.touchY;
}

}  // namespace

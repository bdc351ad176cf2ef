// Where a touch lands on a row (every bound exclusive) and on the tab buttons.

#include "select/SelectHitTest.h"

#include <gtest/gtest.h>

// Each bound is tried from both sides. The thumbnail spans 8 to 212 around x 110, so 8 is outside
// and 8.5 inside; the first level's button spans 235 to 461, so 460.9 still hits and 461 misses.
TEST(SelectHitTest, RowAreasHaveExclusiveBounds) {
    struct Case {
        float x, y;
        RowArea area;
    };
    const Case cases[] = {
        {110, 130, RowArea::Thumbnail},  {8, 130, RowArea::None},
        {8.5f, 130, RowArea::Thumbnail}, {212, 130, RowArea::None},
        {110, 28, RowArea::None},        {110, 232, RowArea::None},
        {348, 184, RowArea::Level0},     {235, 184, RowArea::None},
        {461, 184, RowArea::None},       {460.9f, 184, RowArea::Level0},
        {348, 138, RowArea::None},       {348, 230, RowArea::None},
        {588, 184, RowArea::Level1},     {475, 184, RowArea::None},
        {701, 184, RowArea::None},       {348, 72, RowArea::Level2},
        {348, 118, RowArea::None},       {348, 26, RowArea::None},
        {588, 72, RowArea::Level3},      {700.9f, 26.1f, RowArea::Level3},
        {348, 128, RowArea::None},  // between the two rows of buttons
        {468, 184, RowArea::None},  // between the two columns
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowAreaAt(c.x, c.y), c.area) << c.x << ", " << c.y;
    }
    // The level runs from 0 to 3 for the piece buttons; -1 marks an area that is no button, so it
    // must not be used as an index.
    EXPECT_EQ(rowAreaLevel(RowArea::Level0), 0);
    EXPECT_EQ(rowAreaLevel(RowArea::Level3), 3);
    EXPECT_EQ(rowAreaLevel(RowArea::Thumbnail), -1);
}

// The reach is 50.5 around a centre on both axes: with centre 110, x 160.4 hits and 160.5 misses;
// 989 - 50.5 = 938.5 misses as well.
TEST(SelectHitTest, TabButtonsAnswerStrictlyWithinTheirReach) {
    const float centres[3] = {110, 360, 610};
    struct Case {
        float x, y;
        int tab;
    };
    const Case cases[] = {
        {110, 989, 0}, {160.4f, 1039.4f, 0}, {160.5f, 989, -1}, {110, 938.5f, -1},
        {360, 989, 1}, {610, 1000, 2},       {235, 989, -1},    {360, 500, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(tabButtonAt(c.x, c.y, centres, 989), c.tab) << c.x << ", " << c.y;
}

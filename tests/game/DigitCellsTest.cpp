// The digit cells of the clock (mm:ss, minutes stop at 99) and of the hint count (at most 99).

#include "game/DigitCells.h"

#include <gtest/gtest.h>

TEST(DigitCells, ClockShowsWholeMinutesAndSeconds) {
    struct Case {
        double seconds;
        std::array<int, 4> digits;
    };
    // Fractions are cut, not rounded, so 59.99 reads 00:59. Past 99 minutes only the minutes stop
    // while the seconds go on: 6059 s is 100:59 and shows 99:59, and 360061 s shows 99:01.
    const Case cases[] = {
        {0, {0, 0, 0, 0}},      {59.99, {0, 0, 5, 9}},  {60, {0, 1, 0, 0}},
        {3725.5, {6, 2, 0, 5}}, {5999, {9, 9, 5, 9}},   {6000, {9, 9, 0, 0}},
        {6059, {9, 9, 5, 9}},   {360061, {9, 9, 0, 1}}, {-3, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(clockDigits(c.seconds), c.digits);
    }
}

TEST(DigitCells, HintCountShowsTwoDigitsUpToNinetyNine) {
    struct Case {
        int hints;
        std::array<int, 2> digits;
    };
    // Counts outside 0 to 99 are held at the nearer end.
    const Case cases[] = {{0, {0, 0}}, {2, {0, 2}}, {10, {1, 0}}, {99, {9, 9}}, {150, {9, 9}}, {-4, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hints);
        EXPECT_EQ(hintCountDigits(c.hints), c.digits);
    }
}

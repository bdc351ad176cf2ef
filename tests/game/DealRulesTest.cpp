// The deal's rules: pieces dropped a frame, how often a piece starts turned, and the two random
// orders drawn from rand().

#include "game/DealRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hands out the given numbers in turn, as rand() would.
RandomSource scripted(std::vector<int> values) {
    // Counter and list sit behind shared pointers, so copies of the returned source continue one
    // common sequence instead of each starting over. The index wraps at the end of the list, so
    // {0} yields zeros without end; the list must hold at least one number.
    auto next = std::make_shared<size_t>(0);
    auto list = std::make_shared<std::vector<int>>(std::move(values));
    return [next, list] { return (*list)[(*next)++ % list->size()]; };
}

TEST(DealRules, PiecesDroppedEachFrameAndFramesOfDrops) {
    struct Case {
        int side, perFrame, frames, lastFrame;
    };
    const Case cases[] = {{3, 1, 9, 1}, {5, 1, 25, 1}, {10, 5, 20, 5}, {15, 10, 23, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(dealPerFrameFor(c.side), c.perFrame);
        const int pieces = c.side * c.side;
        EXPECT_EQ(dealFrameCount(pieces, c.perFrame), c.frames);
        // What the full frames leave for the last one: 225 - 22 x 10 = 5 on the largest board.
        EXPECT_EQ(pieces - (c.frames - 1) * c.perFrame, c.lastFrame);
    }
    EXPECT_EQ(dealFrameCount(0, 10), 0);
}

TEST(DealRules, StartRotationTurnsOneInDivisorPiecesByAQuarterHalfOrThreeQuarters) {
    EXPECT_EQ(spinDivisorFor(3), 3);
    EXPECT_EQ(spinDivisorFor(5), 4);
    EXPECT_EQ(spinDivisorFor(10), 7);
    EXPECT_EQ(spinDivisorFor(15), 10);
    struct Case {
        std::vector<int> rolls;
        int divisor, rotation;
    };
    // A first roll divisible by the divisor turns the piece, and the second roll mod 3 picks 90,
    // 180 or 270: for {8, 5} with divisor 4, 8 mod 4 = 0 and 5 mod 3 = 2, so 270.
    const Case cases[] = {
        {{1}, 3, 0},    {{2}, 3, 0},      {{3, 0}, 3, 90},  {{0, 1}, 3, 180},   {{6, 2}, 3, 270},
        {{9, 5}, 4, 0}, {{8, 5}, 4, 270}, {{70, 3}, 7, 90}, {{10, 4}, 10, 180}, {{11, 4}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rolls[0]);
        EXPECT_EQ(startRotation(scripted(c.rolls), c.divisor), c.rotation);
    }
}

TEST(DealRules, UprightPieceUsesOneRandomNumberTurnedPieceTwo) {
    std::vector<int> rolls = {1, 0, 2, 5};  // upright; turned by 270; then the next piece reads 5
    int used = 0;
    RandomSource rand = [&] { return rolls[static_cast<size_t>(used++)]; };
    EXPECT_EQ(startRotation(rand, 3), 0);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(startRotation(rand, 3), 270);
    EXPECT_EQ(used, 3);
}

TEST(DealRules, PermutationTakesTheElementAtRandModRemaining) {
    struct Case {
        std::vector<int> rolls;
        std::vector<int16_t> order;
    };
    // Taking an element closes the gap and keeps the others in order: {2, 2, 0, 0} takes 2 from 0
    // 1 2 3, then 3 from 0 1 3, then 0 and 1.
    const Case cases[] = {
        {{0}, {0, 1, 2, 3}},
        {{3, 2, 1, 0}, {3, 2, 1, 0}},
        {{2, 2, 0, 0}, {2, 3, 0, 1}},
        {{7, 7, 7, 7}, {3, 1, 2, 0}},  // 7 mod 4 = 3, 7 mod 3 = 1, 7 mod 2 = 1, 7 mod 1 = 0
    };
    for (const Case& c : cases) EXPECT_EQ(drawPermutation(4, scripted(c.rolls)), c.order);
    EXPECT_TRUE(drawPermutation(0, scripted({0})).empty());
}

}  // namespace

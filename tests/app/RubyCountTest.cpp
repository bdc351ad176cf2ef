// Ruby sums that stop at the ends of a 32-bit count instead of wrapping.

#include "app/RubyCount.h"

#include <gtest/gtest.h>

#include <limits>

// Adds an amount to a ruby count through addRubies and checks that a sum outside the int32_t range
// stops at the nearer end, while a sum that fits, negative ones included, comes back exact.
TEST(RubyCount, SumsStopAtTheEndsOfTheCount) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t owned;
        // Wider than the count, so the amount alone can already lie outside the 32-bit range.
        int64_t amount;
        int32_t expect;
    };
    const Case cases[] = {
        {10, 5, 15},          {10, -20, -10},       {kMax - 1, 1, kMax},  {kMax - 1, 30, kMax}, {kMax, kMax, kMax},
        {kMin + 2, -5, kMin}, {0, INT64_MAX, kMax}, {0, INT64_MIN, kMin}, {kMax, -1, kMax - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owned) + " + " + std::to_string(c.amount));
        EXPECT_EQ(addRubies(c.owned, c.amount), c.expect);
    }
}

// The player's rubies in six right-aligned digit places.

#include "game/RubyDigits.h"

#include <gtest/gtest.h>

namespace {

TEST(RubyDigits, CountIsRightAlignedWithLeadingPlacesEmpty) {
    struct Case {
        int rubies;
        std::array<int, 6> places;
    };
    // A place of -1 is empty. Zero still fills the last place, 1000000 stays at six nines because
    // only six places exist, and -5 gives the same places as 0.
    const Case cases[] = {
        {0, {-1, -1, -1, -1, -1, 0}}, {7, {-1, -1, -1, -1, -1, 7}},  {10, {-1, -1, -1, -1, 1, 0}},
        {20, {-1, -1, -1, -1, 2, 0}}, {123456, {1, 2, 3, 4, 5, 6}},  {100000, {1, 0, 0, 0, 0, 0}},
        {999999, {9, 9, 9, 9, 9, 9}}, {1000000, {9, 9, 9, 9, 9, 9}}, {-5, {-1, -1, -1, -1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rubies);
        EXPECT_EQ(rubyCountDigits(c.rubies), c.places);
    }
}

}  // namespace

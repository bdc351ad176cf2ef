// What a clear earns: bonus flags, rubies and stars of a single game, the best time and time
// bonus of a challenge, the review request, and which byte of the tables a level uses.

#include "game/ClearRewards.h"

#include <gtest/gtest.h>

namespace {

TEST(ClearRewards, LevelByteIsTheRecordOfThePictureTimesFourPlusTheLevel) {
    struct Case {
        int picture, level, index;
    };
    const Case cases[] = {
        {1, 0, 0},      {10, 3, 39}, {101, 0, 240}, {101, 2, 242}, {200, 3, 639}, {201, 0, 1040},
        {250, 3, 1239}, {0, 0, -1},  {251, 0, -1},  {101, 4, -1},  {101, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.picture) + "/" + std::to_string(c.level));
        EXPECT_EQ(levelByteIndex(c.picture, c.level), c.index);
    }
}

TEST(ClearRewards, SingleClearPaysEachBonusOnceAndRaisesTheStarsOnly) {
    struct Case {
        const char* name;
        LevelProgress before;
        bool spin, noGrid;
        LevelProgress after;
        int rubies, starGain;
    };
    const Case cases[] = {
        {"first plain clear", {0, 0}, false, false, {1, 1}, 1, 1},
        {"first clear with both options", {0, 0}, true, true, {7, 3}, 5, 3},
        {"rotation only", {0, 0}, true, false, {3, 2}, 3, 2},
        {"no guide only", {0, 0}, false, true, {5, 2}, 3, 2},
        {"second plain clear", {1, 1}, false, false, {1, 1}, 0, 0},
        {"second clear with both options", {7, 3}, true, true, {7, 3}, 0, 0},
        {"rotation earlier, no guide now", {3, 2}, false, true, {7, 3}, 2, 1},
        {"both earlier, plain now", {7, 3}, false, false, {7, 3}, 0, 0},
        {"rotation earlier, both now", {3, 2}, true, true, {7, 3}, 2, 1},
        // Stars already above what the bonus gives (taken over from a saved game) stay.
        {"stars ahead of the bonus", {1, 3}, true, false, {3, 3}, 2, 0},
        // A locked marker is never lowered to a star count.
        {"locked marker", {0, 99}, false, false, {1, 99}, 1, 0},
        // A flag set without the plain clear keeps it and still pays the clear.
        {"flag without the clear bit", {2, 2}, true, false, {3, 2}, 1, 0},
        // A star byte the game never writes (a damaged file) counts as not cleared.
        {"damaged byte 0xAD", {0, -83}, false, false, {1, 1}, 1, 1},
        {"damaged byte 4", {0, 4}, true, true, {7, 3}, 5, 3},
        {"damaged byte 98", {1, 98}, false, false, {1, 1}, 0, 1},
        {"damaged byte 127", {0, 127}, true, false, {3, 2}, 3, 2},
        {"empty photo slot marker", {0, 100}, false, false, {1, 100}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SingleClear clear = singleClear(c.before, c.spin, c.noGrid);
        EXPECT_EQ(clear.after.bonus, c.after.bonus);
        EXPECT_EQ(clear.after.stars, c.after.stars);
        EXPECT_EQ(clear.rubies, c.rubies);
        EXPECT_EQ(clear.starGain, c.starGain);
    }
}

TEST(ClearRewards, StarsFollowTheBonusByte) {
    const signed char stars[8] = {2, 1, 2, 2, 2, 2, 2, 3};
    for (signed char bonus = 0; bonus < 8; ++bonus) EXPECT_EQ(starsForBonus(bonus), stars[bonus]) << int(bonus);
}

TEST(ClearRewards, ChallengeKeepsTheBestTimeAndPaysTheTimeBonusOnce) {
    struct Case {
        double gameTime;
        int best;
        bool taken;
        int seconds, bestAfter;
        bool removeNotice, grant;
    };
    const Case cases[] = {
        {2999.6, 3000, false, 2999, 2999, true, true},   // just in time
        {3000.0, 3000, false, 3000, 3000, false, true},  // exactly 3000 s still pays; the notice stays
        {3000.0, 2500, true, 3000, 2500, true, false},   // beaten before: no notice, no second bonus
        {3100, 3000, true, 3100, 3000, false, false},    // too slow: nothing changes
        {3100, 2999, true, 3100, 2999, true, false},
        {120.9, 3000, true, 120, 120, true, false},  // bonus taken before, the best time still improves
        {200, 150, true, 200, 150, true, false},     // slower than the best
        {0.2, 3000, false, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameTime);
        const ChallengeClear clear = challengeClear(c.gameTime, c.best, c.taken);
        EXPECT_EQ(clear.seconds, c.seconds);
        EXPECT_EQ(clear.bestTime, c.bestAfter);
        EXPECT_EQ(clear.removeNotice, c.removeNotice);
        EXPECT_EQ(clear.grantBonus, c.grant);
    }
}

TEST(ClearRewards, ReviewIsAskedOnceOutsideOnlineMatchesAboveFourStars) {
    struct Case {
        bool asked;
        int playType, stars;
        bool due;
    };
    const Case cases[] = {{false, 0, 5, true},  {false, 1, 5, true},   {false, 0, 4, false},
                          {true, 0, 30, false}, {false, 2, 30, false}, {false, 1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.playType) + "/" + std::to_string(c.stars));
        EXPECT_EQ(reviewRequestDue(c.asked, c.playType, c.stars), c.due);
    }
}

}  // namespace

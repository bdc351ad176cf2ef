/*
 * Checks the title's decision functions without building a scene: the tests pass in plain values
 * or a star table held in memory and compare the picture, record, action or file name that comes
 * back. The table is a flat array of signed chars, four to a record, where 99 marks a locked
 * record and 100 an empty photo slot. Functions that choose at random take their number source as
 * an argument, so a test can script the draws and also check how many were used. The case tables
 * pin the limits and the order of the rules, so a changed rule shows up under the name of its
 * case.
 */
#include "title/TitleRules.h"

#include "app/GameGlobals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// A star table with every picture of 101..200 locked except the listed ones.
std::vector<signed char> tableWithOpen(const std::vector<int>& open) {
    std::vector<signed char> table(kStarInfoSize, 0);
    // Locking comes first and the listed pictures are reopened after it; the other way round they
    // would be locked again. Records outside 101..200 keep their zeros and so stay open.
    for (int picture = 101; picture <= 200; ++picture)
        table[static_cast<size_t>(starRecordOfPicture(picture) * 4)] = 99;
    for (int picture : open) table[static_cast<size_t>(starRecordOfPicture(picture) * 4)] = 0;
    return table;
}

// Draws the scripted numbers in order; a script that runs out fails the test.
struct Script {
    std::vector<int> numbers;
    // Also the number of draws taken so far, which tests compare with the script's length.
    size_t next = 0;
    int operator()() {
        // A failed EXPECT does not stop the function, so the return below still guards the index
        // and hands out 1 once the script has run out.
        EXPECT_LT(next, numbers.size()) << "more draws than scripted";
        return next < numbers.size() ? numbers[next++] : 1;
    }
};

}  // namespace

// The first draw picks the walk: even goes through the open pictures of 101..200, odd goes through
// 1..10. The first candidate is held without a draw, and each later one replaces it when its own
// draw divides by 3.
TEST(TitleRules, ChallengeWalksFollowTheDraws) {
    struct Case {
        const char* name;
        std::vector<int> open;
        std::vector<int> draws;
        int picture;
    };
    // With 101, 150 and 200 open, draws 2, 3, 1 hold 101, move to 150 on the 3 and stay there on
    // the 1. In the fallback the nine draws after the first belong to pictures 2..10, so 3, 1, 3,
    // 1, 1, 6 and then ones move from 1 to 3 to 6.
    const std::vector<Case> cases = {
        {"even first draw takes the first open picture", {101, 150, 200}, {2, 1, 1}, 101},
        {"a later open picture replaces it on a draw divisible by 3", {101, 150, 200}, {2, 3, 1}, 150},
        {"the walk runs to 200", {101, 150, 200}, {2, 3, 6}, 200},
        {"locked pictures draw nothing", {120}, {4}, 120},
        {"odd first draw falls back to 1..10", {101, 150}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},
        {"the fallback's last replacement wins", {101}, {3, 1, 3, 1, 1, 6, 1, 1, 1, 1}, 6},
        {"nothing open in 101..200 falls back even on an even draw", {}, {2, 1, 1, 1, 1, 1, 1, 1, 1, 9}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<signed char> table = tableWithOpen(c.open);
        Script script{c.draws};
        // std::ref keeps the draw count in this script even if the callee copies its callable.
        EXPECT_EQ(challengePicture(table.data(), std::ref(script)), c.picture);
        EXPECT_EQ(script.next, c.draws.size()) << "draws left unused";
    }
}

TEST(TitleRules, ChallengeWithSeededGeneratorPicksAnOpenPicture) {
    // Only 101 open in tab 1: an even first draw picks 101, an odd one one of 1..10; with no open
    // picture in 101..200 it is always one of 1..10.
    const std::vector<signed char> only101 = tableWithOpen({101});
    const std::vector<signed char> none = tableWithOpen({});
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 gen(seed);
        // A second generator with the same seed shows the first draw in advance without using it
        // up in gen. The shift leaves 31 bits, so the cast to int cannot turn negative.
        std::mt19937 peek(seed);
        const bool evenFirst = (peek() >> 1) % 2 == 0;
        const int picked = challengePicture(only101.data(), [&] { return static_cast<int>(gen() >> 1); });
        if (evenFirst)
            EXPECT_EQ(picked, 101) << seed;
        else
            EXPECT_TRUE(picked >= 1 && picked <= 10) << seed << ": " << picked;
        std::mt19937 gen2(seed);
        const int fallback = challengePicture(none.data(), [&] { return static_cast<int>(gen2() >> 1); });
        EXPECT_TRUE(fallback >= 1 && fallback <= 10) << seed << ": " << fallback;
    }
}

// Starts with every flag set and clears them one by one in order of priority. A rule that moved
// ahead of another would answer for a state where both apply and fail that case.
TEST(TitleRules, BackKeyTakesTheFirstMatchingRule) {
    struct Case {
        const char* name;
        TitleBackState state;
        TitleBack action;
    };
    auto all = [] {
        TitleBackState s;
        s.commonShown = s.getItemShown = s.setupShown = s.sharedShown = s.consentOpen = s.panelOpen =
            s.mainMenuEnabled = true;
        return s;
    };
    std::vector<Case> cases;
    // One state is changed step by step and push_back stores a copy each time, so the order of
    // these statements is the order of the rules.
    TitleBackState s = all();
    cases.push_back({"message popup first", s, TitleBack::CloseCommon});
    s.commonShown = false;
    cases.push_back({"social bonus back to the settings", s, TitleBack::GetItemToSetup});
    s.getItemShown = false;
    cases.push_back({"settings", s, TitleBack::CloseSetup});
    s.setupShown = false;
    cases.push_back({"shared board", s, TitleBack::HideShared});
    s.sharedShown = false;
    cases.push_back({"consent popup back to the settings", s, TitleBack::ConsentToSetup});
    s.consentOpen = false;
    cases.push_back({"open panel", s, TitleBack::ClosePanel});
    s.panelOpen = false;
    cases.push_back({"bare menu asks to leave", s, TitleBack::OpenExit});
    s.mainMenuEnabled = false;
    cases.push_back({"menus off (a wait or a slide)", s, TitleBack::Ignore});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titleBackAction(c.state), c.action);
    }
}

TEST(TitleRules, PanelGeometry) {
    struct Case {
        float start, x;
        bool closes;
    };
    // The swipe must go more than 120 points to the right: 420 - 300 is exactly 120 and does not
    // close, 421 does. Moving left by 120 does not count.
    for (const Case& c : std::vector<Case>{{300, 420, false}, {300, 421, true}, {300, 180, false}, {300, 300, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(swipeClosesPanel(c.start, c.x), c.closes);
    }
    // The open panel's left edge is 495 points left of the screen's right edge.
    EXPECT_TRUE(touchOutsidePanel(224.9f, 720));
    // The edge itself, 720 - 495 = 225, belongs to the panel.
    EXPECT_FALSE(touchOutsidePanel(225, 720));
    EXPECT_TRUE(panelClosedAt(967.5f, 720));
    EXPECT_FALSE(panelClosedAt(477.5f, 720));
}

TEST(TitleRules, ArtworkByLanguage) {
    struct Case {
        int language;
        const char* art;
        const char* slide;
    };
    // Language 9 stands for values without artwork of their own, which get the English files. The
    // English title has no letter suffix, while the English slide button ends in "e".
    const std::vector<Case> cases = {{0, "title/kr/title_k.webp", "title/kr/slide_multik.webp"},
                                     {2, "title/jp/title_j.webp", "title/jp/slide_multij.webp"},
                                     {1, "title/en/title.webp", "title/en/slide_multie.webp"},
                                     {9, "title/en/title.webp", "title/en/slide_multie.webp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_STREQ(titleArtFile(c.language), c.art);
        EXPECT_EQ(slideButtonFile("multi", c.language), c.slide);
    }
}

// The sample has 36 characters, so the tail starts at index 24. A text that is too short gives an
// empty tail, not a shorter one.
TEST(TitleRules, IdentifierTailIsItsLastTwelveCharacters) {
    char uuid[kUuidSize] = {};
    std::strcpy(uuid, "0123ABCD-0000-4000-8000-E339C80E8F21");
    EXPECT_EQ(uuidTail(uuid), "E339C80E8F21");
    EXPECT_EQ(uuidTail("short"), "");
}

namespace {

// The load-time star table: pictures 1..10 and 101 open, 102..200 locked, two photo slots empty.
std::vector<signed char> initialTable() {
    std::vector<signed char> t(kStarInfoSize, 0);
    // Byte 244 is the start of record 61 (61 * 4). The empty slots, records 260 and 261, are
    // written afterwards because this loop covers them too.
    for (int i = 244; i < kStarInfoSize; ++i) t[static_cast<size_t>(i)] = 99;
    for (int i = 1040; i < 1048; ++i) t[static_cast<size_t>(i)] = 100;
    return t;
}

// Needs at least four values in bytes, since the loop reads four without checking the size.
void setRecord(std::vector<signed char>& t, int record, std::vector<int> bytes) {
    for (size_t i = 0; i < 4; ++i) t[static_cast<size_t>(record * 4) + i] = static_cast<signed char>(bytes[i]);
}

std::vector<int> record(const std::vector<signed char>& t, int r) {
    std::vector<int> out;
    for (size_t i = 0; i < 4; ++i) out.push_back(t[static_cast<size_t>(r * 4) + i]);
    return out;
}

}  // namespace

// A plain maximum would not do: 99 and 100 are states, not star counts. Record 120, open here and
// locked there, would become locked if the larger byte won.
TEST(TitleRules, MergeOfTheRestoredStarTable) {
    struct Case {
        const char* name;
        int record;
        std::vector<int> here, there, merged;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"tab 0 takes the larger of each byte", 3, {1, 0, 3, 0}, {0, 2, 1, 0}, {1, 2, 3, 0}, true},
        {"locked here and open there unlocks", 61, {99, 99, 99, 99}, {2, 1, 0, 0}, {2, 1, 0, 0}, true},
        {"fewer stars there never lower a count", 61, {3, 2, 1, 0}, {1, 0, 0, 0}, {3, 2, 1, 0}, false},
        {"both open take the larger bytes", 150, {1, 0, 2, 0}, {0, 3, 0, 1}, {1, 3, 2, 1}, true},
        {"open here and locked there stays", 120, {0, 0, 0, 0}, {99, 99, 99, 99}, {0, 0, 0, 0}, false},
        {"a photo open there becomes an empty slot here",
         270,
         {99, 99, 99, 99},
         {2, 0, 0, 0},
         {100, 100, 100, 100},
         true},
        {"an empty slot there becomes an empty slot here",
         300,
         {99, 99, 99, 99},
         {100, 100, 100, 100},
         {100, 100, 100, 100},
         true},
        {"an empty slot here stays", 260, {100, 100, 100, 100}, {3, 3, 3, 3}, {100, 100, 100, 100}, false},
        {"both photos open take the larger bytes", 261, {1, 0, 0, 0}, {0, 2, 0, 0}, {1, 2, 0, 0}, true},
        {"records 10..59 are not merged", 30, {99, 99, 99, 99}, {3, 3, 3, 3}, {99, 99, 99, 99}, false},
        {"records 160..259 are not merged", 200, {99, 99, 99, 99}, {3, 3, 3, 3}, {99, 99, 99, 99}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<signed char> here = initialTable();
        std::vector<signed char> there = initialTable();
        setRecord(here, c.record, c.here);
        setRecord(there, c.record, c.there);
        // Both tables start out equal, so the record under test is the only difference. Copying
        // the table before the merge and changing that one record lets the last check catch a
        // write anywhere else.
        std::vector<signed char> expected = here;
        setRecord(expected, c.record, c.merged);
        EXPECT_EQ(mergeSavedStars(here.data(), there.data()), c.changed);
        EXPECT_EQ(record(here, c.record), c.merged);
        EXPECT_TRUE(here == expected) << "another record changed";
    }
    // Merging equal tables must report no change.
    std::vector<signed char> here = initialTable();
    const std::vector<signed char> same = here;
    EXPECT_FALSE(mergeSavedStars(here.data(), same.data()));
}

// The first locked record is held without a draw; each later one takes a draw, and an even number
// chooses it and ends the walk. With 61, 70 and 80 locked, draws 1, 4 pass over 70 and choose 80,
// while 1, 3 leave 61. The result -1 means rubies, and no draw is used for it.
TEST(TitleRules, AttendanceRewardIsALockedTabOnePictureOrRubies) {
    struct Case {
        const char* name;
        std::vector<int> locked;  // records of 61..159 left locked; {-1}: all of them
        std::vector<int> draws;
        int record;
    };
    const std::vector<Case> cases = {
        {"all locked: rubies", {-1}, {}, -1},
        {"none locked: rubies", {}, {}, -1},
        {"exactly one locked: that one", {159}, {}, 159},
        {"an even draw chooses the record it was drawn at", {61, 70, 80}, {2}, 70},
        {"odd draws go on", {61, 70, 80}, {1, 4}, 80},
        {"no even draw keeps the first locked record", {61, 70, 80}, {1, 3}, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<signed char> t(kStarInfoSize, 0);
        // The marker -1 matches no record in 61..159, so it has to be recognised here before the
        // loop.
        const bool all = c.locked.size() == 1 && c.locked[0] == -1;
        for (int r = 61; r <= 159; ++r) {
            bool locked = all;
            for (int l : c.locked) locked |= l == r;
            if (locked) setRecord(t, r, {99, 99, 99, 99});
        }
        Script script{c.draws};
        EXPECT_EQ(attendanceRewardRecord(t.data(), std::ref(script)), c.record);
        EXPECT_EQ(script.next, c.draws.size());
    }
}

TEST(TitleRules, AttendanceDayShownForTheStoredCounter) {
    // Counters 0..9 show as they are; anything outside, below or above, shows day 1.
    for (const auto& [counter, day] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {9, 9}, {10, 1}, {-5, 1}, {99, 1}})
        EXPECT_EQ(attendanceShownDay(counter), day) << counter;
}

// The star total over the star table: which bytes count, by table, and the launch taking it from
// the saved table.

#include "AppFixture.h"
#include "app/GameApp.h"
#include "app/GameGlobals.h"
#include "app/StarTotal.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The initial table (tab 0 open, tab 1 locked but for its first picture, slots locked) with
// some bytes changed.
std::vector<signed char> tableWith(const std::vector<std::pair<int, int>>& bytes) {
    resetGameGlobals();
    std::vector<signed char> table(ex_cStarInfo, ex_cStarInfo + kStarInfoSize);
    for (auto [index, value] : bytes) table[static_cast<size_t>(index)] = static_cast<signed char>(value);
    return table;
}

}  // namespace

TEST(StarTotal, CountsTheFirstPicturesWholeAndOnlyEarnedStarsElsewhere) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> bytes;
        int expected;
    };
    const std::vector<Case> cases = {
        {"first start", {}, 0},
        {"first pictures, every level and the last byte", {{0, 3}, {1, 2}, {2, 1}, {39, 3}}, 9},
        {"records between the tabs belong to no row", {{40, 3}, {239, 3}, {640, 3}, {1039, 3}}, 0},
        {"picture 101 and the last picture of tab 1", {{240, 2}, {243, 3}, {636, 1}, {639, 3}}, 9},
        {"locks and zeros count nothing in tab 1", {{244, 99}, {248, 0}, {252, 4}}, 0},
        {"photo slots: first and last byte, empty and locked count nothing",
         {{1040, 1}, {1041, 3}, {1239, 2}, {1044, 100}, {1048, 99}},
         6},
        {"all three tabs together", {{5, 3}, {300, 3}, {1100, 2}}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(starTotal(tableWith(c.bytes).data()), c.expected);
    }
    resetGameGlobals();
}

class StarTotalLaunchTest : public AppTest {};

TEST_F(StarTotalLaunchTest, LaunchTakesTheTotalFromTheSavedTable) {
    std::vector<signed char> table = tableWith({{0, 3}, {240, 2}, {1040, 1}, {1044, 100}});
    writeFile("tvngame.dat", std::string(table.begin(), table.end()));
    restartProcess();
    EXPECT_EQ(ex_nStar, 0);
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(ex_nStar, 6);
}

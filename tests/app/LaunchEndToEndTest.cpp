// The launch through the real runner: `tilvanor --headless --script -` with a chosen date and a
// writable directory, read back through `globals` and `tree`.

#include "DriverProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::findNode;
using testsupport::parseJson;

// Runs the commands and returns one reply per command (the runner answers each with one line).
std::vector<std::string> runGame(const fs::path& dir, const std::string& options,
                                 const std::vector<std::string>& commands) {
    // The exit status is only an EXPECT, so the replies are returned even after a bad exit;
    // callers assert the number of replies before they index them.
    const auto run = testsupport::runDriver(dir, options, commands);
    EXPECT_EQ(run.status, 0);
    return run.replies;
}

Json::Value parse(const std::string& text) { return parseJson(text); }

// A temporary directory of its own for each run. `dir` has to stay declared before `path`, because
// members are initialised in that order and `path` is taken from it.
struct Dir {
    testsupport::TempDir dir;
    fs::path path;
    explicit Dir(const std::string& name) : dir("app_e2e_" + name), path(dir.path()) {}
};

}  // namespace

TEST(LaunchEndToEnd, FirstStartShowsTheLogoThenTheTitleAndTheNextDayCountsAgain) {
    Dir dir("days");
    // Replies are found by the position of their command: 0 is the first globals, 1, 3 and 5 are
    // the trees at the start, after 0.9 s and after 1.05 s, 9 is the globals after the tap, 10 and
    // 12 are the last trees. A command added in the middle shifts the numbers below.
    const auto first = runGame(
        dir.path, "--now 2026-03-05T10:00:00 --lang en_US",
        {"globals", "tree", "wait 0.9", "tree", "wait 0.15", "tree", "back", "tap 360 640", "frames 1", "globals", "tree", "wait 0.2", "tree"});
    ASSERT_EQ(first.size(), 13u);
    const Json::Value g = parse(first[0]);
    // Two digits per byte: byte 1 is the load-time 1, byte 3 the attendance day 1, byte 11 the
    // launch count 1, and bytes 12 to 17 are the characters 260305 (32 36 30 33 30 35).
    EXPECT_EQ(g["ex_cInfo"].asString(), "0001000100000000000000013236303330350000");
    EXPECT_EQ(g["ex_cAttendance"].asInt(), 1);
    EXPECT_EQ(g["ex_nRuby"].asInt(), 10);
    EXPECT_EQ(g["ex_nHint"].asInt(), 2);
    EXPECT_EQ(g["ex_nChallengeBestTime"].asInt(), 3000);
    EXPECT_EQ(g["ex_nImportIdx"].asInt(), -1);
    EXPECT_EQ(g["ex_cLanguage"].asInt(), 1);
    EXPECT_EQ(g["ex_cMultiPlayMsg"].asString(), "00000000");
    EXPECT_EQ(g["ex_szUuid"].asString().size(), 36u);
    // Byte 243 starts at digit 2 * 243 = 486; the four digits cover it and byte 244, whose 63 is
    // 99.
    EXPECT_EQ(g["ex_cStarInfo"].asString().substr(486, 4), "0063");  // byte 243 open, 244 locked
    EXPECT_EQ(g["ex_cGameRubyInfo"].asString(), std::string(2480, '0'));
    EXPECT_TRUE(g.isMember("ex_szPlayer1Flag") && g.isMember("ex_cVername") && g.isMember("ex_cSavedStarInfo"));

    const Json::Value logo = parse(first[1]);
    EXPECT_EQ(logo["scene"].asString(), "LogoLayer");
    ASSERT_TRUE(logo["nodes"].size() >= 2);
    EXPECT_EQ(logo["nodes"][1]["src"].asString(), "CI_quorvel.png");
    EXPECT_EQ(parse(first[3])["scene"].asString(), "LogoLayer");  // still there at 0.9 s
    // 0.9 s and 0.15 s add up to 1.05 s, just past the logo's one second.
    const Json::Value title = parse(first[5]);
    EXPECT_EQ(title["scene"].asString(), "TitleLayer");
    EXPECT_NE(findNode(title, "MenuItem", 3), nullptr);  // the play button

    // The back key closes the day's calendar; Play hands a single game's choice to the picture
    // selection.
    const Json::Value chosen = parse(first[9]);
    EXPECT_EQ(chosen["ex_cPlayType"].asInt(), 0);
    EXPECT_EQ(chosen["ex_cAttendance"].asInt(), 0);
    EXPECT_EQ(parse(first[10])["scene"].asString(), "SelectLayer");
    EXPECT_EQ(parse(first[12])["scene"].asString(), "SelectLayer");

    // A second process on the same directory: what it knows of the first day can only come from
    // the files.
    const auto second = runGame(dir.path, "--now 2026-03-06T09:00:00 --lang en_US", {"globals"});
    ASSERT_EQ(second.size(), 1u);
    const Json::Value g2 = parse(second[0]);
    // Day and launch count are both 2 now, and the date ends in 36, the character 6.
    EXPECT_EQ(g2["ex_cInfo"].asString(), "0001000200000000000000023236303330360000");
    EXPECT_EQ(g2["ex_cAttendance"].asInt(), 1);
    // The identifier was read back from its file, not made anew.
    EXPECT_EQ(g2["ex_szUuid"].asString(), g["ex_szUuid"].asString());
}

TEST(LaunchEndToEnd, DeviceLanguagePicksTheFirstScene) {
    struct Case {
        const char* lang;
        int index;
        const char* scene;
    };
    // "xx" stands for a language the game does not have and ends up as English, index 1. Korean
    // alone starts with the terms, as they are not agreed on a first start.
    const std::vector<Case> cases = {{"ko_KR", 0, "AgreeLayer"},
                                     {"zh_TW", 3, "LogoLayer"},
                                     {"zh_CN", 9, "LogoLayer"},
                                     {"in_ID", 12, "LogoLayer"},
                                     {"xx", 1, "LogoLayer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // Each language gets its own directory, so each case is a first start.
        Dir dir(std::string("lang_") + c.lang);
        const auto replies =
            runGame(dir.path, std::string("--now 2026-03-05T10:00:00 --lang ") + c.lang, {"globals", "tree"});
        ASSERT_EQ(replies.size(), 2u);
        EXPECT_EQ(parse(replies[0])["ex_cLanguage"].asInt(), c.index);
        EXPECT_EQ(parse(replies[1])["scene"].asString(), c.scene);
    }
}

TEST(LaunchEndToEnd, BackgroundHoldsTheLogoUntilTheAppReturns) {
    Dir dir("background");
    // The logo needs one second in the foreground: 0.5 s before the break and 0.45 s after it make
    // 0.95 s, still the logo, and another 0.1 s brings the title. If the 3 s in the background
    // counted, the logo would be gone at the first tree.
    const auto replies = runGame(
        dir.path, "--now 2026-03-05T10:00:00 --lang en_US",
        {"wait 0.5", "background", "wait 3", "tree", "globals", "foreground", "wait 0.45", "tree", "wait 0.1", "tree"});
    ASSERT_EQ(replies.size(), 10u);
    const Json::Value held = parse(replies[3]);
    EXPECT_EQ(held["scene"].asString(), "LogoLayer");
    EXPECT_LT(held["t"].asDouble(), 0.6);  // no time passed in the background
    EXPECT_EQ(parse(replies[4])["ex_bCall"].asInt(), 1);
    EXPECT_EQ(parse(replies[7])["scene"].asString(), "LogoLayer");
    EXPECT_EQ(parse(replies[9])["scene"].asString(), "TitleLayer");
}

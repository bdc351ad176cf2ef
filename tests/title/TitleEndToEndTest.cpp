// The title through the real runner: from the launch into a challenge, and the exit question
// ending the process.

#include "DriverProcess.h"
#include "DriverSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::parseJson;

// The centre of the first shown menu button with the tag whose world y lies in [yMin, yMax].
bool shownButton(const Json::Value& tree, int tag, float yMin, float yMax, float& x, float& y) {
    for (const auto& n : tree["nodes"]) {
        if (n["type"].asString() != "MenuItem" || n["tag"].asInt() != tag || !n["shown"].asBool()) continue;
        const float wy = n["wy"].asFloat();
        if (wy < yMin || wy > yMax) continue;
        x = n["wx"].asFloat();
        y = wy;
        return true;
    }
    return false;
}

std::string tapAt(float x, float y) {
    std::ostringstream out;
    out << "tap " << x << " " << y;
    return out.str();
}

const char* const kLaunch = "--now 2026-03-05T10:00:00 --lang en_US";

}  // namespace

TEST(TitleEndToEnd, LaunchToChallengeStartsA225PieceTurnedGameOnAnOpenPicture) {
    testsupport::TempDir dir("title_e2e_challenge");
    DriverSession driver(dir.path(), kLaunch);
    ASSERT_TRUE(driver.running());
    driver.send("wait 1.2");
    EXPECT_EQ(parseJson(driver.send("tree"))["scene"].asString(), "TitleLayer");
    driver.send("tap 360 520");  // the challenge button
    driver.send("wait 0.2");
    const Json::Value popup = parseJson(driver.send("tree"));
    float x = 0, y = 0;
    ASSERT_TRUE(shownButton(popup, 21, 0, 1280, x, y)) << "no start button";
    const int picture = parseJson(driver.send("globals"))["ex_nSelectIdx"].asInt();
    EXPECT_TRUE(picture == 101 || (picture >= 1 && picture <= 10)) << picture;

    driver.send(tapAt(x, y));
    driver.send("wait 1");
    EXPECT_EQ(parseJson(driver.send("tree"))["scene"].asString(), "GameLayer");
    const Json::Value g = parseJson(driver.send("globals"));
    EXPECT_EQ(g["ex_nSelectIdx"].asInt(), picture);
    EXPECT_EQ(g["ex_cPlayType"].asInt(), 1);
    EXPECT_EQ(g["ex_cPicCount"].asInt(), 3);
    EXPECT_EQ(g["ex_cSpin"].asInt(), 1);
    EXPECT_EQ(g["ex_cGrid"].asInt(), 1);
    EXPECT_EQ(driver.finish(), 0);
}

TEST(TitleEndToEnd, ExitYesEndsTheProcessWithStatusZero) {
    testsupport::TempDir dir("title_e2e_exit");
    const std::vector<std::string> ask = {"wait 1.2", "back", "frames 1", "tree"};
    const auto first = testsupport::runDriver(dir.path(), kLaunch, ask);
    ASSERT_EQ(first.replies.size(), ask.size());
    float x = 0, y = 0;
    // The exit popup stands low on the screen; the exit button of the top bar has the same tag.
    ASSERT_TRUE(shownButton(parseJson(first.replies[3]), 0, 0, 640, x, y)) << "no YES button";

    const fs::path log = dir.path() / "host.jsonl";
    std::vector<std::string> leave = ask;
    leave.push_back(tapAt(x, y));
    leave.push_back("wait 1");
    leave.push_back("tree");
    const auto second = testsupport::runDriver(dir.path(), std::string(kLaunch) + " --host-log " + log.string(), leave);
    EXPECT_EQ(second.status, 0);
    // The game ended with the tap: the commands after it find it gone.
    ASSERT_EQ(second.replies.size(), leave.size());
    EXPECT_EQ(second.replies[ask.size()], "ok");
    EXPECT_EQ(second.replies.back(), "error: the game has ended");
    std::ifstream in(log);
    const std::string calls((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(calls.find("\"doMiddleAdOn\""), std::string::npos);
    EXPECT_NE(calls.find("\"doExit\""), std::string::npos);
}

// The title through the real runner: from the launch into a challenge, and the exit question
// ending the process.

#include "DriverProcess.h"
#include "DriverSession.h"

#include <gtest/gtest.h>

#include <cstdio>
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
    driver.send("back");         // the first start's calendar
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
    // The first back key closes the first start's calendar, the second asks whether to leave.
    const std::vector<std::string> ask = {"wait 1.2", "back", "back", "frames 1", "tree"};
    const auto first = testsupport::runDriver(dir.path(), kLaunch, ask);
    ASSERT_EQ(first.replies.size(), ask.size());
    float x = 0, y = 0;
    // The exit popup stands low on the screen; the exit button of the top bar has the same tag.
    ASSERT_TRUE(shownButton(parseJson(first.replies.back()), 0, 0, 640, x, y)) << "no YES button";

    const fs::path log = dir.path() / "host.jsonl";
    std::vector<std::string> leave = ask;
    leave.push_back(tapAt(x, y));
    leave.push_back("wait 1");
    leave.push_back("tree");
    // A first start again, in a writable directory of its own.
    const auto second = testsupport::runDriver(
        dir.path(),
        std::string(kLaunch) + " --write-dir " + (dir.path() / "again").string() + " --host-log " + log.string(),
        leave);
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

namespace {

// Stamps of the calendar shown in a tree.
int shownStamps(const Json::Value& tree) {
    int n = 0;
    for (const auto& node : tree["nodes"]) {
        const std::string src = node["src"].asString();
        n += node["shown"].asBool() && src.rfind("popup/popup2/c", 0) == 0;
    }
    return n;
}

std::string day(int d) {
    char text[64];
    std::snprintf(text, sizeof text, "--lang en_US --now 2026-03-%02dT10:00:00", d);
    return text;
}

int infoByte(const Json::Value& globals, int at) {
    return std::stoi(globals["ex_cInfo"].asString().substr(static_cast<size_t>(at) * 2, 2), nullptr, 16);
}

}  // namespace

TEST(TitleEndToEnd, AttendanceStampsNineLaunchDaysAndRewardsTheNinth) {
    testsupport::TempDir dir("title_e2e_attendance");
    for (int d = 1; d <= 10; ++d) {
        SCOPED_TRACE(d);
        // The ninth day's calendar is closed with the back key while its last stamp fades in.
        std::vector<std::string> commands = {"wait 1.05", "tree"};
        if (d == 9) commands.push_back("back");
        commands.push_back("globals");
        const auto run = testsupport::runDriver(dir.path(), day(d), commands);
        ASSERT_EQ(run.replies.size(), commands.size());
        EXPECT_EQ(shownStamps(parseJson(run.replies[1])), d == 10 ? 1 : d);
        const Json::Value g = parseJson(run.replies.back());
        EXPECT_EQ(infoByte(g, 3), d == 9 ? 0 : d == 10 ? 1 : d);
        EXPECT_EQ(g["ex_nRuby"].asInt(), d >= 9 ? 20 : 10);  // still there the next day
        if (d == 3) {
            // A second launch on the same day shows no calendar.
            const auto again = testsupport::runDriver(dir.path(), day(d), {"wait 1.05", "tree", "globals"});
            ASSERT_EQ(again.replies.size(), 3u);
            EXPECT_EQ(shownStamps(parseJson(again.replies[1])), 0);
            EXPECT_EQ(infoByte(parseJson(again.replies[2]), 3), 3);
        }
    }
}

TEST(TitleEndToEnd, SigninRequestOnTheTenthLaunchAndNeverAgain) {
    testsupport::TempDir dir("title_e2e_signin");
    for (int launch = 1; launch <= 11; ++launch) {
        SCOPED_TRACE(launch);
        const auto run = testsupport::runDriver(dir.path(), day(5), {"wait 1.2", "globals"});
        ASSERT_EQ(run.replies.size(), 2u);
        const Json::Value g = parseJson(run.replies[1]);
        EXPECT_EQ(g["ex_cPopup"].asInt(), launch == 10 ? 20 : 0);
        EXPECT_EQ(infoByte(g, 11), launch >= 10 ? 100 : launch);
    }
}

TEST(TitleEndToEnd, RewardedAdvertisementFromTheSettingsIsAnnounced) {
    testsupport::TempDir dir("title_e2e_reward");
    const auto run = testsupport::runDriver(
        dir.path(), day(5), {"wait 1.05", "back", "tap 648.5 1100", "tap 360 610", "wait 1.2", "tree", "globals"});
    ASSERT_EQ(run.replies.size(), 7u);
    const Json::Value tree = parseJson(run.replies[5]);
    const Json::Value* label = testsupport::findNode(tree, "Label", 25);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ((*label)["text"].asString(), "Reward: 10");
    EXPECT_TRUE((*label)["shown"].asBool());
    const Json::Value g = parseJson(run.replies[6]);
    EXPECT_EQ(g["ex_nRuby"].asInt(), 20);
    EXPECT_EQ(g["ex_cPopup"].asInt(), 8);
}

TEST(TitleEndToEnd, CloudSaveCarriesProgressBetweenWritableDirectories) {
    testsupport::TempDir dir("title_e2e_cloud");
    const fs::path cloud = dir.path() / "cloud.dat";
    const std::string shared = " --cloud-save " + cloud.string();
    // Rubies earned in one directory are reported to the cloud save...
    const auto first =
        testsupport::runDriver(dir.path(), day(5) + shared + " --write-dir " + (dir.path() / "a").string(),
                               {"wait 1.05", "back", "tap 648.5 1100", "tap 360 610", "wait 1.3"});
    ASSERT_EQ(first.status, 0);
    ASSERT_TRUE(fs::exists(cloud));
    // ...and handed to the other one at its start.
    const auto second = testsupport::runDriver(
        dir.path(), day(5) + shared + " --write-dir " + (dir.path() / "b").string(), {"wait 1.2", "globals"});
    ASSERT_EQ(second.replies.size(), 2u);
    EXPECT_EQ(parseJson(second.replies[1])["ex_nRuby"].asInt(), 20);

    // A picture opened in the saved game opens here too, once the title merges it.
    std::string bytes;
    {
        std::ifstream in(cloud, std::ios::binary);
        bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(bytes.size(), 8u + 1240u);
    bytes[8 + 61 * 4] = 2;  // picture 102: two stars
    {
        std::ofstream out(cloud, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    const auto third = testsupport::runDriver(
        dir.path(), day(5) + shared + " --write-dir " + (dir.path() / "b").string(), {"wait 1.2", "globals"});
    ASSERT_EQ(third.replies.size(), 2u);
    EXPECT_EQ(parseJson(third.replies[1])["ex_cStarInfo"].asString().substr(61 * 8, 2), "02");
}

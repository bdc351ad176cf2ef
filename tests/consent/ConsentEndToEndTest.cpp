// First launches through the real runner: a French player meets the consent board, a Korean
// player the terms, and an address check given on the command line holds the consent scene.

#include "DriverProcess.h"
#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testsupport::findNode;
using testsupport::parseJson;

// One launch of the game in `dir`; reply i answers command i. A second call with the same
// directory finds what the first one stored. The checks here do not stop the test, so callers
// assert the size or use at() before they rely on a reply.
std::vector<std::string> runGame(const std::filesystem::path& dir, const std::string& options,
                                 const std::vector<std::string>& commands) {
    const auto run = testsupport::runDriver(dir, options, commands);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.replies.size(), commands.size());
    return run.replies;
}

std::string scene(const std::string& reply) {
    return parseJson(reply)["scene"].asString();
}

// A file that cannot be opened reads as empty text, which makes storedAs() false instead of
// failing here.
std::string settingsText(const std::filesystem::path& dir) {
    std::ifstream in(dir / "data" / "settings.xml");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True when the stored settings hold the key with that text or bool value.
bool storedAs(const std::filesystem::path& dir, const std::string& key, const std::string& value) {
    // Matches the file's exact layout, with a newline and one tab between key and value, so a
    // change in how settings are written shows up here as a missing value.
    return settingsText(dir).find("<key>" + key + "</key>\n\t<string>" + value + "</string>") != std::string::npos;
}

}  // namespace

TEST(ConsentEndToEnd, AFrenchFirstLaunchAgreesOnTheBoardAndIsNotAskedAgain) {
    testsupport::TempDir dir("consent_e2e_fr");
    const std::string options = "--now 2026-03-05T10:00:00 --lang fr_FR --country FR";
    // The tap at (360, 420) hits the agree button: a 677 x 680 board centred on (360, 640) has its
    // lower left corner at (21.5, 300), and the button's centre is (338.5, 120) from there.
    const auto first = runGame(dir.path(), options,
                               {"tree", "wait 0.05", "tree", "tap 360 420", "frames 1", "tree", "wait 1.1", "tree"});
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(scene(first[0]), "GdprLayer");
    const Json::Value board = parseJson(first[2]);
    EXPECT_EQ(scene(first[2]), "GdprLayer");
    for (int tag : {32, 33, 34}) EXPECT_NE(findNode(board, "MenuItem", tag), nullptr) << tag;
    EXPECT_EQ(scene(first[5]), "LogoLayer");
    EXPECT_EQ(scene(first[7]), "TitleLayer");
    EXPECT_TRUE(storedAs(dir.path(), "GDPR_AGREE", "true"));
    EXPECT_TRUE(storedAs(dir.path(), "GDPR_CHECK_ON", "false"));

    // The next launch goes straight to the logo, and the title's settings offer the consent option.
    const auto second = runGame(dir.path(), options, {"tree", "wait 1.05", "tap 648.5 1100", "tree"});
    EXPECT_EQ(scene(second.at(0)), "LogoLayer");
    // Kept in a variable because `option` points into this tree and is read after the search.
    const Json::Value title = parseJson(second.at(3));
    EXPECT_EQ(scene(second.at(3)), "TitleLayer");
    const Json::Value* option = findNode(title, "MenuItem", 31);
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE((*option)["shown"].asBool());
}

TEST(ConsentEndToEnd, AJapanesePlayerNeverMeetsTheConsentOption) {
    testsupport::TempDir dir("consent_e2e_jp");
    const auto replies = runGame(dir.path(), "--now 2026-03-05T10:00:00 --lang ja_JP --country JP",
                                 {"tree", "wait 1.05", "back", "tap 648.5 1100", "tree"});
    EXPECT_EQ(scene(replies.at(0)), "LogoLayer");
    // Gives the next check its meaning: any other scene would lack item 31 as well.
    EXPECT_EQ(scene(replies.at(4)), "TitleLayer");
    EXPECT_EQ(findNode(parseJson(replies.at(4)), "MenuItem", 31), nullptr);
}

// The taps at heights 690 and 50 land 60 below the lower edges of the two text windows, which are
// at 1280 - 530 = 750 and 1280 - 1170 = 110.
TEST(ConsentEndToEnd, AKoreanFirstLaunchAcceptsBothTermsThenSeesTheLogo) {
    testsupport::TempDir dir("consent_e2e_ko");
    const std::string options = "--now 2026-03-05T10:00:00 --lang ko_KR --country KR";
    const auto first =
        runGame(dir.path(), options, {"tree", "tap 360 690", "tap 360 50", "globals", "wait 0.05", "frames 1", "tree"});
    EXPECT_EQ(scene(first.at(0)), "AgreeLayer");
    // The globals are read before the wait, so this sees the flag as the second tap leaves it,
    // before the scene changes.
    EXPECT_EQ(parseJson(first.at(3))["ex_cInfo"].asString().substr(0, 2), "01");
    EXPECT_EQ(scene(first.at(6)), "LogoLayer");

    // Same directory, so only the stored agreement can keep the terms from showing again.
    const auto second = runGame(dir.path(), options, {"tree"});
    EXPECT_EQ(scene(second.at(0)), "LogoLayer");
}

// The game runs as a separate process and sends its check to a local server that answers every
// request with Y.
TEST(ConsentEndToEnd, AnAddressCheckOnTheCommandLineHoldsTheConsentSceneUntilItsAnswer) {
    testsupport::LoopbackHttpServer server{
        [](const testsupport::HttpExchange&) { return testsupport::HttpReply::text("Y"); }};
    testsupport::TempDir dir("consent_e2e_check");
    const auto replies = runGame(dir.path(), "--lang en_US --country null --consent-check " + server.url("/check"),
                                 {"tree", "wait 1", "tree"});
    EXPECT_EQ(scene(replies.at(0)), "GdprLayer");
    // The answer came well within the watchdog's 3 s: the board asks.
    const Json::Value board = parseJson(replies.at(2));
    EXPECT_EQ(scene(replies.at(2)), "GdprLayer");
    // The scene has the same name while it waits for the answer; the menu item is what tells the
    // board from the spinner.
    EXPECT_NE(findNode(board, "MenuItem", 32), nullptr);
    // The run is over by now, so the list is complete: the check was sent once and not repeated.
    // Stopping on another count also protects the index below.
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "POST");
}

// Online races between real runners through a real broker and match maker: two headless
// runners (frames paced to real time) are paired, one solves the picture and wins while the other
// loses, both ask for a rematch and get the same new picture; an opponent whose process is killed
// and a broker that stops end the match with the error popup.

#include "DriverProcess.h"
#include "DriverSession.h"
#include "TestBroker.h"
#include "TreePieces.h"
#include "app/GameGlobals.h"
#include "game/PieceHomeTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using testsupport::parseJson;
using testsupport::TempDir;

namespace {

class Racer {
public:
    Racer(const std::filesystem::path& dir, const std::string& address, const std::string& country)
        : session(dir, "--real-time --online " + address + " --match 30 --scene game --play-type 2 --shape 0 " +
                           "--country " + country + " --now 2026-03-05T10:00:00") {}
    // A player who starts at the title, as anybody launching the game does.
    explicit Racer(const std::filesystem::path& dir, const std::string& options) : session(dir, options) {}

    void cmd(const std::string& c) { ASSERT_EQ(session.send(c), "ok") << c; }
    Json::Value json(const std::string& c) { return parseJson(session.send(c)); }
    int global(const std::string& name) { return json("globals")[name].asInt(); }

    // Takes the tray piece nearest the middle and carries it home (the piece hangs 140 above the
    // finger); the snap follows.
    void placeOne() {
        const std::vector<Piece> all = piecesInTree(json("tree"));
        const Piece* best = nullptr;
        for (const Piece& p : all)
            if (p.inTray && p.x >= 60 && p.x <= 660 && (!best || std::fabs(p.x - 360) < std::fabs(best->x - 360)))
                best = &p;
        ASSERT_NE(best, nullptr);
        const Piece p = *best;
        const PieceHome& home = pieceHome(1, shape, p.tag / 1000);
        cmd("down " + point(p.x, p.y));
        cmd("frames 1");
        cmd("move " + point(p.x, p.y + 15));
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            cmd("frames 1");
            cmd("move " + point(p.x + (home.x - p.x) * t, p.y + 15 + (home.y - 140 - p.y - 15) * t));
        }
        cmd("up " + point(home.x, home.y - 140));
        cmd("frames 4");
    }

    // Whether a node of the result or error popup showing `src` is on screen.
    bool showing(const std::string& src) {
        const Json::Value tree = json("tree");
        for (const auto& n : tree["nodes"])
            if (n["src"].asString() == src && n["shown"].asBool()) return true;
        return false;
    }
    // The texts of the labels on screen.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        const Json::Value tree = json("tree");
        for (const auto& n : tree["nodes"])
            if (n["shown"].asBool() && !n["text"].asString().empty()) out.push_back(n["text"].asString());
        return out;
    }
    // Taps the shown menu item with the tag.
    void tapButton(int tag) {
        const Json::Value tree = json("tree");
        for (const auto& n : tree["nodes"])
            if (n["type"].asString() == "MenuItem" && n["tag"].asInt() == tag && n["shown"].asBool()) {
                cmd("tap " + point(n["wx"].asFloat(), n["wy"].asFloat()));
                return;
            }
        ADD_FAILURE() << "no button " << tag;
    }
    std::vector<int> counts() {
        std::vector<int> out;
        const Json::Value log = json("hostlog");
        for (const auto& c : log)
            if (c["method"].asString() == "doMultiMatchCnt") out.push_back(c["args"][0].asInt());
        return out;
    }

    DriverSession session;
    int shape = 0;  // the piece-shape set of the match being played
};

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

TEST(OnlineRaceEndToEnd, TwoRunnersRaceToAWinAndALossThenBothTakeTheRematch) {
    onlinetest::TestBroker broker;
    ASSERT_TRUE(broker.ok());
    onlinetest::ChildProcess maker = broker.startMatchMaker();
    TempDir dirA("race-a"), dirB("race-b");
    Racer a(dirA.path(), broker.address(), "US");
    Racer b(dirB.path(), broker.address(), "KR");
    ASSERT_TRUE(a.session.running() && b.session.running());

    a.cmd("wait 3");
    b.cmd("wait 3");
    const int picture = a.global("ex_nSelectIdx");
    EXPECT_EQ(b.global("ex_nSelectIdx"), picture);
    EXPECT_EQ(a.json("globals")["ex_szPlayer2Flag"].asString(), "KR");
    a.cmd("shot online_race_0");
    const int rubiesA = a.global("ex_nRuby"), rubiesB = b.global("ex_nRuby");

    for (int i = 0; i < 2; ++i) b.placeOne();
    for (int placed = 1; placed <= 25; ++placed) {
        a.placeOne();
        if (::testing::Test::HasFatalFailure()) return;
        if (placed == 12) a.cmd("shot online_race_12");
    }
    a.cmd("shot online_race_25");
    std::vector<int> expected;
    for (int n = 1; n <= 25; ++n) expected.push_back(n);
    EXPECT_EQ(a.counts(), expected);

    a.cmd("wait 1.5");
    b.cmd("wait 1");
    EXPECT_EQ(a.global("ex_cPopup"), 17);
    EXPECT_TRUE(a.showing("popup/popup2/win.webp"));
    EXPECT_FALSE(a.showing("popup/popup2/lose.webp"));
    EXPECT_EQ(a.global("ex_nRuby"), rubiesA + 1);
    a.cmd("shot online_result_win");
    EXPECT_EQ(b.global("ex_cPopup"), 17);
    EXPECT_TRUE(b.showing("popup/popup2/lose.webp"));
    EXPECT_FALSE(b.showing("popup/popup2/win.webp"));
    EXPECT_EQ(b.global("ex_nRuby"), rubiesB);
    b.cmd("shot online_result_lose");

    // Both ask for a rematch: the same new match starts on both sides.
    a.tapButton(15);
    a.cmd("wait 1");
    a.cmd("shot online_rematch_wait");
    EXPECT_EQ(a.global("ex_cPopup"), 0);
    b.tapButton(15);
    b.cmd("wait 1");
    a.cmd("wait 1");
    const int next = a.global("ex_nSelectIdx");
    EXPECT_EQ(b.global("ex_nSelectIdx"), next);
    a.cmd("wait 2");
    b.cmd("wait 2");
    EXPECT_EQ(piecesInTree(a.json("tree")).size(), 25u);
    EXPECT_EQ(piecesInTree(b.json("tree")).size(), 25u);
    EXPECT_FALSE(a.showing("common/loading_1.webp"));
    a.cmd("shot online_rematch_started");
    EXPECT_EQ(a.session.finish(), 0);
    EXPECT_EQ(b.session.finish(), 0);
}

// An opponent whose process is killed, or the broker stopping, mid-match. Each case is a test of
// its own so that the two ten-second waits run side by side.
struct LostMatch {
    const char* name;
    bool killBot;  // else the broker stops
    int text;
};

void PrintTo(const LostMatch& c, std::ostream* os) {
    *os << c.name;
}

class OnlineRaceLostMatch : public ::testing::TestWithParam<LostMatch> {};

TEST_P(OnlineRaceLostMatch, EndsWithTheErrorPopupAndThenTheTitle) {
    const LostMatch c = GetParam();
    onlinetest::TestBroker broker;
    ASSERT_TRUE(broker.ok());
    onlinetest::ChildProcess maker = broker.startMatchMaker();
    onlinetest::ChildProcess bot = broker.startBot(0.3);
    TempDir dir(std::string("race-") + c.name);
    Racer a(dir.path(), broker.address(), "US");
    a.cmd("wait 3");
    a.placeOne();
    if (c.killBot)
        bot.kill();
    else
        broker.stop();
    a.cmd("wait 1");
    EXPECT_EQ(a.global("ex_cPopup"), 19);
    EXPECT_TRUE(contains(a.texts(), langText(c.text)));
    EXPECT_TRUE(a.showing("common/ok.webp"));
    a.cmd(std::string("shot online_error_") + c.name);
    // Ten seconds later the game is back on the title.
    a.cmd("wait 10");
    EXPECT_EQ(a.json("tree")["scene"].asString(), "TitleLayer");
    EXPECT_EQ(a.session.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(OnlineRaceEndToEnd, OnlineRaceLostMatch,
                         ::testing::Values(LostMatch{"killed", true, 13}, LostMatch{"broker", false, 14}),
                         [](const ::testing::TestParamInfo<LostMatch>& info) {
                             return std::string(info.param.killBot ? "AKilledOpponent" : "AStoppedBroker");
                         });

TEST(OnlineRaceEndToEnd, FromTheTitlesOnlineButtonAPlayerWaitsRacesTheBotAndWins) {
    onlinetest::TestBroker broker;
    ASSERT_TRUE(broker.ok());
    onlinetest::ChildProcess maker = broker.startMatchMaker();
    onlinetest::ChildProcess bot = broker.startBot(30);  // far slower than the player
    TempDir dir("race-title");
    Racer a(dir.path(), "--real-time --online " + broker.address() + " --country US --now 2026-03-05T10:00:00");
    ASSERT_TRUE(a.session.running());
    a.cmd("wait 1.1");
    a.cmd("back");  // the first start's calendar
    ASSERT_EQ(a.json("tree")["scene"].asString(), "TitleLayer");
    a.cmd("tap 360 400");  // the online button: the wait with its bar
    a.cmd("frames 2");
    EXPECT_EQ(a.json("tree")["scene"].asString(), "TitleLayer");
    EXPECT_TRUE(contains(a.texts(), langText(12)));
    EXPECT_TRUE(a.showing("common/loading_1.webp"));
    a.cmd("wait 3");
    const Json::Value g = a.json("globals");
    ASSERT_EQ(a.json("tree")["scene"].asString(), "GameLayer");
    EXPECT_EQ(g["ex_cPlayType"].asInt(), 2);
    a.shape = g["ex_cPicType"].asInt();
    a.cmd("wait 1");  // the deal

    for (int placed = 1; placed <= 25; ++placed) {
        a.placeOne();
        if (::testing::Test::HasFatalFailure()) return;
    }
    std::vector<int> expected;
    for (int n = 1; n <= 25; ++n) expected.push_back(n);
    EXPECT_EQ(a.counts(), expected);
    a.cmd("wait 1.5");
    EXPECT_EQ(a.global("ex_cPopup"), 17);
    EXPECT_TRUE(a.showing("popup/popup2/win.webp"));
    EXPECT_EQ(a.session.finish(), 0);
}

TEST(OnlineRaceEndToEnd, PlayingWithAFriendWhoIsAlreadyWaitingMeetsThemWithTheirCountry) {
    onlinetest::TestBroker broker;
    ASSERT_TRUE(broker.ok());
    onlinetest::ChildProcess maker = broker.startMatchMaker();
    onlinetest::ChildProcess bot = broker.startBot(30, "friends");
    TempDir dir("race-friend");
    Racer a(dir.path(),
            "--real-time --online " + broker.address() + " --room friends --country US --now 2026-03-05T10:00:00");
    ASSERT_TRUE(a.session.running());
    a.cmd("wait 1.1");
    a.cmd("back");        // the first start's calendar
    a.cmd("tap 660 58");  // the slide panel
    a.cmd("wait 0.6");
    a.tapButton(19);  // sign in first, so that the friend is found at once
    for (int i = 0; i < 30 && a.global("ex_cLogin") != 1; ++i) a.cmd("wait 0.1");
    ASSERT_EQ(a.global("ex_cLogin"), 1);
    a.tapButton(17);  // play with friends
    a.cmd("wait 2");
    ASSERT_EQ(a.json("tree")["scene"].asString(), "GameLayer");
    EXPECT_EQ(a.json("globals")["ex_szPlayer2Flag"].asString(), "BOT");
    EXPECT_EQ(a.session.finish(), 0);
}

}  // namespace

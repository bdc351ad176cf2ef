// Whole games through the runner's headless driver: a 3x3 single game carried home piece by
// piece from a fresh start pays its ruby and star once and shows the result; hints fly pieces
// home, turned ones upright, until the purchase popup asks for rubies; the return from the
// background, pause, restart, the back key and quit; and a 225-piece challenge flown home by hints keeps its best time.

#include "BuildInfo.h"
#include "DriverProcess.h"
#include "DriverSession.h"
#include "DriverWalk.h"
#include "TreePieces.h"
#include "game/PieceHomeTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using testsupport::parseJson;
using testsupport::TempDir;

namespace {

constexpr int kByte101 = 240;  // star and bonus byte of picture 101 at 9 pieces

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int fileInt(const std::filesystem::path& path, size_t at) {
    const std::string b = readFile(path);
    if (b.size() < at + 4) return -1;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return static_cast<int>(v);
}

int fileByte(const std::filesystem::path& path, size_t at) {
    const std::string b = readFile(path);
    return b.size() > at ? static_cast<signed char>(b[at]) : -1000;
}

int hexByte(const Json::Value& hex, size_t at) {
    const std::string text = hex.asString();
    return text.size() >= 2 * at + 2 ? std::stoi(text.substr(2 * at, 2), nullptr, 16) : -1;
}

// The save files of a player who has seen the tutorial, with rubies and hints to spend.
void writeSaves(const std::filesystem::path& data, int rubies, int hints) {
    testsupport::writePlayerSaves(data, rubies, hints);
}

// One game through the driver, a command at a time.
class Game {
public:
    // The start time fixes the deal's random order, so a run always deals the same tray.
    Game(const std::filesystem::path& dir, const std::string& options, int level, int shape,
         const std::string& now = "2026-03-05T10:00:00")
        : m_session(dir, "--now " + now + " " + options), m_level(level), m_shape(shape) {}

    bool running() const { return m_session.running(); }
    int finish() { return m_session.finish(); }
    void cmd(const std::string& c) { ASSERT_EQ(m_session.send(c), "ok") << c; }
    Json::Value json(const std::string& c) { return parseJson(m_session.send(c)); }
    Json::Value tree() { return json("tree"); }
    Json::Value globals() { return json("globals"); }
    // The host calls of one method so far.
    std::vector<Json::Value> hostCalls(const std::string& method) {
        std::vector<Json::Value> found;
        const Json::Value log = json("hostlog");
        for (const auto& call : log)
            if (call["method"].asString() == method) found.push_back(call);
        return found;
    }

    // The layer's pieces: tagged sprites on textures of their own.
    std::vector<Piece> pieces() { return piecesInTree(tree()); }
    float homeX(int tag) const { return pieceHome(m_level, m_shape, tag / 1000).x; }
    float homeY(int tag) const { return pieceHome(m_level, m_shape, tag / 1000).y; }

    // Presses a tray piece, pulls it up out of the tray and lets go where it hangs over its home.
    void carryHome(const Piece& p) {
        cmd("down " + point(p.x, p.y));
        cmd("frames 1");
        cmd("move " + point(p.x, p.y + 15));
        const float toX = homeX(p.tag), toY = homeY(p.tag) - 140;
        for (int i = 1; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10;
            cmd("frames 1");
            cmd("move " + point(p.x + (toX - p.x) * t, p.y + 15 + (toY - p.y - 15) * t));
        }
        cmd("up " + point(toX, toY));
        cmd("frames 6");
    }
    // Carries every tray piece home, taking the one on screen nearest the middle each time.
    void solveFromTray(int count) {
        for (int placed = 0; placed < count; ++placed) {
            const std::vector<Piece> all = pieces();
            const Piece* next = nullptr;
            for (const Piece& p : all)
                if (p.inTray && p.x > 60 && p.x < 660 && (!next || std::fabs(p.x - 360) < std::fabs(next->x - 360)))
                    next = &p;
            ASSERT_NE(next, nullptr) << "no tray piece on screen after " << placed;
            carryHome(*next);
        }
    }
    // Every piece exactly on its home position and upright.
    void expectAllHome(int count) {
        const std::vector<Piece> all = pieces();
        ASSERT_EQ(static_cast<int>(all.size()), count);
        for (const Piece& p : all) {
            EXPECT_EQ(p.x, homeX(p.tag)) << p.tag;
            EXPECT_EQ(p.y, homeY(p.tag)) << p.tag;
            EXPECT_EQ(static_cast<int>(p.rot) % 360, 0) << p.tag;
        }
    }

    // The shown sprite of a file or frame, or null.
    static const Json::Value* shown(const Json::Value& tree, const std::string& src) {
        for (const auto& n : tree["nodes"])
            if (n["src"].asString() == src && n["shown"].asBool()) return &n;
        return nullptr;
    }
    // Taps the button with the tag in the popup drawn from `popupSrc`.
    void press(const std::string& popupSrc, int tag) {
        const auto button = testsupport::popupButton(tree(), popupSrc, tag);
        ASSERT_TRUE(button) << "no shown button " << tag << " in " << popupSrc;
        cmd("tap " + point(static_cast<float>(button->x), static_cast<float>(button->y)));
    }

private:
    DriverSession m_session;
    int m_level, m_shape;
};

const char* const kHintButton = "tap 534 1100";
const char* const kPauseButton = "tap 648.5 1100";

TEST(GameFlowEndToEnd, ThreeByThreeFromAFreshStartPaysOnceAndShowsTheResult) {
    TempDir dir("flow-single");
    const std::filesystem::path data = dir.path() / "data";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first clear" : "second clear");
        Game game(dir.path(), "--scene game --level 0 --shape 0 --picture 101", 0, 0);
        ASSERT_TRUE(game.running());
        game.cmd("wait 3");
        game.solveFromTray(9);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        game.expectAllHome(9);
        game.cmd("wait 1.5");
        const Json::Value tree = game.tree();
        ASSERT_NE(Game::shown(tree, "popupbg_1.webp"), nullptr) << "the result popup";
        bool plusOne = false;
        for (const auto& n : tree["nodes"]) plusOne = plusOne || (n["text"].asString() == "+1" && n["shown"].asBool());
        EXPECT_EQ(plusOne, round == 0) << "the ruby mark shows only while the clear still pays";
        game.cmd(round == 0 ? "shot flow_single_result" : "shot flow_single_result_again");

        const Json::Value g = game.globals();
        EXPECT_EQ(g["ex_cPopup"].asInt(), 17);
        EXPECT_EQ(g["ex_nRuby"].asInt(), 11);
        if (round == 0) {
            EXPECT_EQ(g["ex_nStar"].asInt(), 1);
        }
        EXPECT_EQ(hexByte(g["ex_cStarInfo"], kByte101), 1);
        EXPECT_EQ(hexByte(g["ex_cGameRubyInfo"], kByte101), 1);
        EXPECT_EQ(fileInt(data / "tvnruby.dat", 0), 11);
        EXPECT_EQ(fileByte(data / "tvngame.dat", kByte101), 1);
        EXPECT_EQ(fileByte(data / "tvngameruby.dat", kByte101), 1);
        const std::vector<Json::Value> reports = game.hostCalls("doSinglePlayResult");
        if (round == 0) {
            ASSERT_EQ(reports.size(), 1u);
            const Json::Value& args = reports[0]["args"];
            EXPECT_EQ(reports[0]["sig"].asString(), "(III[B)V");
            EXPECT_EQ(args[0].asInt(), 1);
            EXPECT_EQ(args[1].asInt(), 11);
            EXPECT_EQ(args[2].asInt(), 2);
            EXPECT_EQ(args[3].asString().size(), 2480u);
            EXPECT_EQ(hexByte(args[3], kByte101), 1);
        } else {
            EXPECT_TRUE(reports.empty()) << "a clear that earned nothing reports nothing";
        }

        // "Next" goes on to the picture selection.
        game.press("popupbg_1.webp", 17);
        game.cmd("wait 0.5");
        EXPECT_EQ(game.tree()["scene"].asString(), "SelectLayer");
        EXPECT_EQ(game.finish(), 0) << readFile(dir.path() / "stderr.txt");
    }
}

TEST(GameFlowEndToEnd, HintsFlyPiecesHomeUprightUntilThePurchasePopupAsksForRubies) {
    TempDir dir("flow-hints");
    // This start deals a turned piece first.
    Game game(dir.path(), "--scene game --level 0 --shape 2 --picture 104 --spin 1", 0, 2, "2026-03-05T10:01:00");
    ASSERT_TRUE(game.running());
    game.cmd("wait 3");
    // The first touch on the board ends the tutorial of the first games.
    game.cmd("tap 360 640");
    int turned = 0;
    for (int hint = 0; hint < 2; ++hint) {
        std::vector<Piece> tray;
        for (const Piece& p : game.pieces())
            if (p.inTray && p.tag % 1000 == 0) tray.push_back(p);
        ASSERT_EQ(tray.size(), 1u);
        const Piece first = tray[0];
        turned += static_cast<int>(first.rot) % 360 != 0;
        game.cmd(kHintButton);
        game.cmd("wait 1.3");
        bool home = false;
        for (const Piece& p : game.pieces())
            if (p.tag / 1000 == first.tag / 1000)
                home = p.x == game.homeX(p.tag) && p.y == game.homeY(p.tag) && static_cast<int>(p.rot) % 360 == 0;
        EXPECT_TRUE(home) << "piece " << first.tag / 1000;
    }
    ASSERT_GT(turned, 0) << "the start should deal a turned piece first";
    EXPECT_EQ(game.globals()["ex_nHint"].asInt(), 0);
    EXPECT_EQ(fileInt(dir.path() / "data" / "tvnruby.dat", 4), 0);

    // No hints left: the purchase popup, and with 10 rubies the notice that they are too few.
    game.cmd(kHintButton);
    game.cmd("wait 0.3");
    ASSERT_NE(Game::shown(game.tree(), "popupbg_3.webp"), nullptr);
    EXPECT_EQ(game.globals()["ex_cPopup"].asInt(), 12);
    game.cmd("shot flow_hint_purchase");
    game.press("popupbg_3.webp", 22);
    game.cmd("wait 0.3");
    EXPECT_EQ(game.globals()["ex_cPopup"].asInt(), 15);
    ASSERT_NE(Game::shown(game.tree(), "popup/popup4/rubybg_1.webp"), nullptr);
    game.cmd("shot flow_no_rubies");
    game.press("popupbg_4.webp", 1);
    game.cmd("wait 0.3");
    const Json::Value g = game.globals();
    EXPECT_EQ(g["ex_cPopup"].asInt(), 0);
    EXPECT_EQ(g["ex_nRuby"].asInt(), 10);
    EXPECT_EQ(game.finish(), 0) << readFile(dir.path() / "stderr.txt");
}

TEST(GameFlowEndToEnd, ReturnPausesRestartRefillsTheTrayBackKeyTogglesAndQuitAsksFirst) {
    TempDir dir("flow-pause");
    Game game(dir.path(), "--scene game --level 1 --shape 1 --picture 120", 1, 1);
    ASSERT_TRUE(game.running());
    game.cmd("wait 3");
    game.cmd("tap 360 640");
    game.cmd(kHintButton);
    game.cmd("wait 1.3");
    int onBoard = 0;
    for (const Piece& p : game.pieces()) onBoard += !p.inTray;
    ASSERT_EQ(onBoard, 1);

    // Back from the background the game waits paused.
    game.cmd("background");
    game.cmd("foreground");
    game.cmd("frames 2");
    EXPECT_EQ(game.globals()["ex_cPopup"].asInt(), 16);
    ASSERT_NE(Game::shown(game.tree(), "popup/setupbg2.webp"), nullptr);
    game.cmd("shot flow_pause");
    game.press("popup/setupbg2.webp", 15);  // restart
    game.cmd("wait 0.5");
    EXPECT_EQ(game.globals()["ex_cPopup"].asInt(), 0);
    const std::vector<Piece> all = game.pieces();
    ASSERT_EQ(all.size(), 25u);
    for (const Piece& p : all) EXPECT_TRUE(p.inTray) << p.tag;

    // The back key opens the pause popup and closes it again.
    game.cmd("back");
    EXPECT_EQ(game.globals()["ex_cPopup"].asInt(), 16);
    game.cmd("back");
    EXPECT_EQ(game.globals()["ex_cPopup"].asInt(), 0);

    // Quit asks first; the back key answers "no".
    game.cmd(kPauseButton);
    game.press("popup/setupbg2.webp", 14);
    EXPECT_EQ(game.globals()["ex_cPopup"].asInt(), 18);
    game.cmd("shot flow_leave");
    game.cmd("back");
    EXPECT_EQ(game.globals()["ex_cPopup"].asInt(), 0);
    EXPECT_EQ(game.hostCalls("doMiddleAdOn").size(), 1u);
    EXPECT_EQ(game.hostCalls("doMiddleAdOff").size(), 1u);

    // "Yes" leaves for the title.
    game.cmd(kPauseButton);
    game.press("popup/setupbg2.webp", 14);
    game.press("popupbg_4.webp", 0);
    game.cmd("wait 0.5");
    EXPECT_EQ(game.tree()["scene"].asString(), "TitleLayer");
    EXPECT_EQ(game.hostCalls("doBannerAdOff").size(), 1u);
    EXPECT_EQ(game.finish(), 0) << readFile(dir.path() / "stderr.txt");
}

TEST(GameFlowEndToEnd, ChallengeOf225TurnedPiecesFlownHomeKeepsItsBestTime) {
    TempDir dir("flow-challenge");
    const std::filesystem::path data = dir.path() / "data";
    writeSaves(data, 10, 300);
    Game game(dir.path(), "--scene game --level 3 --shape 1 --picture 150 --spin 1 --grid 1 --play-type 1", 3, 1);
    ASSERT_TRUE(game.running());
    game.cmd("wait 3");
    const Json::Value start = game.tree();
    for (const auto& n : start["nodes"]) EXPECT_NE(n["src"].asString().rfind("15x15/", 0), 0u) << "no outline guide";
    int turned = 0;
    for (const Piece& p : game.pieces()) turned += static_cast<int>(p.rot) % 360 != 0;
    EXPECT_GT(turned, 5);

    for (int i = 0; i < 225; ++i) {
        game.cmd(kHintButton);
        game.cmd("wait 1.2");
    }
    game.cmd("wait 1.5");
    game.expectAllHome(225);
    ASSERT_NE(Game::shown(game.tree(), "popupbg_1.webp"), nullptr) << "the result popup";
    game.cmd("shot flow_challenge_result");

    const std::vector<Json::Value> reports = game.hostCalls("doChallengePlayResult2");
    ASSERT_EQ(reports.size(), 1u) << "hints were spent, so the full progress goes with the time";
    const int seconds = reports[0]["args"][0].asInt() / 1000;
    EXPECT_EQ(reports[0]["args"][0].asInt() % 1000, 0);
    EXPECT_GT(seconds, 225);
    EXPECT_LT(seconds, 3000);
    const Json::Value g = game.globals();
    EXPECT_EQ(g["ex_nChallengeBestTime"].asInt(), seconds);
    EXPECT_EQ(fileInt(data / "tvntime.dat", 0), seconds);
    // Within 3000 s: the time bonus of 30 rubies, once.
    EXPECT_EQ(g["ex_nRuby"].asInt(), 40);
    EXPECT_EQ(fileInt(data / "tvnruby.dat", 0), 40);
    EXPECT_EQ(fileInt(data / "tvnruby.dat", 4), 300 - 225);
    EXPECT_EQ(fileByte(data / "tvnInfo.dat", 9), 1);
    EXPECT_TRUE(game.hostCalls("doSinglePlayResult").empty());
    EXPECT_EQ(game.finish(), 0) << readFile(dir.path() / "stderr.txt");
}

}  // namespace

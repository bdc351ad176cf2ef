// Whole puzzles solved through the runner's headless driver the way a player would: read the
// tray from the tree, press a visible piece, pull it up out of the tray and carry it home; fling
// the tray now and then; turn the turned pieces upright with the ring. At the end every piece
// lies exactly on its home position, upright, and the tray is empty.

#include "BuildInfo.h"
#include "DriverProcess.h"
#include "DriverSession.h"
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

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Player {
public:
    Player(DriverSession& session, int level, int shape) : m_session(session), m_level(level), m_shape(shape) {}

    // Every piece of the layer: its tag, position, rotation and whether it lies in the tray (scaled
    // for the tray, on the tray line).
    std::vector<Piece> pieces() { return piecesInTree(parseJson(m_session.send("tree"))); }

    float homeX(int tag) const { return pieceHome(m_level, m_shape, tag / 1000).x; }
    float homeY(int tag) const { return pieceHome(m_level, m_shape, tag / 1000).y; }

    // Presses the tray piece, pulls it up 15 points, then carries it in `frames` steps so that it
    // hangs over its home (the piece is held 140 above the finger) and lets go.
    void carryHome(const Piece& p, int frames = 12) {
        cmd("down " + point(p.x, p.y));
        cmd("frames 1");
        cmd("move " + point(p.x, p.y + 15));
        const float fromX = p.x, fromY = p.y + 15;
        const float toX = homeX(p.tag), toY = homeY(p.tag) - 140;
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            cmd("frames 1");
            cmd("move " + point(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t));
        }
        cmd("up " + point(toX, toY));
        // The snap takes 0.04 s.
        cmd("frames 4");
    }

    // Turns the ring around a dropped piece (at x, y) a quarter turn, counter-clockwise (+1) or
    // clockwise (-1): the finger on the band, 120 from the centre, sweeps the upper half from
    // 45 to 135 degrees or back, on screen and clear of the angle's wrap at 180.
    void quarterTurn(float x, float y, int direction) {
        const int steps = 8;
        for (int i = 0; i <= steps; ++i) {
            const float degrees =
                90 - 45.0f * static_cast<float>(direction) + 90.0f * static_cast<float>(direction * i) / steps;
            const float a = degrees / 57.29578f;
            const std::string at = point(x + 120 * std::cos(a), y + 120 * std::sin(a));
            cmd((i == 0 ? "down " : "move ") + at);
            cmd("frames 1");
        }
        const float a = (90 + 45.0f * static_cast<float>(direction)) / 57.29578f;
        cmd("up " + point(x + 120 * std::cos(a), y + 120 * std::sin(a)));
        cmd("frames 4");
    }

    // A quick horizontal throw along the tray.
    void fling(float fromX, float toX) {
        cmd("drag " + point(fromX, 100) + " " + point(toX, 100) + " 0.1");
        cmd("wait 0.3");
    }

    void cmd(const std::string& c) {
        const std::string reply = m_session.send(c);
        ASSERT_EQ(reply, "ok") << c;
    }

    // The tray piece to take next: the one wholly on screen nearest the middle.
    static const Piece* nextInTray(const std::vector<Piece>& all) {
        const Piece* best = nullptr;
        for (const Piece& p : all) {
            if (!p.inTray || p.x < 60 || p.x > 660) continue;
            if (!best || std::fabs(p.x - 360) < std::fabs(best->x - 360)) best = &p;
        }
        return best;
    }

    // Every piece exactly at home and upright, none left in the tray.
    void expectSolved(int count) {
        const std::vector<Piece> all = pieces();
        ASSERT_EQ(static_cast<int>(all.size()), count);
        for (const Piece& p : all) {
            EXPECT_FALSE(p.inTray) << p.tag;
            EXPECT_EQ(p.x, homeX(p.tag)) << p.tag;
            EXPECT_EQ(p.y, homeY(p.tag)) << p.tag;
            EXPECT_EQ(static_cast<int>(p.rot) % 360, 0) << p.tag;
        }
    }

private:
    DriverSession& m_session;
    int m_level, m_shape;
};

std::string options(int level, int shape, int picture, int spin) {
    return "--now 2026-03-05T10:00:00 --scene game --level " + std::to_string(level) + " --shape " +
           std::to_string(shape) + " --picture " + std::to_string(picture) + " --spin " + std::to_string(spin) +
           " --grid 0";
}

// Solves the puzzle from the tray; flings the tray every `flingEvery` pieces (0: never).
void solve(DriverSession& session, Player& player, int count, int flingEvery, const std::string& shotPrefix) {
    for (int placed = 0; placed < count; ++placed) {
        if (flingEvery > 0 && placed > 0 && placed % flingEvery == 0) {
            // Alternately towards the far end and back.
            if ((placed / flingEvery) % 2 == 1) {
                player.fling(620, 120);
            } else {
                player.fling(120, 620);
            }
            if (placed == flingEvery) {
                ASSERT_EQ(session.send("shot " + shotPrefix + "_flung"), "ok");
            }
        }
        std::vector<Piece> all = player.pieces();
        const Piece* next = Player::nextInTray(all);
        if (!next) {
            // The row lies off screen: throw it back towards its pieces and let it settle.
            bool right = false;
            for (const Piece& p : all) right = right || (p.inTray && p.x > 660);
            player.fling(right ? 620 : 120, right ? 120 : 620);
            player.cmd("wait 3");
            all = player.pieces();
            next = Player::nextInTray(all);
        }
        ASSERT_NE(next, nullptr) << "no tray piece on screen after " << placed;
        const Piece p = *next;
        player.carryHome(p);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(GamePlayEndToEnd, ThreeByThreeSolvedFromTheTray) {
    TempDir dir("play3");
    DriverSession session(dir.path(), options(0, 0, 101, 0));
    ASSERT_TRUE(session.running());
    Player player(session, 0, 0);
    ASSERT_EQ(session.send("wait 3"), "ok");
    // Mid-drag for a look: the first piece held over the board.
    {
        const std::vector<Piece> all = player.pieces();
        const Piece* first = Player::nextInTray(all);
        ASSERT_NE(first, nullptr);
        player.cmd("down " + point(first->x, first->y));
        player.cmd("frames 1");
        player.cmd("move " + point(first->x, first->y + 15));
        player.cmd("frames 1");
        player.cmd("move 250 400");
        player.cmd("shot play3_dragging");
        player.cmd("up 250 400");
        player.cmd("frames 1");
    }
    // That piece now lies on the board; pick it up again and bring it home with the rest.
    const std::vector<Piece> all = player.pieces();
    for (const Piece& p : all) {
        if (p.inTray) continue;
        player.cmd("down " + point(p.x, p.y));
        player.cmd("frames 1");
        player.cmd("move " + point(player.homeX(p.tag), player.homeY(p.tag) - 140));
        player.cmd("up " + point(player.homeX(p.tag), player.homeY(p.tag) - 140));
        player.cmd("frames 4");
    }
    solve(session, player, 8, 0, "play3");
    player.expectSolved(9);
    EXPECT_EQ(session.send("shot play3_solved"), "ok");
    EXPECT_EQ(session.finish(), 0) << readFile(dir.path() / "stderr.txt");
}

TEST(GamePlayEndToEnd, TenByTenSolvedFromTheTrayWhileFlingingIt) {
    TempDir dir("play10");
    DriverSession session(dir.path(), options(2, 1, 150, 0));
    ASSERT_TRUE(session.running());
    Player player(session, 2, 1);
    ASSERT_EQ(session.send("wait 3"), "ok");
    solve(session, player, 100, 20, "play10");
    player.expectSolved(100);
    EXPECT_EQ(session.send("shot play10_solved"), "ok");
    EXPECT_EQ(session.finish(), 0) << readFile(dir.path() / "stderr.txt");
}

TEST(GamePlayEndToEnd, FiveByFiveWithTurnedPiecesSolvedWithTheRing) {
    TempDir dir("play5");
    DriverSession session(dir.path(), options(1, 2, 104, 1));
    ASSERT_TRUE(session.running());
    Player player(session, 1, 2);
    ASSERT_EQ(session.send("wait 3"), "ok");
    int turned = 0;
    for (int placed = 0; placed < 25; ++placed) {
        const std::vector<Piece> all = player.pieces();
        const Piece* next = Player::nextInTray(all);
        ASSERT_NE(next, nullptr) << "no tray piece on screen after " << placed;
        const Piece p = *next;
        player.carryHome(p);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const int rot = ((static_cast<int>(p.rot) % 360) + 360) % 360;
        if (rot == 0) continue;
        // A turned piece lies on home unsnapped with the ring around it: turn it upright, a
        // quarter back for 90, two for 180, a quarter on for 270.
        ++turned;
        if (turned == 1) {
            ASSERT_EQ(session.send("shot play5_ring"), "ok");
        }
        const float x = player.homeX(p.tag), y = player.homeY(p.tag);
        if (rot == 270) {
            player.quarterTurn(x, y, -1);
        } else {
            for (int q = 0; q < rot / 90; ++q) player.quarterTurn(x, y, 1);
        }
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    EXPECT_GT(turned, 0) << "the deal turned no piece; the ring was never used";
    player.expectSolved(25);
    EXPECT_EQ(session.send("shot play5_solved"), "ok");
    EXPECT_EQ(session.finish(), 0) << readFile(dir.path() / "stderr.txt");
}

}  // namespace

// The resume file through the runner, as a player meets it: a 100-piece game with 40 pieces in
// place is killed in the background and continued with every piece and the clock where they
// were; "New game" deals afresh; the clear removes the file.

#include "DriverProcess.h"
#include "DriverSession.h"
#include "TreePieces.h"
#include "game/PieceHomeTable.h"
#include "game/ResumeFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::parseJson;
using testsupport::runDriver;
using testsupport::TempDir;

namespace {

// The top bar's hint button and the offer's two buttons.
const char* const kHint = "tap 534 1100";
const char* const kContinue = "tap 510 480";
const char* const kNewGame = "tap 210 480";

// A player with plenty of hints who has seen the finger tutorial.
void prepareSaves(const fs::path& data) {
    fs::create_directories(data);
    const int32_t rubyHint[2] = {10, 60};
    std::ofstream(data / "tvnruby.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(rubyHint), sizeof rubyHint);
    char info[20] = {};
    info[1] = 1;  // sound on
    info[4] = 4;  // the tutorial was shown four times
    info[11] = 10;
    std::ofstream(data / "tvnInfo.dat", std::ios::binary).write(info, sizeof info);
}

std::string options(int level) {
    return "--now 2026-03-05T10:00:00 --lang en --scene game --picture 101 --shape 0 --spin 0 --grid 0 --level " +
           std::to_string(level);
}

std::vector<std::string> hints(int count) {
    std::vector<std::string> c;
    for (int i = 0; i < count; ++i) c.insert(c.end(), {kHint, "wait 1.3"});
    return c;
}

// The pieces of a tree reply by piece index.
std::map<int, Piece> byIndex(const std::string& tree) {
    std::map<int, Piece> out;
    for (const Piece& p : piecesInTree(parseJson(tree))) out[p.tag / 1000] = p;
    return out;
}

int inPlace(const std::map<int, Piece>& pieces, int level) {
    int n = 0;
    for (const auto& [k, p] : pieces)
        n += !p.inTray && p.x == pieceHome(level, 0, k).x && p.y == pieceHome(level, 0, k).y;
    return n;
}

void expectAllOk(const testsupport::DriverRun& run, size_t commands) {
    ASSERT_EQ(run.replies.size(), commands);
    for (size_t i = 0; i < run.replies.size(); ++i)
        if (run.replies[i] != "ok") {
            EXPECT_EQ(run.replies[i].front(), '{') << "reply " << i << ": " << run.replies[i];
        }
}

TEST(ResumeEndToEnd, AGameKilledInTheBackgroundContinuesWithItsPiecesAndItsClock) {
    TempDir dir("resume_kill");
    const fs::path data = dir.path() / "data";
    const std::string file = (data / kResumeFileName).string();
    prepareSaves(data);

    // 40 hints lay 40 pieces home; one more piece is carried out of the tray to the top of the
    // board, where it lies far from its place.
    std::vector<std::string> play = {"wait 3"};
    const std::vector<std::string> forty = hints(40);
    play.insert(play.end(), forty.begin(), forty.end());
    play.insert(play.end(), {"drag 205 150 205 1000", "wait 1", "tree", "background"});
    // The commands go one at a time; once the last is answered the runner is killed.
    testsupport::DriverRun killed;
    {
        DriverSession session(dir.path(), options(2));
        ASSERT_TRUE(session.running());
        for (const std::string& command : play) killed.replies.push_back(session.send(command));
        EXPECT_EQ(session.kill(), SIGKILL);
    }
    expectAllOk(killed, play.size());
    const std::map<int, Piece> before = byIndex(killed.replies[play.size() - 2]);
    ASSERT_EQ(before.size(), 100u);
    EXPECT_EQ(inPlace(before, 2), 40);
    const ResumeLoad atKill = readResumeFile(file);
    ASSERT_EQ(atKill.state, ResumeLoad::State::Loaded) << atKill.refusal;
    EXPECT_EQ(atKill.game.board.size(), 41u);
    EXPECT_EQ(atKill.game.hintsUsed, 40);
    EXPECT_GT(atKill.game.gameTime, 50.0f);

    // The same game again: the offer, Continue, and everything lies where it lay.
    const std::vector<std::string> resume = {"wait 1", "tree", kContinue, "tree", "wait 2", "background", "quit"};
    const testsupport::DriverRun again = runDriver(dir.path(), options(2), resume);
    expectAllOk(again, resume.size());
    EXPECT_EQ(again.status, 0);
    const Json::Value offer = parseJson(again.replies[1]);
    bool continueShown = false;
    for (const auto& n : offer["nodes"]) continueShown |= n["text"].asString() == "Continue" && n["shown"].asBool();
    EXPECT_TRUE(continueShown) << "the offer stands before the deal";
    const std::map<int, Piece> after = byIndex(again.replies[3]);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [k, p] : before) {
        const Piece& q = after.at(k);
        EXPECT_EQ(q.inTray, p.inTray) << "piece " << k;
        EXPECT_FLOAT_EQ(q.x, p.x) << "piece " << k;
        EXPECT_FLOAT_EQ(q.y, p.y) << "piece " << k;
        EXPECT_FLOAT_EQ(q.rot, p.rot) << "piece " << k;
        if (p.inTray) {
            EXPECT_EQ(q.tag, p.tag) << "tray order of piece " << k;
        }
    }
    EXPECT_EQ(inPlace(after, 2), 40);
    // The clock went on from where it stood: two seconds of play later it shows two more.
    const ResumeLoad later = readResumeFile(file);
    ASSERT_EQ(later.state, ResumeLoad::State::Loaded) << later.refusal;
    EXPECT_NEAR(later.game.gameTime, atKill.game.gameTime + 2.0f, 0.05f);
    EXPECT_EQ(later.game.hintsUsed, 40);

    // Once more, and this time a new game: a full tray, the save gone.
    const std::vector<std::string> fresh = {"wait 1", kNewGame, "wait 3", "tree", "quit"};
    const testsupport::DriverRun dealt = runDriver(dir.path(), options(2), fresh);
    expectAllOk(dealt, fresh.size());
    const std::map<int, Piece> tray = byIndex(dealt.replies[3]);
    ASSERT_EQ(tray.size(), 100u);
    for (const auto& [k, p] : tray) EXPECT_TRUE(p.inTray) << "piece " << k;
    EXPECT_FALSE(fs::exists(file));
}

TEST(ResumeEndToEnd, TheClearRemovesTheSave) {
    TempDir dir("resume_clear");
    const fs::path data = dir.path() / "data";
    const std::string file = (data / kResumeFileName).string();
    prepareSaves(data);

    std::vector<std::string> eight = {"wait 2"};
    const std::vector<std::string> moves = hints(8);
    eight.insert(eight.end(), moves.begin(), moves.end());
    eight.push_back("quit");
    const testsupport::DriverRun first = runDriver(dir.path(), options(0), eight);
    expectAllOk(first, eight.size());
    const ResumeLoad saved = readResumeFile(file);
    ASSERT_EQ(saved.state, ResumeLoad::State::Loaded) << "moves are written without a background: " << saved.refusal;
    EXPECT_EQ(saved.game.board.size(), 8u);

    const std::vector<std::string> last = {"wait 1", kContinue, kHint, "wait 3", "globals", "quit"};
    const testsupport::DriverRun cleared = runDriver(dir.path(), options(0), last);
    expectAllOk(cleared, last.size());
    EXPECT_EQ(parseJson(cleared.replies[4])["ex_cPopup"].asInt(), 17) << "the result popup";
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace

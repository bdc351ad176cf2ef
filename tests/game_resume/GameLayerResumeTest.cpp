// The resume file in a real puzzle scene: which starts offer the saved game, what Continue and
// New game do, which saves are thrown away, and when the scene writes and removes the file.

#include "FlowFixture.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileWriter.h"
#include "game/ResumeFile.h"
#include "game/TrayLayout.h"

#include <algorithm>
#include <filesystem>

namespace {

// Runs real puzzle scenes against a save that each test puts on disk itself. game() and puzzle()
// belong together: picture 102, level 1, rotation on and guide off agree in both, so starting
// puzzle() over a written game() brings up the offer. Change one without the other and the tests
// that press Continue or New game have no offer to press.
class ResumeScene : public FlowTest {
protected:
    std::string path() const { return (m_dir / kResumeFileName).string(); }
    // Flushes the writer first, so that a write or removal handed over just before the call
    // already shows in the answer.
    bool saved() const {
        engine::FileWriter::instance().flush();
        return std::filesystem::exists(path());
    }
    ResumeLoad load() const { return readResumeFile(path()); }

    // A game of picture 102, 25 pieces, rotation on, shape set 2: pieces 0 and 1 in place, piece 2
    // turned on the board, the others in the tray from the last index down, every third turned.
    static ResumeGame game() {
        ResumeGame g;
        g.picture = 102;
        g.level = 1;
        g.shape = 2;
        g.spin = 1;
        g.grid = 0;
        g.hintsUsed = 2;
        g.gameTime = 125.5f;
        g.scrollX = -130;
        // The homes are looked up with the game's own level 1 and shape set 2, so these two count
        // as placed and match_piece() gives 2 after Continue; piece 2 does not.
        for (int k : {0, 1}) g.board.push_back({k, pieceHome(1, 2, k).x, pieceHome(1, 2, k).y, 0});
        g.board.push_back({2, 200.5f, 500, 180});
        // Indices 24 down to 3 make 22 pieces, which with the three on the board complete the 25
        // of the level. Piece 24 lands in slot 0 turned by 270, piece 23 in slot 1 upright.
        for (int k = 24; k >= 3; --k) g.tray.push_back({k, k % 3 == 0 ? 270.0f : 0.0f});
        return g;
    }
    // The shape set here is 0 while the saved game has 2: the shape is not part of what must
    // match, and the saved one wins.
    static Puzzle puzzle() { return {1, 0, 1, 0, 0, 102}; }

    // The pointer is tested first, so a layer that has no popup simply answers false. ex_cPopup
    // must agree with the visible popup as well.
    bool offerShown(const GameLayer* layer) const {
        return layer->resumePopup && layer->resumePopup->isVisible() && ex_cPopup == GameLayer::kResumePopup;
    }
    // Gives -1 when the file is missing or refused, which keeps that apart from a readable save
    // with an empty board.
    int boardInFile() const {
        const ResumeLoad l = load();
        return l.state == ResumeLoad::State::Loaded ? static_cast<int>(l.game.board.size()) : -1;
    }
};

// The first case equals the saved game; each of the others differs from it in a single value, so a
// wrong offer points straight at the value that was not compared.
TEST_F(ResumeScene, OnlyTheSameSingleGameIsOfferedAndTheDealWaitsForTheAnswer) {
    struct Case {
        const char* what;
        Puzzle start;
        bool offered;
    } cases[] = {
        {"the same picture, level and options", {1, 0, 1, 0, 0, 102}, true},
        {"another picture", {1, 0, 1, 0, 0, 103}, false},
        {"another level", {2, 0, 1, 0, 0, 102}, false},
        {"without rotation", {1, 0, 0, 0, 0, 102}, false},
        {"without the guide", {1, 0, 1, 1, 0, 102}, false},
        {"a challenge", {1, 0, 1, 0, 1, 102}, false},
    };
    for (const Case& c : cases) {
        // Written anew for every case, so that no case depends on what the scene before it did to
        // the file.
        ASSERT_TRUE(writeResumeFile(path(), game()));
        const std::string before = readSave(kResumeFileName);
        GameLayer* layer = start(c.start);
        ASSERT_NE(layer, nullptr) << c.what;
        frames(60);
        EXPECT_EQ(offerShown(layer), c.offered) << c.what;
        // Waiting for the answer, nothing is dealt and nothing answers but the popup.
        EXPECT_EQ(layer->started, !c.offered) << c.what;
        // The start asked for shape set 0, so the 2 expected here can only come from the save. The
        // clock stays at 0 although 60 frames have passed.
        if (c.offered) {
            EXPECT_EQ(ex_cPicType, 2) << "the pieces are cut along the saved shape set";
            EXPECT_TRUE(layer->dimmer->isVisible());
            EXPECT_FALSE(layer->mainMenu->isEnabled());
            EXPECT_FALSE(layer->touchListener->isEnabled());
            EXPECT_FLOAT_EQ(layer->gameTime, 0);
        }
        if (!c.offered) {
            // Dealt, left untouched, sent to the background and left: the other game's save stays.
            untilDealt(layer);
            // Going to the background and leaving the scene are both moments that write a game in
            // progress. Neither may replace the file here, because no piece was moved; the bytes
            // are compared, not just the file's presence.
            GameLayer::resume_save_running();
            layer->pre_replaceScene();
            EXPECT_EQ(readSave(kResumeFileName), before)
                << c.what << ": a save of another game stays until this one moves";
        }
    }
}

TEST_F(ResumeScene, ContinueRebuildsTheBoardAndTheTrayAndTheClockGoesOn) {
    ASSERT_TRUE(writeResumeFile(path(), game()));
    GameLayer* layer = start(puzzle());
    ASSERT_NE(layer, nullptr);
    press(layer->resumePopup.get(), GameLayer::kResumeContinueButton);

    const ResumeGame g = game();
    EXPECT_EQ(ex_cPopup, 0);
    EXPECT_FALSE(layer->dimmer->isVisible());
    EXPECT_TRUE(layer->started);
    EXPECT_TRUE(layer->pieces.empty());
    EXPECT_TRUE(layer->touchListener->isEnabled());
    EXPECT_TRUE(layer->keyListener->isEnabled());
    EXPECT_TRUE(layer->mainMenu->isEnabled());
    EXPECT_FLOAT_EQ(layer->scrollX, -130);
    ASSERT_EQ(layer->trayPieces.size(), g.tray.size());
    for (size_t j = 0; j < g.tray.size(); ++j) {
        const GameLayer::SpritePtr& piece = layer->trayPieces[j];
        // A tag is the piece index times 1000 plus the tray slot: the first entry, piece 24, gets
        // 24000 and the next, piece 23, gets 23001.
        EXPECT_EQ(piece->tag(), g.tray[j].index * 1000 + static_cast<int>(j));
        EXPECT_EQ(piece->rotation(), g.tray[j].rotation);
        EXPECT_EQ(piece->scaleX(), layer->trayScale);
        // The position follows from the slot and the restored scroll of -130, so a scroll that was
        // restored but not applied to the pieces fails here.
        EXPECT_EQ(piece->positionX(), traySlotX(static_cast<int>(j), -130, 0));
        EXPECT_EQ(piece->positionY(), kTrayLineY);
    }
    ASSERT_EQ(layer->boardPieces.size(), g.board.size());
    for (size_t i = 0; i < g.board.size(); ++i) {
        const GameLayer::SpritePtr& piece = layer->boardPieces[i];
        // Only the index part of a board piece's tag is compared; the remainder is left open.
        EXPECT_EQ(piece->tag() / 1000, g.board[i].index);
        EXPECT_EQ(piece->positionX(), g.board[i].x);
        EXPECT_EQ(piece->positionY(), g.board[i].y);
        EXPECT_EQ(piece->rotation(), g.board[i].rotation);
        EXPECT_EQ(piece->scaleX(), 1);
    }
    EXPECT_EQ(layer->match_piece(), 2);
    EXPECT_EQ(layer->hintsUsed, 2);
    EXPECT_FLOAT_EQ(layer->gameTime, 125.5f);
    // Sixty frames are one second of play, which takes the clock from 125.5 to 126.5.
    frames(60);
    EXPECT_NEAR(layer->gameTime, 126.5f, 0.01f);
    // The pieces stay where they were put: no deal runs behind them.
    EXPECT_EQ(layer->boardPieces[2]->positionX(), 200.5f);
    EXPECT_EQ(layer->trayPieces[0]->positionY(), kTrayLineY);
}

TEST_F(ResumeScene, NewGameDealsAfreshAndForgetsTheSave) {
    ASSERT_TRUE(writeResumeFile(path(), game()));
    GameLayer* layer = start(puzzle());
    ASSERT_NE(layer, nullptr);
    press(layer->resumePopup.get(), GameLayer::kResumeNewGameButton);
    EXPECT_FALSE(saved());
    EXPECT_EQ(ex_cPopup, 0);
    // The menus wait for the deal as after any build.
    EXPECT_FALSE(layer->mainMenu->isEnabled());
    // Ends with all 25 pieces in the tray and none on the board. A clock under 3 seconds shows
    // that the saved 125.5 was dropped along with the pieces.
    untilDealt(layer);
    EXPECT_EQ(layer->trayPieces.size(), 25u);
    EXPECT_TRUE(layer->boardPieces.empty());
    EXPECT_LT(layer->gameTime, 3.0f);
}

TEST_F(ResumeScene, ABrokenSaveOrOneWhosePhotoIsGoneIsRemovedWithOneLogLine) {
    const std::vector<unsigned char> good = encodeResume(game());
    // Works on a copy, so each case carries its own single changed byte and `good` stays whole for
    // the next.
    auto changed = [&](size_t at, unsigned char v) {
        std::vector<unsigned char> b = good;
        b[at] = v;
        return b;
    };
    ResumeGame photo = game();
    photo.picture = 201;  // slot 1, whose pic_1.png was never imported
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"damaged", changed(good.size() / 2, good[good.size() / 2] ^ 1)},
        {"short", std::vector<unsigned char>(good.begin(), good.begin() + 20)},
        {"of another version", changed(4, 9)},
        {"for a photo that is gone", encodeResume(photo)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine::writeFileAtomically(path(), c.bytes.data(), c.bytes.size()));
        // Cleared before each start, so the count below covers this case alone.
        logLines().clear();
        GameLayer* layer = start(puzzle());
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(offerShown(layer)) << c.what;
        EXPECT_FALSE(saved()) << c.what;
        const auto lines = std::count_if(logLines().begin(), logLines().end(), [](const std::string& line) {
            return line.find(kResumeFileName) != std::string::npos;
        });
        // Exactly one: none would mean the save vanished silently, two that the same refusal was
        // reported twice.
        EXPECT_EQ(lines, 1) << c.what;
    }
}

TEST_F(ResumeScene, MovesAreWrittenAtMostOnceASecondAndLeavingWritesAtOnce) {
    GameLayer* layer = dealt({1, 0, 0, 0, 0, 102});
    ASSERT_NE(layer, nullptr);
    // Two seconds, longer than the interval between writes, so a file written without a move would
    // have appeared by now.
    frames(120);
    EXPECT_FALSE(saved()) << "a game nobody touched is not written";

    layHome(layer, 1);
    int waited = 0;
    // Steps one frame at a time and stops on the frame where the file appears, so the counts below
    // start from that write. The limit of 61 is a second of frames plus one.
    while (!saved() && waited < 61) {
        frames(1);
        ++waited;
    }
    ASSERT_TRUE(saved()) << "written within a second of the move";
    EXPECT_EQ(boardInFile(), 1);

    layHome(layer, 1);
    // 55 frames after the last write the second has not passed, so the file still holds one piece;
    // ten more make 65 and the second piece is in.
    frames(55);
    EXPECT_EQ(boardInFile(), 1) << "the next write waits for the second to pass";
    frames(10);
    EXPECT_EQ(boardInFile(), 2);

    // Laid at most a few frames after the last write, so only the leaving itself can bring the
    // third piece into the file. The tray then holds 25 - 3 = 22.
    layHome(layer, 1);
    layer->pre_replaceScene();
    EXPECT_EQ(boardInFile(), 3) << "leaving before the clear writes at once";
    const ResumeLoad l = load();
    EXPECT_EQ(l.game.picture, 102);
    EXPECT_EQ(l.game.level, 1);
    EXPECT_EQ(l.game.tray.size(), 22u);
}

TEST_F(ResumeScene, TheClearAndARestartRemoveTheSaveAndChallengesLeaveItAlone) {
    GameLayer* layer = dealt({0, 0, 0, 0, 0, 102});
    ASSERT_NE(layer, nullptr);
    layHome(layer, 2);
    frames(61);
    ASSERT_TRUE(saved());
    layer->popup_visible(layer->pausePopup.get(), GameLayer::kPausePopup);
    press(layer->pausePopup.get(), GameLayer::kRestartButton);
    EXPECT_FALSE(saved()) << "a restart";

    // The restart removed the file, so a fresh save has to be made before the clear can be seen to
    // remove it.
    layHome(layer, 2);
    frames(61);
    ASSERT_TRUE(saved());
    clearPuzzle(layer);
    EXPECT_FALSE(saved()) << "the clear";
    // Two seconds of frames and then leaving cover both the timed write and the one made on the
    // way out.
    frames(120);
    layer->pre_replaceScene();
    EXPECT_FALSE(saved()) << "nothing is written after the clear";

    // A challenge neither writes its own game nor touches the single game's save.
    ASSERT_TRUE(writeResumeFile(path(), game()));
    const std::string before = readSave(kResumeFileName);
    layer = dealt({0, 0, 0, 0, 1, 102});
    ASSERT_NE(layer, nullptr);
    // From here the challenge goes through each moment at which a single game writes or removes
    // its file: moves with time passing, a restart, the background and the clear.
    layHome(layer, 2);
    frames(120);
    layer->popup_visible(layer->pausePopup.get(), GameLayer::kPausePopup);
    press(layer->pausePopup.get(), GameLayer::kRestartButton);
    layHome(layer, 2);
    GameLayer::resume_save_running();
    clearPuzzle(layer);
    EXPECT_EQ(readSave(kResumeFileName), before);
}

// Leaving by the back key is neither of the two answers: the popup closes, but the save stays byte
// for byte and can be offered again.
TEST_F(ResumeScene, TheBackKeyOnTheOfferLeavesWithTheSaveUntouched) {
    ASSERT_TRUE(writeResumeFile(path(), game()));
    const std::string before = readSave(kResumeFileName);
    GameLayer* layer = start(puzzle());
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(offerShown(layer));
    back();
    EXPECT_TRUE(layer->leaving);
    EXPECT_FALSE(layer->resumePopup->isVisible());
    EXPECT_EQ(readSave(kResumeFileName), before);
}

TEST_F(ResumeScene, GoingToTheBackgroundWritesAPuzzleInProgressWithAFlyingPieceAtHome) {
    GameLayer* layer = dealt({1, 0, 1, 0, 0, 102});
    ASSERT_NE(layer, nullptr);
    layHome(layer, 1);
    layer->gameTime = 77.25f;
    // A hint is under way, its piece still far from home and maybe turned, when the app leaves:
    // the save has the hint used and the piece where it lands.
    const int flying = layer->trayPieces.front()->tag() / 1000;
    // Turned on purpose, so that the rotation of 0 expected in the save shows the piece was stored
    // as it lands and not as it was in flight.
    layer->trayPieces.front()->setRotation(90);
    layer->hint_use();
    // Two frames start the hint without letting it finish, and they add the 2/60 of a second
    // expected on top of 77.25.
    frames(2);
    GameLayer::resume_save_running();
    const ResumeLoad l = load();
    ASSERT_EQ(l.state, ResumeLoad::State::Loaded);
    EXPECT_FLOAT_EQ(l.game.gameTime, 77.25f + 2.0f / 60);
    EXPECT_EQ(l.game.hintsUsed, 1);
    ASSERT_EQ(l.game.board.size(), 2u);
    // Entry 0 is the piece laid before the hint; the flying one comes after it.
    const ResumeBoardPiece& p = l.game.board[1];
    EXPECT_EQ(p.index, flying);
    EXPECT_EQ(p.x, pieceHome(1, 0, flying).x);
    EXPECT_EQ(p.y, pieceHome(1, 0, flying).y);
    EXPECT_EQ(p.rotation, 0);
}

}  // namespace

// The resume file: every level survives the round trip with pieces turned, in the tray and on the
// board; damaged, short, foreign and impossible files are refused with the reason; a write that
// dies half way leaves the previous game readable.

#include "engine/storage/AtomicFile.h"
#include "game/ResumeFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;

namespace {

// Pieces along one side, indexed by level: the squares give 9, 25, 100 and 225 pieces.
constexpr int kSides[4] = {3, 5, 10, 15};

// A game of the level with `inTray` pieces left in the tray (in a scrambled order, some turned)
// and the rest on the board, some at awkward half-point places, some turned.
ResumeGame makeGame(int level, int inTray, int hints, float seconds, float scroll = -130) {
    ResumeGame g;
    // Levels 0 to 2 get pictures 101 to 103, and level 3 gets 250. The matching test relies on
    // level 1 giving 102.
    g.picture = level == 3 ? 250 : 101 + level;
    g.level = level;
    g.shape = level % 3;
    g.spin = 1;
    g.grid = level % 2;
    g.hintsUsed = hints;
    g.gameTime = seconds;
    g.scrollX = scroll;
    const int n = kSides[level] * kSides[level];
    // The -90 here and the extra full turn below put rotations outside 0 to 360 into the games;
    // they have to come back as they are, not normalised.
    const float turns[5] = {0, 90, 180, 270, -90};
    for (int j = 0; j < n; ++j) {
        const int k = (j * 7 + 3) % n;  // every index once: 7 shares no factor with 9, 25, 100, 225
        // With level 2 and 60 in the tray, j = 60 is the first board piece: index (420 + 3) % 100
        // = 23, x = 30.5 + 135 = 165.5, y = 969.5 - 150 = 819.5, and a rotation of 180 + 360 =
        // 540. Steps of 2.25 and 2.5 are exact in a float, so the values can be compared for
        // equality.
        if (j < inTray)
            g.tray.push_back({k, turns[j % 5]});
        else
            g.board.push_back({k, 30.5f + static_cast<float>(j) * 2.25f, 969.5f - static_cast<float>(j) * 2.5f,
                               turns[(j + 2) % 5] + (j % 4 == 0 ? 360.0f : 0.0f)});
    }
    return g;
}

TEST(ResumeFileTest, EveryLevelComesBackAsItWasSaved) {
    struct Case {
        int level, inTray, hints;
        float seconds, scroll;
    } cases[] = {
        {0, 9, 0, 0.0f, 0},             // dealt, nothing moved
        {1, 13, 3, 61.25f, -260},       // half and half
        {2, 60, 7, 3599.9166f, -1170},  // 40 of 100 out of the tray
        {3, 0, 150, 6000.5f, 0},        // every piece on the board
    };
    for (const Case& c : cases) {
        const ResumeGame game = makeGame(c.level, c.inTray, c.hints, c.seconds, c.scroll);
        const std::vector<unsigned char> bytes = encodeResume(game);
        const ResumeDecode back = decodeResume(bytes.data(), bytes.size());
        // Must be an ASSERT: the next line dereferences the game, which is empty after a refusal.
        ASSERT_TRUE(back.game) << "level " << c.level << ": " << back.refusal;
        EXPECT_EQ(*back.game, game) << "level " << c.level;
    }
}

TEST(ResumeFileTest, DamagedForeignOrImpossibleBytesAreRefusedWithTheReason) {
    const std::vector<unsigned char> good = encodeResume(makeGame(2, 60, 7, 100));
    auto cut = [&](size_t n) { return std::vector<unsigned char>(good.begin(), good.begin() + n); };
    // Changes a byte after encoding, so the checksum is not brought up to date. A wrong first byte
    // or version must still be reported as such and not as a checksum mismatch.
    auto patched = [&](size_t at, unsigned char value) {
        std::vector<unsigned char> b = good;
        b[at] = value;
        return b;
    };
    // Changes the game before encoding, so the bytes are well formed and carry a fitting checksum.
    // Only the decoder's checks on the values themselves can refuse these.
    auto encoded = [](auto change) {
        ResumeGame g = makeGame(2, 60, 7, 100);
        change(g);
        return encodeResume(g);
    };
    std::vector<unsigned char> longer = good;
    longer.push_back(0);

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        // A part of the expected refusal text. It ties each case to its own check, so a file
        // refused for some other reason fails the test.
        const char* reason;
    } cases[] = {
        {"empty", {}, "too short"},
        {"cut in its header", cut(10), "too short"},
        {"cut in its pieces", cut(good.size() - 7), "bytes where its pieces need"},
        {"one byte longer", longer, "bytes where its pieces need"},
        {"one bit flipped", patched(good.size() / 2, good[good.size() / 2] ^ 0x10), "checksum"},
        {"not a saved game", patched(0, 'X'), "not a saved game"},
        {"another version", patched(4, 2), "version 2"},
        {"a picture that does not exist", encoded([](ResumeGame& g) { g.picture = 50; }), "picture 50"},
        {"level out of range", encoded([](ResumeGame& g) { g.level = 4; }), "level or options"},
        {"option out of range", encoded([](ResumeGame& g) { g.spin = 2; }), "level or options"},
        {"a piece twice", encoded([](ResumeGame& g) { g.board[0].index = g.tray[0].index; }), "twice"},
        {"a piece of another level", encoded([](ResumeGame& g) { g.board[0].index = 100; }), "piece 100"},
        {"a piece short", encoded([](ResumeGame& g) { g.board.pop_back(); }), "99 pieces, not 100"},
        {"a clock that is no number",
         encoded([](ResumeGame& g) { g.gameTime = std::numeric_limits<float>::quiet_NaN(); }), "clock"},
        {"a clock before the start", encoded([](ResumeGame& g) { g.gameTime = -1; }), "clock"},
        {"a piece at infinity", encoded([](ResumeGame& g) { g.board[3].x = std::numeric_limits<float>::infinity(); }),
         "position"},
    };
    for (const Case& c : cases) {
        const ResumeDecode d = decodeResume(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(d.game) << c.what;
        EXPECT_NE(d.refusal.find(c.reason), std::string::npos) << c.what << ": " << d.refusal;
    }
}

// Each case that must not match differs from the game in one value. The shape set is not passed at
// all, so it cannot prevent a match.
TEST(ResumeFileTest, OnlyTheSamePictureLevelAndOptionsMatch) {
    const ResumeGame g = makeGame(1, 13, 0, 5);  // picture 102, level 1, spin 1, grid 1
    struct Case {
        int picture, level, spin, grid;
        bool matches;
    } cases[] = {
        {102, 1, 1, 1, true},  {103, 1, 1, 1, false}, {102, 2, 1, 1, false},
        {102, 1, 0, 1, false}, {102, 1, 1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resumeMatches(g, c.picture, c.level, c.spin, c.grid), c.matches)
            << c.picture << " " << c.level << " " << c.spin << " " << c.grid;
}

TEST(ResumeFileTest, TheTrayOffsetStaysWithinTheContent) {
    struct Case {
        float scroll, content, expected;
    } cases[] = {
        {-500, 2580, -500}, {-5000, 2580, -1880}, {30, 2580, 0}, {-10, 650, 0}, {std::nanf(""), 2580, 0},
    };
    // The view is 700 wide, so content of 2580 can scroll to 700 - 2580 = -1880 at the furthest:
    // -5000 is held there and 30 goes back to 0. Content of 650 fits the view and stays at 0, and
    // so does an offset that is not a number.
    for (const Case& c : cases)
        EXPECT_EQ(resumeTrayScroll(c.scroll, c.content, 700), c.expected) << c.scroll << " in " << c.content;
}

class ResumeFileOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's files.
        m_dir = fs::temp_directory_path() / ("tilvanor-resume-file-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same id may have left; the first test expects the
        // file to be missing at the start.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_path = (m_dir / kResumeFileName).string();
    }
    void TearDown() override {
        // The fault is set through a static function and outlives the fixture. Resetting it here
        // also covers a test that an ASSERT ended early; otherwise later writes in the process
        // could fail.
        engine::AtomicFile::setFaultInjection(engine::AtomicFile::Fault::None);
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
    std::string m_path;
};

TEST_F(ResumeFileOnDiskTest, AWriteThatDiesHalfWayLeavesThePreviousGame) {
    EXPECT_EQ(readResumeFile(m_path).state, ResumeLoad::State::Missing);
    const ResumeGame first = makeGame(2, 60, 1, 42.5f);
    ASSERT_TRUE(writeResumeFile(m_path, first));
    for (auto fault : {engine::AtomicFile::Fault::DuringWrite, engine::AtomicFile::Fault::BeforeRename}) {
        engine::AtomicFile::setFaultInjection(fault);
        // The second game differs in tray, hints and clock, so a file that took over any of it
        // would no longer equal the first.
        EXPECT_FALSE(writeResumeFile(m_path, makeGame(2, 10, 2, 99)));
        const ResumeLoad load = readResumeFile(m_path);
        ASSERT_EQ(load.state, ResumeLoad::State::Loaded) << load.refusal;
        EXPECT_EQ(load.game, first);
    }
    // The second call finds no file: removing a save that is already gone must do no harm.
    removeResumeFile(m_path);
    removeResumeFile(m_path);
    EXPECT_EQ(readResumeFile(m_path).state, ResumeLoad::State::Missing);
}

TEST_F(ResumeFileOnDiskTest, AFileOfAnotherKindIsRefusedNotRead) {
    {
        // The braces around the stream close it, so all 70000 bytes are in the file before it is
        // read.
        std::ofstream out(m_path, std::ios::binary);
        out << std::string(70000, 'T');
    }
    const ResumeLoad load = readResumeFile(m_path);
    EXPECT_EQ(load.state, ResumeLoad::State::Refused);
    EXPECT_FALSE(load.refusal.empty());
}

}  // namespace

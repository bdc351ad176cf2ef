// The puzzle scene started through the runner (`--scene game ...`): before the deal the pieces
// at home draw the picture itself, after it every tray slot holds one tagged piece.

#include "BuildInfo.h"
#include "DriverProcess.h"
#include "engine/render/ImageDecoder.h"
#include "engine/storage/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

using testsupport::parseJson;
using testsupport::runDriver;
using testsupport::TempDir;

namespace {

// Returns an empty string when the file cannot be opened, so a missing stderr.txt makes a search
// in it fail instead of throwing.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels of the 660 x 660 board in the screenshot that differ from the picture by more than a
// rounding step in any channel.
int boardMismatches(const engine::Image& shot, const engine::Image& picture) {
    int wrong = 0;
    for (int y = 0; y < 660; ++y)
        for (int x = 0; x < 660; ++x) {
            // The board is centred on a 720 x 1280 screen, which puts its top left corner at (720
            // - 660) / 2 = 30 and (1280 - 660) / 2 = 310.
            const uint8_t* s = shot.pixel(30 + x, 310 + y);
            const uint8_t* p = picture.pixel(x, y);
            // Alpha is left out, and the break below counts a pixel once even if several channels
            // differ.
            for (int c = 0; c < 3; ++c)
                if (std::abs(s[c] - p[c]) > 2) {
                    ++wrong;
                    break;
                }
        }
    return wrong;
}

TEST(GameSceneEndToEnd, PiecesDrawThePictureAtHomeThenFillTheTrayAtEveryLevel) {
    // Needed by the test itself, which decodes the original picture further down to compare it
    // with the screenshot.
    engine::Files::instance().setSearchPaths({TILVANOR_ASSET_DIR});
    struct Case {
        int level, shape, picture, side;
    };
    const Case cases[] = {{0, 0, 101, 3}, {1, 2, 104, 5}, {2, 1, 150, 10}, {3, 2, 200, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TempDir dir("game" + std::to_string(c.level));
        const std::string options = "--scene game --level " + std::to_string(c.level) + " --shape " +
                                    std::to_string(c.shape) + " --picture " + std::to_string(c.picture);
        // Replies come in the order of the commands, so the tree before the deal is reply 0 and
        // the tree after it is reply 3. The wait of 2.5 s covers the half second before the drops
        // and the longest deal.
        const auto run =
            runDriver(dir.path(), options, {"tree", "shot before", "wait 2.5", "tree", "shot after", "quit"});
        ASSERT_EQ(run.status, 0) << readFile(dir.path() / "stderr.txt");
        ASSERT_EQ(run.replies.size(), 6u);
        const int n = c.side * c.side;

        const Json::Value before = parseJson(run.replies[0]);
        EXPECT_EQ(before["scene"].asString(), "GameLayer");
        int atHome = 0;
        for (const auto& node : before["nodes"])
            atHome += node["parent"].asInt() == 0 && node["type"].asString() == "Sprite" && node["z"].asInt() == 10 &&
                      node["src"].asString().empty();
        // Before the drops every piece rests at z 10; a drop already made would raise its piece
        // and lower this count.
        EXPECT_EQ(atHome, n);

        const Json::Value after = parseJson(run.replies[3]);
        std::set<int> slots, indexes;
        for (const auto& node : after["nodes"]) {
            const int tag = node["tag"].asInt();
            // Pieces are drawn from textures made in memory (no source file); the whole picture,
            // which may share a piece's tag, is drawn from its file.
            if (node["parent"].asInt() != 0 || node["type"].asString() != "Sprite" || tag < 0 ||
                !node["src"].asString().empty())
                continue;
            const int slot = tag % 1000;
            EXPECT_FLOAT_EQ(node["x"].asFloat(), 75 + 130.0f * slot) << tag;
            EXPECT_FLOAT_EQ(node["y"].asFloat(), 150) << tag;
            EXPECT_FLOAT_EQ(node["rot"].asFloat(), 0) << tag;
            slots.insert(slot);
            indexes.insert(tag / 1000);
        }
        // Each tag adds one slot and one piece index. Both sets reaching n shows that no slot is
        // doubly filled and no piece is missing.
        EXPECT_EQ(slots.size(), static_cast<size_t>(n));
        EXPECT_EQ(indexes.size(), static_cast<size_t>(n));
        EXPECT_EQ(*slots.rbegin(), n - 1);

        const auto shot = engine::ImageDecoder::decodeFile((dir.path() / "shots" / "before.png").string());
        const auto picture = engine::ImageDecoder::decodeFile("picture/" + std::to_string(c.picture) + ".webp");
        // Both images are dereferenced below, so a failed decode has to end the test here.
        ASSERT_TRUE(shot && picture);
        ASSERT_EQ(shot->width, 720);
        // Cutting and reassembling must leave no seam or shift: not one of the 435,600 pixels may
        // be off by more than 2.
        EXPECT_EQ(boardMismatches(*shot, *picture), 0);
        const auto dealt = engine::ImageDecoder::decodeFile((dir.path() / "shots" / "after.png").string());
        ASSERT_TRUE(dealt);
        // With the pieces gone to the tray, more than half of the board, 217,800 pixels, must no
        // longer match the picture.
        EXPECT_GT(boardMismatches(*dealt, *picture), 660 * 660 / 2);
    }
}

TEST(GameSceneEndToEnd, ChoiceOutOfRangeIsRefusedByName) {
    struct Case {
        const char* options;
        const char* mentions;
    };
    // Level 3 and shape 2 are the highest used above, so 4 and 3 are the first values past them.
    // Each case has a single bad option, so the message can be tied to it.
    const Case cases[] = {{"--level 4", "--level"},
                          {"--shape 3", "--shape"},
                          {"--spin 2", "--spin"},
                          {"--play-type 3", "--play-type"},
                          {"--picture 0", "--picture"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        TempDir dir("gamebad");
        const auto run = runDriver(dir.path(), std::string("--scene game ") + c.options, {"quit"});
        EXPECT_NE(run.status, 0);
        // Failing is not enough: the error text has to name the option, so that the user knows
        // which one to correct.
        EXPECT_NE(readFile(dir.path() / "stderr.txt").find(c.mentions), std::string::npos);
    }
}

}  // namespace

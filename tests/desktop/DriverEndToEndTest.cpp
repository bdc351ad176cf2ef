// Drives the real runner through `tilvanor --headless --script -` and checks its replies.

#include "DriverProcess.h"
#include "engine/render/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::findNode;
using testsupport::parseJson;
using testsupport::runDriver;
using testsupport::TempDir;

namespace {
// The fixed --now gives the runs the same starting clock.
const std::string kShowcase = "--scene showcase --now 2026-12-23T10:00:00";
}

// Replies come back in command order, so replies[0] and replies[3] are the two trees around the
// tap, and replies[4] belongs to the shot.
TEST(DriverEndToEnd, TapRunsTheMenuCallbackAndTreeShowsIt) {
    TempDir dir("tap");
    const auto run =
        runDriver(dir.path(), kShowcase, {"tree", "tap 360 420", "frames 2", "tree", "shot after_tap", "quit"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.replies.size(), 6u);

    const Json::Value before = parseJson(run.replies[0]);
    EXPECT_EQ(before["scene"].asString(), "ShowcaseLayer");
    const Json::Value* counter = findNode(before, "Label", 50);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ((*counter)["text"].asString(), "Taps: 0");

    EXPECT_EQ(run.replies[1], "ok");
    const Json::Value after = parseJson(run.replies[3]);
    // The pointer leads into the parsed tree, so the label has to be looked up again in the second
    // one.
    counter = findNode(after, "Label", 50);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ((*counter)["text"].asString(), "Taps: 1");
    // The tap and the two frames between the trees must have moved the scene's time on.
    EXPECT_GT(after["t"].asDouble(), before["t"].asDouble());
    EXPECT_EQ(run.replies[4], "ok");

    // The shot's name becomes a .png file in the shots directory. Decoding it shows that a
    // complete image was written, at the full 720 by 1280 size.
    const auto image = engine::ImageDecoder::decodeFile((dir.path() / "shots" / "after_tap.png").string());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 720);
    EXPECT_EQ(image->height, 1280);
}

TEST(DriverEndToEndTree, NodesCarryTheDocumentedFieldsInPaintOrder) {
    TempDir dir("tree");
    const auto run = runDriver(dir.path(), kShowcase, {"tree"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.replies.size(), 1u);
    const Json::Value tree = parseJson(run.replies[0]);
    ASSERT_TRUE(tree["nodes"].isArray());
    ASSERT_GT(tree["nodes"].size(), 5u);
    const char* fields[] = {"id", "parent", "type", "tag", "src", "text",    "x", "y",       "wx",    "wy",
                            "w",  "h",      "sx",   "sy",  "rot", "opacity", "z", "visible", "shown", "enabled"};
    int expectedId = 0;
    for (const auto& n : tree["nodes"]) {
        for (const char* f : fields) EXPECT_TRUE(n.isMember(f)) << f;
        // Ids are the positions in the list: 0, 1, 2 and so on without gaps.
        EXPECT_EQ(n["id"].asInt(), expectedId++);
        // For the first node, whose id is 0, this also requires a negative parent.
        EXPECT_LT(n["parent"].asInt(), n["id"].asInt());  // parents come first
    }
    // The tap button: a menu item inside the menu, centred where the layer put it.
    const Json::Value* item = findNode(tree, "MenuItem", 1);
    ASSERT_NE(item, nullptr);
    // This is the point the other tests tap, so a moved button fails here with a clearer message
    // than a tap that misses.
    EXPECT_DOUBLE_EQ((*item)["wx"].asDouble(), 360);
    EXPECT_DOUBLE_EQ((*item)["wy"].asDouble(), 420);
    EXPECT_TRUE((*item)["enabled"].asBool());
    const Json::Value* menu = findNode(tree, "Menu", 40);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ((*item)["parent"].asInt(), (*menu)["id"].asInt());
}

TEST(DriverEndToEndErrors, EveryCommandGetsOneReplyAndBadOnesSayWhy) {
    TempDir dir("errors");
    // Eleven lines go in and nine replies come out, because the comment and the blank line are
    // skipped without a reply. The first expected prefix therefore belongs to "move 1 2". The
    // later down, move and up show that the earlier errors left the pointer usable.
    const auto run = runDriver(dir.path(), kShowcase,
                               {"# a comment", "", "move 1 2", "up 1 2", "wait x", "bogus", "shot ../escape",
                                "down 10 10", "move 20 20", "up 20 20", "wait 0.1"});
    ASSERT_EQ(run.status, 0);  // from standard input errors do not end the run
    const std::vector<std::string> expectPrefix = {"error: move without down",
                                                   "error: up without down",
                                                   "error: wait",
                                                   "error: unknown command",
                                                   "error: shot",
                                                   "ok",
                                                   "ok",
                                                   "ok",
                                                   "ok"};
    ASSERT_EQ(run.replies.size(), expectPrefix.size());
    // rfind() with position 0 can match only at the start, so this compares prefixes and leaves
    // the rest of each error message free.
    for (size_t i = 0; i < expectPrefix.size(); ++i)
        EXPECT_EQ(run.replies[i].rfind(expectPrefix[i], 0), 0u) << i << ": " << run.replies[i];
    // Shots are written below the shots directory, so "../escape" would have landed here, one
    // level up.
    EXPECT_FALSE(fs::exists(dir.path() / "escape.png"));
}

TEST(DriverEndToEndErrors, AScriptFileStopsAtItsFirstErrorWithStatusOne) {
    TempDir dir("file");
    { std::ofstream(dir.path() / "script.txt") << "frames 1\nup 3 3\nshot never\n"; }
    // The runner is started through the shell here because the script comes from a file, not from
    // standard input.
    const std::string cmd = std::string(TILVANOR_BIN) + " --headless --scene showcase --write-dir " +
                            (dir.path() / "data").string() + " --screenshots " + (dir.path() / "shots").string() +
                            " --script " + (dir.path() / "script.txt").string() + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // system() returns a wait status. The exit code in it has a meaning only if the process ended
    // by itself, so that is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // "up 3 3" fails because no down came before it, and the shot on the following line must not
    // run.
    EXPECT_FALSE(fs::exists(dir.path() / "shots" / "never.png"));
}

TEST(DriverEndToEndFrameStats, EachCallCountsTheFramesSinceThePreviousOne) {
    TempDir dir("frame_stats");
    // The first call also sees the frame the runner draws before any command.
    const auto run =
        runDriver(dir.path(), kShowcase, {"frames-stats", "frames 5", "tap 360 420", "frames-stats", "frames-stats"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.replies.size(), 5u);
    const Json::Value start = parseJson(run.replies[0]);
    EXPECT_EQ(start["frames"].asInt(), 1);
    const Json::Value played = parseJson(run.replies[3]);
    EXPECT_EQ(played["frames"].asInt(), 6);  // five, and the one inside the tap
    EXPECT_GT(played["longest_ms"].asDouble(), 0.0);
    EXPECT_EQ(played["scene"].asString(), "ShowcaseLayer");
    // The call just before took the counts and no frame was drawn since, so the count, the longest
    // time and the scene name are all empty.
    const Json::Value none = parseJson(run.replies[4]);
    EXPECT_EQ(none["frames"].asInt(), 0);
    EXPECT_EQ(none["longest_ms"].asDouble(), 0.0);
    EXPECT_EQ(none["scene"].asString(), "");
}

// The terms screen's paragraphs are rendered on the text queue. A shot shows them as a frame drawn
// on the engine thread would, also in a run that draws only for shots (the shot then asks for the
// text itself); and what the run stored is on disk when the process has ended.
TEST(DriverEndToEndExit, ShotsWaitForQueuedTextAndTheStoredAnswerIsOnDiskAfterQuit) {
    // No scene is named, so the run begins at the terms screen.
    const std::string options = "--now 2026-03-05T10:00:00 --lang ko_KR --country KR";
    const std::vector<std::string> commands = {"frames 1", "shot terms", "tap 360 690", "tap 360 50", "quit"};
    std::vector<engine::Image> shots;
    for (const bool drawOnlyShots : {false, true}) {
        TempDir dir(drawOnlyShots ? "exit_shots_only" : "exit_drawn");
        // The child process inherits this variable. It is removed right after the run and before
        // the assertions, so a failure cannot leave it set for later tests.
        if (drawOnlyShots) setenv("TILVANOR_HEADLESS_DRAW", "shots", 1);
        const auto run = runDriver(dir.path(), options, commands);
        unsetenv("TILVANOR_HEADLESS_DRAW");
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.replies, std::vector<std::string>(commands.size(), "ok"));

        // runDriver() has returned, so the process is over and what is read here is what it left
        // on disk.
        std::ifstream info(dir.path() / "data" / "tvnInfo.dat", std::ios::binary);
        char agreed = 0;
        ASSERT_TRUE(info.get(agreed));
        EXPECT_EQ(agreed, 1);  // both terms accepted, written before the process ended

        auto shot = engine::ImageDecoder::decodeFile((dir.path() / "shots" / "terms.png").string());
        ASSERT_TRUE(shot.has_value());
        shots.push_back(std::move(*shot));
    }
    // Black text on the first window's white: the paragraphs are there.
    int ink = 0;
    // The area is 680 by 440 pixels, 299,200 in all. A pixel counts as ink when its first channel
    // is below 80, so a blank white page gives 0.
    for (int y = 60; y < 500; ++y)
        for (int x = 20; x < 700; ++x) ink += shots[0].pixel(x, y)[0] < 80;
    EXPECT_GT(ink, 2000);
    // Compared byte for byte: drawing only for shots must not change a single pixel.
    EXPECT_TRUE(shots[0].rgba == shots[1].rgba);
}

// Drives the real runner through `tilvanor --headless --script -` and checks its replies.

#include "engine/render/ImageDecoder.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct DriverRun {
    std::vector<std::string> replies;
    int status = -1;
};

// Feeds the commands to the runner's standard input and collects its reply lines.
DriverRun runDriver(const std::vector<std::string>& commands, const fs::path& dir) {
    fs::create_directories(dir);
    const fs::path script = dir / "commands.txt";
    {
        std::ofstream out(script);
        for (const auto& c : commands) out << c << "\n";
    }
    const std::string cmd = std::string(TILVANOR_BIN) + " --headless --scene showcase --now 2026-12-23T10:00:00 --write-dir " +
                            (dir / "data").string() + " --screenshots " + (dir / "shots").string() +
                            " --script - < " + script.string() + " 2>" + (dir / "stderr.txt").string();
    DriverRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[1 << 16];
    std::string all;
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
    run.status = pclose(p);
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) run.replies.push_back(line);
    return run;
}

Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errs;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(b, in, &v, &errs)) << errs << " in " << text.substr(0, 200);
    return v;
}

const Json::Value* findNode(const Json::Value& tree, const std::string& type, int tag) {
    for (const auto& n : tree["nodes"])
        if (n["type"].asString() == type && n["tag"].asInt() == tag) return &n;
    return nullptr;
}

fs::path testDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tilvanor_e2e_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    return d;
}

}  // namespace

TEST(DriverEndToEnd, TapRunsTheMenuCallbackAndTreeShowsIt) {
    const fs::path dir = testDir("tap");
    const DriverRun run = runDriver({"tree", "tap 360 420", "frames 2", "tree", "shot after_tap", "quit"}, dir);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.replies.size(), 6u);

    const Json::Value before = parse(run.replies[0]);
    EXPECT_EQ(before["scene"].asString(), "ShowcaseLayer");
    const Json::Value* counter = findNode(before, "Label", 50);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ((*counter)["text"].asString(), "Taps: 0");

    EXPECT_EQ(run.replies[1], "ok");
    const Json::Value after = parse(run.replies[3]);
    counter = findNode(after, "Label", 50);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ((*counter)["text"].asString(), "Taps: 1");
    EXPECT_GT(after["t"].asDouble(), before["t"].asDouble());
    EXPECT_EQ(run.replies[4], "ok");

    const auto image = engine::ImageDecoder::decodeFile((dir / "shots" / "after_tap.png").string());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 720);
    EXPECT_EQ(image->height, 1280);
}

TEST(DriverEndToEndTree, NodesCarryTheDocumentedFieldsInPaintOrder) {
    const fs::path dir = testDir("tree");
    const DriverRun run = runDriver({"tree"}, dir);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.replies.size(), 1u);
    const Json::Value tree = parse(run.replies[0]);
    ASSERT_TRUE(tree["nodes"].isArray());
    ASSERT_GT(tree["nodes"].size(), 5u);
    const char* fields[] = {"id", "parent", "type", "tag", "src", "text", "x", "y", "wx", "wy", "w",
                            "h", "sx", "sy", "rot", "opacity", "z", "visible", "shown", "enabled"};
    int expectedId = 0;
    for (const auto& n : tree["nodes"]) {
        for (const char* f : fields) EXPECT_TRUE(n.isMember(f)) << f;
        EXPECT_EQ(n["id"].asInt(), expectedId++);
        EXPECT_LT(n["parent"].asInt(), n["id"].asInt());  // parents come first
    }
    // The tap button: a menu item inside the menu, centred where the layer put it.
    const Json::Value* item = findNode(tree, "MenuItem", 1);
    ASSERT_NE(item, nullptr);
    EXPECT_DOUBLE_EQ((*item)["wx"].asDouble(), 360);
    EXPECT_DOUBLE_EQ((*item)["wy"].asDouble(), 420);
    EXPECT_TRUE((*item)["enabled"].asBool());
    const Json::Value* menu = findNode(tree, "Menu", 40);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ((*item)["parent"].asInt(), (*menu)["id"].asInt());
}

TEST(DriverEndToEndErrors, EveryCommandGetsOneReplyAndBadOnesSayWhy) {
    const fs::path dir = testDir("errors");
    const DriverRun run = runDriver({"# a comment", "", "move 1 2", "up 1 2", "wait x", "bogus", "shot ../escape",
                               "down 10 10", "move 20 20", "up 20 20", "wait 0.1"},
                              dir);
    ASSERT_EQ(run.status, 0);  // from standard input errors do not end the run
    const std::vector<std::string> expectPrefix = {"error: move without down", "error: up without down",
                                                   "error: wait", "error: unknown command", "error: shot", "ok", "ok", "ok", "ok"};
    ASSERT_EQ(run.replies.size(), expectPrefix.size());
    for (size_t i = 0; i < expectPrefix.size(); ++i)
        EXPECT_EQ(run.replies[i].rfind(expectPrefix[i], 0), 0u) << i << ": " << run.replies[i];
    EXPECT_FALSE(fs::exists(dir / "escape.png"));
}

TEST(DriverEndToEndErrors, AScriptFileStopsAtItsFirstErrorWithStatusOne) {
    const fs::path dir = testDir("file");
    fs::create_directories(dir);
    {
        std::ofstream(dir / "script.txt") << "frames 1\nup 3 3\nshot never\n";
    }
    const std::string cmd = std::string(TILVANOR_BIN) + " --headless --scene showcase --write-dir " +
                            (dir / "data").string() + " --screenshots " + (dir / "shots").string() + " --script " +
                            (dir / "script.txt").string() + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(fs::exists(dir / "shots" / "never.png"));
}

// Every scene change of the game walked through the runner's headless driver, each one's
// longest frame read from `frames-stats` (the frame loop's own timing of its engine-thread work,
// the software renderer's drawing included). The run ends with one line a change: its longest
// frame as a fraction of the 16.7 ms budget of a 60 fps frame, and as a ratio to the floor of an
// idle frame measured in the same runs (medians over the repetitions).
//
// Scenes that are still stand-ins (title, selection) are measured as they are: the title's Play
// starts a 9-piece game without a prefetch, and a game at each level is started the way the
// selection scene will start it, with its images prefetched (`--scene game`).

#include "DriverProcess.h"
#include "DriverSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using testsupport::parseJson;
using testsupport::TempDir;

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
const char* const kNow = "--now 2026-03-05T10:00:00 ";
const char* const kPauseButton = "tap 648.5 1100";
const char* const kHintButton = "tap 534 1100";

struct Measured {
    double ms = 0;
    std::string scene;
};

// Longest frames by change, every repetition's, in walk order.
std::vector<std::string> g_order;
std::map<std::string, std::vector<Measured>> g_runs;

void record(const std::string& change, DriverSession& session) {
    const Json::Value stats = parseJson(session.send("frames-stats"));
    if (!g_runs.count(change)) g_order.push_back(change);
    g_runs[change].push_back({stats["longest_ms"].asDouble(), stats["scene"].asString()});
}

// A player who has seen the tutorial, with hints to spend.
void writeSaves(const std::filesystem::path& data) {
    std::filesystem::create_directories(data);
    const int32_t pair[2] = {100, 300};
    std::ofstream(data / "tvnruby.dat", std::ios::binary).write(reinterpret_cast<const char*>(pair), sizeof pair);
    const char info[20] = {1, 1, 0, 0, 4};
    std::ofstream(data / "tvnInfo.dat", std::ios::binary).write(info, sizeof info);
}

// Taps the shown button with the tag in the popup drawn from `popupSrc`; false when there is none.
bool press(DriverSession& session, const std::string& popupSrc, int tag) {
    const Json::Value tree = parseJson(session.send("tree"));
    int popup = -1;
    for (const auto& n : tree["nodes"])
        if (n["src"].asString() == popupSrc && n["parent"].asInt() == 0) popup = n["id"].asInt();
    for (const auto& menu : tree["nodes"]) {
        if (popup < 0 || menu["type"].asString() != "Menu" || menu["parent"].asInt() != popup) continue;
        for (const auto& item : tree["nodes"])
            if (item["parent"].asInt() == menu["id"].asInt() && item["tag"].asInt() == tag && item["shown"].asBool()) {
                char tap[64];
                std::snprintf(tap, sizeof tap, "tap %.1f %.1f", item["wx"].asDouble(), item["wy"].asDouble());
                return session.send(tap) == "ok";
            }
    }
    std::fprintf(stderr, "scene_change_bench: no shown button %d in %s\n", tag, popupSrc.c_str());
    return false;
}

// Launch, logo, title, its stand-in Play into a 9-piece game, the game's popups, back to the title.
void walkLaunch(const std::filesystem::path& dir) {
    writeSaves(dir / "data");
    DriverSession s(dir, kNow);
    record("launch -> logo (first frame)", s);
    s.send("wait 0.8");
    record("idle frame (logo) [floor]", s);
    s.send("wait 0.5");
    record("logo -> title", s);
    s.send("wait 0.5");
    s.send("frames-stats");
    s.send("tap 360 540");
    s.send("wait 0.3");
    record("title -> game, 9 pieces (stand-in Play, no prefetch)", s);
    s.send("wait 3");
    record("deal, 9 pieces", s);
    s.send(kPauseButton);
    s.send("frames 2");
    record("pause popup opens", s);
    press(s, "popup/setupbg2.webp", 14);
    s.send("frames 2");
    record("leave popup opens", s);
    press(s, "popupbg_4.webp", 0);
    s.send("wait 0.5");
    record("game -> title", s);
    s.finish();
}

// A game started as the selection scene starts it, its deal, and for 9 pieces the hints, the
// clear with its result popup, retry into the selection and the selection back to the title.
void walkGame(const std::filesystem::path& dir, int level, int spin, int picture) {
    writeSaves(dir / "data");
    const int pieces = (level == 0 ? 3 : level == 1 ? 5 : level == 2 ? 10 : 15);
    const std::string name = std::to_string(pieces * pieces) + " pieces" + (spin ? " with turns" : "");
    DriverSession s(dir, std::string(kNow) + "--scene game --level " + std::to_string(level) + " --spin " +
                             std::to_string(spin) + " --picture " + std::to_string(picture));
    record("selection -> game, " + name + " (prefetched)", s);
    s.send("wait 3");
    record("deal, " + name, s);
    if (level == 0) {
        s.send(kHintButton);
        s.send("frames 2");
        record("hint flies a piece", s);
        for (int i = 0; i < 9; ++i) {
            s.send(kHintButton);
            s.send("wait 1.2");
        }
        s.send("wait 1.5");
        record("clear and result popup", s);
        press(s, "popupbg_1.webp", 15);
        s.send("wait 0.5");
        record("result -> selection (retry)", s);
        s.send("tap 360 540");
        s.send("wait 0.3");
        record("selection -> title", s);
    }
    s.finish();
}

void BM_SceneChangeWalk(benchmark::State& state) {
    for (auto _ : state) {
        TempDir launch("bench-walk-launch");
        walkLaunch(launch.path());
        const int pictures[4] = {101, 140, 170, 200};
        for (int level = 0; level < 4; ++level) {
            TempDir game("bench-walk-game");
            walkGame(game.path(), level, 0, pictures[level]);
        }
        TempDir turned("bench-walk-turned");
        walkGame(turned.path(), 3, 1, 150);
    }
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

BENCHMARK(BM_SceneChangeWalk)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::vector<double> idle;
    for (const Measured& m : g_runs["idle frame (logo) [floor]"]) idle.push_back(m.ms);
    const double floor = median(idle);
    std::printf("%-58s %9s %8s %8s  %s\n", "change", "longest", "/16.7ms", "/floor", "scene of that frame");
    for (const std::string& change : g_order) {
        std::vector<double> ms;
        for (const Measured& m : g_runs[change]) ms.push_back(m.ms);
        const double m = median(ms);
        std::printf("%-58s %6.2f ms %8.2f %8.1f  %s\n", change.c_str(), m, m / kBudgetMs, floor > 0 ? m / floor : 0.0,
                    g_runs[change].back().scene.c_str());
    }
    benchmark::Shutdown();
    return 0;
}

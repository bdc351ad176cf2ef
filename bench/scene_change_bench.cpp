// Every scene change of the game walked through the runner's headless driver, each one's
// longest frame read from `frames-stats` (the frame loop's own timing of its engine-thread work,
// the software renderer's drawing included). The run ends with one line a change: its longest
// frame as a fraction of the 16.7 ms budget of a 60 fps frame, and as a ratio to the floor of an
// idle frame measured in the same runs (medians over the repetitions).
//
// The walk is the player's: launch, logo, title (the first start's calendar closed with the back
// key), Play into the selection, popup 1 and a game at each level, the game's popups, its clear
// with the result popup, retry into the selection, the game left for the title, and the title's
// challenge of 225 turned pieces.

#include "ChangeTable.h"
#include "DriverProcess.h"
#include "DriverSession.h"
#include "DriverWalk.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using testsupport::parseJson;
using testsupport::TempDir;

namespace {

const char* const kNow = "--now 2026-03-05T10:00:00 ";
const char* const kPauseButton = "tap 648.5 1100";
const char* const kHintButton = "tap 534 1100";

benchsupport::ChangeTable g_table;

void record(const std::string& change, DriverSession& session) {
    g_table.record(change, session);
}

// A player who has seen the tutorial, with hints to spend.
void writeSaves(const std::filesystem::path& data) {
    testsupport::writePlayerSaves(data, 100, 300);
}

// Taps the shown button with the tag in the popup drawn from `popupSrc`; false when there is none.
bool press(DriverSession& session, const std::string& popupSrc, int tag) {
    return testsupport::pressPopupButton(session, popupSrc, tag, "scene_change_bench");
}

const char* const kPieceNames[4] = {"9 pieces", "25 pieces", "100 pieces", "225 pieces"};

// Tags of the buttons pressed on the way.
constexpr int kCloseButton = 1, kRotationButton = 19, kStartButton = testsupport::kStartButtonTag;
constexpr int kQuitButton = 14, kRetryButton = 15, kContinueButton = 16, kYesButton = 0;

// From the open selection: popup 1 on the first row's level (with turns when `spin`), its start,
// and the game's deal.
void startFromSelection(DriverSession& s, int level, bool spin, const std::string& popupName) {
    const std::string name = std::string(kPieceNames[level]) + (spin ? " with turns" : "");
    g_table.recordAfterTwoFrames(s, testsupport::kFirstRowLevelTap[level], popupName + ", " + name);
    if (spin) {
        press(s, "popupbg_1.webp", kRotationButton);
        s.send("frames 1");
        s.send("frames-stats");
    }
    press(s, "popupbg_1.webp", kStartButton);
    s.send("wait 0.5");
    record("popup 1 -> game, " + name, s);
    s.send("wait 3");
    record("deal, " + name, s);
}

// Launch, logo, title, the selection, a 9-piece game with its popups, hints and clear, retry into
// the selection, a 25-piece game left for the title, and the title's challenge.
void walkLaunch(const std::filesystem::path& dir) {
    writeSaves(dir / "data");
    DriverSession s(dir, kNow);
    record("launch -> logo (first frame)", s);
    s.send("wait 0.8");
    record("idle frame (logo) [floor]", s);
    s.send("wait 0.5");
    record("logo -> title", s);
    s.send("wait 1");
    s.send("back");  // the day's calendar
    s.send("wait 0.5");
    s.send("frames-stats");
    s.send("tap 360 640");
    s.send("wait 1.5");
    record("title -> selection", s);

    startFromSelection(s, 0, false, "selection -> popup 1");
    g_table.recordAfterTwoFrames(s, kHintButton, "hint flies a piece");
    s.send("wait 1.2");
    g_table.recordAfterTwoFrames(s, kPauseButton, "pause popup opens");
    press(s, "popup/setupbg2.webp", kContinueButton);
    s.send("wait 0.5");
    s.send("frames-stats");
    for (int i = 0; i < 9; ++i) {
        s.send(kHintButton);
        s.send("wait 1.2");
    }
    s.send("wait 1.5");
    record("clear and result popup", s);
    press(s, "popupbg_1.webp", kRetryButton);
    s.send("wait 1.5");
    record("result -> selection (retry)", s);

    // The retry reopens popup 1 on the played picture; it is closed for the next level.
    press(s, "popupbg_1.webp", kCloseButton);
    s.send("wait 0.3");
    s.send("frames-stats");
    startFromSelection(s, 1, false, "selection -> popup 1 (after a game)");
    s.send(kPauseButton);
    s.send("frames 2");
    s.send("frames-stats");
    press(s, "popup/setupbg2.webp", kQuitButton);
    s.send("frames 2");
    record("leave popup opens", s);
    press(s, "popupbg_4.webp", kYesButton);
    s.send("wait 0.5");
    record("game -> title", s);

    g_table.recordAfterTwoFrames(s, "tap 360 520", "title -> challenge popup");
    press(s, "popupbg_2.webp", kStartButton);
    s.send("wait 0.5");
    record("challenge popup -> game, 225 turned pieces", s);
    s.send("wait 3");
    record("deal, 225 turned pieces (challenge)", s);
    s.finish();
}

// Launched, through the title into the selection, then a game at the level from popup 1.
void walkLevel(const std::filesystem::path& dir, int level, bool spin) {
    writeSaves(dir / "data");
    DriverSession s(dir, kNow);
    testsupport::walkIntoSelection(s);
    s.send("frames-stats");
    startFromSelection(s, level, spin, "selection -> popup 1");
    s.finish();
}

void BM_SceneChangeWalk(benchmark::State& state) {
    for (auto _ : state) {
        TempDir launch("bench-walk-launch");
        walkLaunch(launch.path());
        for (const auto& [level, spin] : {std::pair{2, false}, std::pair{3, false}, std::pair{3, true}}) {
            TempDir game("bench-walk-game");
            walkLevel(game.path(), level, spin);
        }
    }
}

}  // namespace

BENCHMARK(BM_SceneChangeWalk)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_table.print("idle frame (logo) [floor]", 58, false);
    benchmark::Shutdown();
    return 0;
}

// What the saves cost the engine thread, now that the background writer puts them on the disk:
// the saves of a single game's clear (rubies, bonus table, star table, the resume file removed)
// and the load step of a first start on an empty directory (six files created). Each is timed
// twice in the same run: as the engine thread sees it (the calls only, the writer's flush outside
// the timing) and written in place (the calls and the flush that puts every file on the disk, as
// every save was written before the writer). The run ends with the ratios queued / in place and
// each against the floor of an empty frame (of the medians with --benchmark_repetitions).

#include "BuildInfo.h"
#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "game/ResumeFile.h"

#include "BenchRatios.h"
#include "DealtGame.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void step() {
    engine::Clock::instance().advance(kFrame);
    engine::SceneManager::instance().stepFrame(kFrame);
}

std::filesystem::path benchDir() {
    return std::filesystem::temp_directory_path() / ("tilvanor-save-bench-" + std::to_string(::getpid()));
}

enum class Timed { Calls, CallsAndDisk };

// Times `work`, and the writer's flush after it when the disk is counted too.
template <typename Work>
void timeSaves(benchmark::State& state, Timed timed, Work work) {
    engine::FileWriter& writer = engine::FileWriter::instance();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        if (timed == Timed::CallsAndDisk) writer.flush();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        writer.flush();
        state.SetIterationTime(spent.count());
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    benchsupport::emptyFrames(state, step);
}

void clearSaves(benchmark::State& state, Timed timed) {
    const std::filesystem::path dir = benchDir();
    std::filesystem::create_directories(dir);
    engine::Files::instance().setWritablePath(dir.string());
    resetGameGlobals();
    loadSaveFiles();
    const std::string resume = (dir / kResumeFileName).string();
    int clears = 0;
    timeSaves(state, timed, [&] {
        // The clear of a single game that earned rubies and a star: the game is no longer resumed.
        ++clears;
        ex_nRuby += 1;
        ex_cGameRubyInfo[clears % kStarInfoSize] = 1;
        ex_cStarInfo[clears % kStarInfoSize] = 1;
        removeResumeFile(resume);
        rubyhintWrite();
        gamerubyinfoWrite();
        starinfoWrite();
    });
    engine::FileWriter::instance().flush();
    std::filesystem::remove_all(dir);
}

void BM_ClearSavesQueued(benchmark::State& state) {
    clearSaves(state, Timed::Calls);
}
void BM_ClearSavesInPlace(benchmark::State& state) {
    clearSaves(state, Timed::CallsAndDisk);
}

void firstStart(benchmark::State& state, Timed timed) {
    const std::filesystem::path base = benchDir();
    int start = 0;
    timeSaves(state, timed, [&] {
        const std::filesystem::path dir = base / std::to_string(start++);
        std::filesystem::create_directories(dir);
        engine::Files::instance().setWritablePath(dir.string());
        resetGameGlobals();
        loadSaveFiles();
    });
    engine::FileWriter::instance().flush();
    std::filesystem::remove_all(base);
}

void BM_FirstStartLoadQueued(benchmark::State& state) {
    firstStart(state, Timed::Calls);
}
void BM_FirstStartLoadInPlace(benchmark::State& state) {
    firstStart(state, Timed::CallsAndDisk);
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearSavesQueued)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearSavesInPlace)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstStartLoadQueued)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstStartLoadInPlace)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    reporter.run();
    // Google Benchmark names a benchmark timed by hand NAME/manual_time.
    const char* const clearQueued = "BM_ClearSavesQueued/manual_time";
    const char* const clearInPlace = "BM_ClearSavesInPlace/manual_time";
    const char* const startQueued = "BM_FirstStartLoadQueued/manual_time";
    const char* const startInPlace = "BM_FirstStartLoadInPlace/manual_time";
    for (const auto& [queued, inPlace] : {std::pair{clearQueued, clearInPlace}, std::pair{startQueued, startInPlace}})
        if (const std::optional<double> r = reporter.ratio(queued, inPlace))
            std::printf("%s / %s = %.3f\n", queued, inPlace, *r);
    reporter.printRatios({clearQueued, clearInPlace, startQueued, startInPlace}, "BM_EmptyFrame", "empty frame");
    benchmark::Shutdown();
    return 0;
}

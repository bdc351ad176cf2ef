// A frame of a dealt 25-piece puzzle, drawn in the headless renderer, with and without a host
// thread calling the entry points meanwhile, a hundred calls every millisecond (a million in ten
// seconds of play: messages, rewards of nothing, the invitation flag, the match picture), every
// call handed to the engine thread and taken in by the frame. The floor is the same frame with the host quiet, measured
// in the same run; the run ends with the ratio (of the medians when run with --benchmark_repetitions) and the host
// calls made per frame.

#include "BuildInfo.h"
#include "app/GameGlobals.h"
#include "bridge/HostEntryPoints.h"
#include "bridge/MessageQueue.h"
#include "engine/core/Clock.h"
#include "engine/core/EngineThread.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Files.h"
#include "game/GameLayer.h"

#include "BenchRatios.h"
#include "DealtGame.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void step() {
    engine::Clock::instance().advance(kFrame);
    engine::SceneManager::instance().stepFrame(kFrame);
    // The game's message consumers take what arrived, one record per tick in play; all of it
    // here, so the queue does not grow without end.
    while (getMessageCount() >= 1) getMessage();
}

GameLayer* dealtScene() {
    engine::setEngineThread();
    return benchsupport::dealtGame(1, 101, step);
}

std::atomic<long> g_calls{0};
std::atomic<long> g_frames{0};

void puzzleFrames(benchmark::State& state, bool hostBusy) {
    engine::HeadlessSurface surface;
    auto& sm = engine::SceneManager::instance();
    dealtScene();
    sm.setRenderer(surface.renderer());
    std::atomic<bool> stop{false};
    std::thread host;
    long calls = 0;
    if (hostBusy) {
        host = std::thread([&] {
            for (long i = 0; !stop.load(std::memory_order_relaxed); ++i) {
                switch (i % 4) {
                    case 0: {
                        MemoryBytes message(std::vector<char>{109, static_cast<char>(i % 26)});
                        hostentry::setGooPlayMessage(message);
                        break;
                    }
                    case 1:
                        hostentry::setReward(0);
                        break;
                    case 2:
                        hostentry::alarmExecute();
                        break;
                    default:
                        hostentry::setSelectIdx(101);
                        break;
                }
                ++calls;
                if (i % 100 == 99) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    long frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
        benchmark::ClobberMemory();
    }
    stop = true;
    if (host.joinable()) host.join();
    step();
    if (hostBusy) {
        g_calls += calls;
        g_frames += frames;
    }
    sm.reset();
    sm.setRenderer(nullptr);
}

void BM_PuzzleFrameQuietHost(benchmark::State& state) {
    puzzleFrames(state, false);
}
void BM_PuzzleFrameBusyHost(benchmark::State& state) {
    puzzleFrames(state, true);
}

}  // namespace

BENCHMARK(BM_PuzzleFrameQuietHost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PuzzleFrameBusyHost)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    reporter.run();
    if (const auto ratio = reporter.ratio("BM_PuzzleFrameBusyHost", "BM_PuzzleFrameQuietHost"))
        std::printf("busy host frame / quiet host frame: %.2f (%.0f host calls per frame)\n", *ratio,
                    g_frames ? static_cast<double>(g_calls) / static_cast<double>(g_frames) : 0.0);
    benchmark::Shutdown();
    return 0;
}

// One frame of the puzzle scene while its tray of 225 pieces glides after a fling (every frame
// sets every tray piece's x), update alone and update with drawing in the headless renderer,
// against the floor of an empty frame drawn in the same run. The run ends with the two ratios
// (of the medians when run with --benchmark_repetitions).

#include "BuildInfo.h"
#include "app/GameGlobals.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Files.h"
#include "game/GameLayer.h"

#include "BenchRatios.h"
#include "DealtGame.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void step() {
    engine::Clock::instance().advance(kFrame);
    engine::SceneManager::instance().stepFrame(kFrame);
}

// A 15 x 15 puzzle scene with its tray dealt, sound off, no tutorial.
GameLayer* dealtScene() {
    return benchsupport::dealtGame(3, 200, step);
}

void BM_EmptyFrame(benchmark::State& state) {
    benchsupport::emptyFrames(state, step);
}

// Frames of a tray glide; a new fling, the other way, whenever the last one has ended.
void flungFrames(benchmark::State& state, bool draw) {
    engine::HeadlessSurface surface;
    auto& sm = engine::SceneManager::instance();
    GameLayer* layer = dealtScene();
    sm.setRenderer(draw ? surface.renderer() : nullptr);
    float direction = -1;
    int64_t frames = 0, flings = 0;
    for (auto _ : state) {
        if (!layer->autoScrolling) {
            layer->startInertiaScroll({direction * 6000, 0});
            direction = -direction;
            ++flings;
        }
        step();
        ++frames;
        benchmark::ClobberMemory();
    }
    state.counters["pieces"] = static_cast<double>(layer->trayPieces.size());
    state.counters["frames_per_fling"] = flings ? static_cast<double>(frames) / static_cast<double>(flings) : 0;
    sm.reset();
    sm.setRenderer(nullptr);
}

void BM_FlungTrayUpdate(benchmark::State& state) {
    flungFrames(state, false);
}
void BM_FlungTrayUpdateAndDraw(benchmark::State& state) {
    flungFrames(state, true);
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlungTrayUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlungTrayUpdateAndDraw)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    reporter.run();
    reporter.printRatios({"BM_FlungTrayUpdate", "BM_FlungTrayUpdateAndDraw"}, "BM_EmptyFrame", "empty frame");
    benchmark::Shutdown();
    return 0;
}

// Cutting a picture into its pieces (GameLayer::make_piece: both decodes, the cut, one texture
// and sprite a piece) at each level, against the floor of decoding the picture and its mask in
// the same run. The run ends with one ratio line a level: make_piece / decode floor (of the
// medians when run with --benchmark_repetitions).

#include "BenchRatios.h"
#include "BuildInfo.h"
#include "app/GameGlobals.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Files.h"
#include "game/GameLayer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Indexed by level, like g_szPicType and g_cPicRowCol. Both benchmarks take their picture from
// here, so a level's ratio compares work on the same image: level 2 uses picture 170 in each.
const int kPictures[4] = {101, 140, 170, 200};

// Called by each benchmark before its timed loop, so either one can run alone under a filter. The
// search path comes first because the sheets are named relative to it.
void useAssets() {
    engine::Files::instance().setSearchPaths({TILVANOR_ASSET_DIR});
    engine::Clock::instance().setVirtual(true);
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("gfx/popup.plist");
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("gfx/num.plist");
}

void BM_DecodePictureAndMask(benchmark::State& state) {
    useAssets();
    const int level = static_cast<int>(state.range(0));
    const std::string picture = "picture/" + std::to_string(kPictures[level]) + ".webp";
    const std::string mask = std::string(g_szPicType[level]) + "1_0.webp";
    for (auto _ : state) {
        auto a = engine::ImageDecoder::decodeFile(picture);
        auto b = engine::ImageDecoder::decodeFile(mask);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}

void BM_MakePiece(benchmark::State& state) {
    useAssets();
    const int level = static_cast<int>(state.range(0));
    // make_piece takes no arguments: level and picture go in through these globals, set before the
    // scene is built.
    ex_cPicCount = static_cast<signed char>(level);
    ex_cPicType = 0;
    ex_nSelectIdx = static_cast<int16_t>(kPictures[level]);
    ex_cPlayType = 0;
    engine::SceneManager::instance().reset();
    engine::Scene* scene = GameLayer::scene();
    engine::SceneManager::instance().runWithScene(scene);
    // Relies on the layer being the scene's first child.
    auto* layer = dynamic_cast<GameLayer*>(scene->children()[0]);
    for (auto _ : state) {
        // Clearing the previous pass's pieces stays off the clock. Each sprite is detached before
        // the list is emptied, and draining the pool keeps autoreleased objects from piling up
        // over the passes.
        state.PauseTiming();
        for (auto& piece : layer->pieces) piece->removeFromParent();
        layer->pieces.clear();
        engine::drainAutoreleasePool();
        state.ResumeTiming();
        layer->make_piece();
    }
    engine::SceneManager::instance().reset();
}

}  // namespace

// The arguments 0 to 3 become the name suffixes "/0" to "/3" that main looks up.
BENCHMARK(BM_DecodePictureAndMask)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakePiece)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    reporter.run();
    for (int level = 0; level < 4; ++level) {
        const std::string arg = "/" + std::to_string(level);
        // Level 2 divides BM_MakePiece/2 by BM_DecodePictureAndMask/2; with no ratio to give, the
        // level prints no line.
        if (const auto ratio = reporter.ratio("BM_MakePiece" + arg, "BM_DecodePictureAndMask" + arg))
            std::printf("level %d (%d pieces): make_piece / decode floor = %.2f\n", level,
                        g_cPicRowCol[level] * g_cPicRowCol[level], *ratio);
    }
    benchmark::Shutdown();
    return 0;
}

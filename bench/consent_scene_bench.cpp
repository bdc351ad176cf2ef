// The frames that build the consent board and the terms screen (17 wrapped paragraphs of Korean
// text in two scroll views), each reported against an empty drawn frame measured in the same
// run; the frame budget is 16.7 ms. Label text renders on a text queue as in the runner; the
// queue's work between iterations is not timed (it runs beside the frames).

#include "BuildInfo.h"
#include "app/SaveFiles.h"
#include "consent/AgreeLayer.h"
#include "consent/GdprLayer.h"
#include "consent/GdprManager.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/platform/TtfFontRasterizer.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Files.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/TextRenderQueue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

// Builds a scene with `make` and draws its first frame, every iteration; the consent scene is
// also stepped to its first timer tick, where its board appears. With `timeBuild` off the scene
// is made outside the timing, as the launch makes the first scene before the first frame.
template <typename Make>
void sceneFrame(benchmark::State& state, Make make, int extraFrames, bool timeBuild = true) {
    engine::Files::instance().setSearchPaths({TILVANOR_ASSET_DIR});
    const auto dir = std::filesystem::temp_directory_path() / "tilvanor-consent-bench";
    std::filesystem::create_directories(dir);
    engine::Files::instance().setWritablePath(dir.string());
    engine::HeadlessSurface surface(engine::Size(720, 1280));
    engine::TtfFontRasterizer fonts;
    engine::setFontRasterizer(&fonts);
    engine::TextRenderQueue texts(std::make_unique<engine::TtfFontRasterizer>());
    engine::setTextRenderQueue(&texts);
    auto& sm = engine::SceneManager::instance();
    sm.setRenderer(surface.renderer());
    sm.setDesignResolution({720, 1280}, engine::ResolutionPolicy::ExactFit);
    sm.runWithScene(engine::Scene::create());
    sm.stepFrame(1.0f / 60.0f);
    for (auto _ : state) {
        if (!timeBuild) state.PauseTiming();
        engine::Scene* scene = make();
        if (!timeBuild) state.ResumeTiming();
        if (scene) sm.replaceScene(scene);
        for (int i = 0; i <= extraFrames; ++i) sm.stepFrame(1.0f / 60.0f);
        benchmark::ClobberMemory();
        state.PauseTiming();
        texts.waitUntilIdle(std::chrono::seconds(15));
        state.ResumeTiming();
    }
    engine::setTextRenderQueue(nullptr);
    sm.reset();
    sm.setRenderer(nullptr);
    engine::setFontRasterizer(nullptr);
}

void BM_EmptyFrameDraw(benchmark::State& s) {
    sceneFrame(
        s, []() -> engine::Scene* { return nullptr; }, 0);
}
void BM_ConsentBoardFrames(benchmark::State& s) {
    GdprManager::getInstance()->showConsentScreen = true;
    // Three frames: the scene, then the 0.05 s tick that builds the board.
    sceneFrame(
        s, [] { return GdprLayer::scene(); }, 2);
}
void BM_ConsentBoardEmptyFrames(benchmark::State& s) {
    sceneFrame(
        s, []() -> engine::Scene* { return nullptr; }, 2);
}
void BM_TermsSceneFrame(benchmark::State& s) {
    loadSaveFiles();
    sceneFrame(
        s, [] { return AgreeLayer::scene(); }, 0);
}
// The terms screen's first frame alone: at a first launch it is built before the first frame.
void BM_TermsSceneFirstFrameOnly(benchmark::State& s) {
    loadSaveFiles();
    sceneFrame(
        s, [] { return AgreeLayer::scene(); }, 0, false);
}

}  // namespace

BENCHMARK(BM_EmptyFrameDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TermsSceneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TermsSceneFirstFrameOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsentBoardEmptyFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsentBoardFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

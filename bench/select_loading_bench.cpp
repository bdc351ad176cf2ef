// The selection scene from its creation to its ready state (every thumbnail arrived through the
// texture cache's workers and the lists and pages built), against the floor of decoding the same
// 110 thumbnails one after another on one thread in the same run. Frames come every half
// millisecond, each a whole timer period, so the ready time is the decoding's and the scene's own
// work, not the 0.1 s timer's wait. Counters give the engine thread's own work (its CPU time) in
// its longest frame while loading, in the creation frame and in the frame that builds the lists.
// It runs twice: with the scene's own images decoded again on every visit (the cache drops them
// when a visit ends) and with them still cached. The run ends with a ratio line for each:
// ready / serial decode floor.

#include "BuildInfo.h"
#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Files.h"
#include "select/Catalogue.h"
#include "select/SelectLayer.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr double kTimerPeriod = 0.1;

std::vector<std::string> thumbnails() {
    std::vector<std::string> names;
    for (int tab = 0; tab < 2; ++tab)
        for (int row = 0; row < catalogueTab(tab).pictures; ++row) names.push_back(thumbnailFile(tab, row, ""));
    return names;
}

void useAssets() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Files::instance().setSearchPaths({TILVANOR_ASSET_DIR});
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tilvanor-select-bench";
    std::filesystem::create_directories(dir);
    engine::Files::instance().setWritablePath(dir.string() + "/");
    setWritePath();
    engine::Clock::instance().setVirtual(true);
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("gfx/popup.plist");
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("gfx/num.plist");
}

// CPU time of the calling thread: the engine thread's own work, without the time a busy machine
// keeps it waiting.
double threadMillis() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_DecodeThumbnailsSerially(benchmark::State& state) {
    useAssets();
    const std::vector<std::string> names = thumbnails();
    for (auto _ : state)
        for (const std::string& name : names) {
            auto image = engine::ImageDecoder::decodeFile(name);
            benchmark::DoNotOptimize(image);
        }
}

// References to every cached image of the assets but the thumbnails: the scene's fixed screen
// and rows stay decoded, as when a visit finds them in the cache.
std::vector<engine::RefPtr<engine::Texture>> holdSceneImages() {
    std::vector<engine::RefPtr<engine::Texture>> held;
    const std::filesystem::path root(TILVANOR_ASSET_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = std::filesystem::relative(entry.path(), root).string();
        if (name.starts_with("thum/")) continue;
        if (engine::Texture* t = engine::TextureCache::instance().textureForKey(name)) held.emplace_back(t);
    }
    return held;
}

// Creates the scene, steps frames until it is ready and returns what holdSceneImages holds then.
std::vector<engine::RefPtr<engine::Texture>> runToReady() {
    auto& sm = engine::SceneManager::instance();
    engine::Scene* scene = SelectLayer::scene();
    sm.runWithScene(scene);
    auto* layer = dynamic_cast<SelectLayer*>(scene->children()[0]);
    while (!layer->isReady()) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        engine::Clock::instance().advance(kTimerPeriod);
        sm.stepFrame(static_cast<float>(kTimerPeriod));
    }
    std::vector<engine::RefPtr<engine::Texture>> held = holdSceneImages();
    sm.reset();
    engine::drainAutoreleasePool();
    return held;
}

// Argument 0: every visit decodes the scene's own images again (the cache dropped them when the
// last visit ended); 1: they are still cached and only the thumbnails decode.
void BM_SelectSceneReady(benchmark::State& state) {
    useAssets();
    const std::vector<std::string> names = thumbnails();
    auto& sm = engine::SceneManager::instance();
    std::vector<engine::RefPtr<engine::Texture>> held;
    if (state.range(0) == 1) held = runToReady();
    double longestLoadingFrame = 0, creation = 0, build = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sm.reset();
        engine::drainAutoreleasePool();
        // The thumbnails decode afresh every time; the scene's other images stay cached.
        for (const std::string& name : names) engine::TextureCache::instance().removeTextureForKey(name);
        resetGameGlobals();
        state.ResumeTiming();

        const double start = threadMillis();
        engine::Scene* scene = SelectLayer::scene();
        sm.runWithScene(scene);
        auto* layer = dynamic_cast<SelectLayer*>(scene->children()[0]);
        sm.stepFrame(1.0f / 60.0f);
        creation = std::max(creation, threadMillis() - start);
        while (!layer->isReady()) {
            // The engine thread rests between frames as it does at 60 frames a second, here for
            // half a millisecond; each frame is a whole timer period so that the timer notices the
            // last thumbnail at once.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            const double frame = threadMillis();
            engine::Clock::instance().advance(kTimerPeriod);
            sm.stepFrame(static_cast<float>(kTimerPeriod));
            const double ms = threadMillis() - frame;
            if (layer->isReady())
                build = std::max(build, ms);
            else
                longestLoadingFrame = std::max(longestLoadingFrame, ms);
        }
    }
    state.counters["longest_loading_frame_ms"] = longestLoadingFrame;
    state.counters["creation_frame_ms"] = creation;
    state.counters["build_frame_ms"] = build;
    sm.reset();
}

}  // namespace

BENCHMARK(BM_DecodeThumbnailsSerially)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectSceneReady)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    reporter.run();
    for (const char* variant : {"0", "1"}) {
        const auto r = reporter.ratio(std::string("BM_SelectSceneReady/") + variant + "/real_time",
                                      "BM_DecodeThumbnailsSerially/real_time");
        if (!r) continue;
        std::printf("selection ready (%s) / serial thumbnail decode floor = %.2f\n",
                    variant[0] == '0' ? "its own images decoded again" : "its own images cached", *r);
    }
    benchmark::Shutdown();
    engine::TextureCache::instance().shutdown();
    return 0;
}

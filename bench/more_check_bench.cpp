// The cross-promotion's final check (every image of the sample catalogue loaded into the texture
// cache on the engine thread, one a frame: six decorations and fourteen icons), against the floor
// of decoding the scene's background once in the same run. The check's frame that decodes the
// background costs about the floor; the ratio line gives the whole check / background decode (of
// the medians when run with --benchmark_repetitions).

#include "BuildInfo.h"
#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Files.h"
#include "more/MoreManager.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kSample = fs::path(TILVANOR_ASSET_DIR).parent_path() / "more-sample";

// A writable directory holding the sample's images, so that the catalogue needs no download.
const fs::path& cacheDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "tilvanor-more-bench";
        fs::remove_all(d);
        fs::create_directories(d);
        for (const auto& e : fs::directory_iterator(kSample))
            if (e.path().extension() == ".webp") fs::copy_file(e.path(), d / e.path().filename());
        return d;
    }();
    return dir;
}

std::string catalogueText() {
    std::ifstream in(kSample / "catalogue_col.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = text.find("@BASE@"); at != std::string::npos; at = text.find("@BASE@", at))
        text.replace(at, 6, "http://127.0.0.1:9");
    return text;
}

void BM_DecodeBackground(benchmark::State& state) {
    const std::string background = (cacheDir() / "bg_col.webp").string();
    for (auto _ : state) {
        auto image = engine::ImageDecoder::decodeFile(background);
        benchmark::DoNotOptimize(image);
    }
}

void BM_FinalCheck(benchmark::State& state) {
    engine::Files::instance().setWritablePath(cacheDir().string());
    engine::Clock::instance().setVirtual(true);
    const std::string text = catalogueText();
    for (auto _ : state) {
        state.PauseTiming();
        engine::TextureCache::instance().removeAll();
        MoreManager::closeInstance();
        MoreManager* more = MoreManager::getInstance();
        more->imageExt = ".webp";
        more->ownAppId = "com.quorvel.tilvanor";
        more->countryCode = "US";
        // Everything is on disk: applying the catalogue starts the final check at once, and the
        // check then decodes one image a frame.
        state.ResumeTiming();
        more->setMoreJson(text);
        while (more->checking()) engine::Scheduler::instance().tick(1.0f / 60.0f);
        if (!more->catalogueReady) state.SkipWithError("the sample catalogue did not get ready");
    }
    MoreManager::closeInstance();
    engine::TextureCache::instance().removeAll();
}

}  // namespace

BENCHMARK(BM_DecodeBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinalCheck)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    reporter.run();
    if (const auto r = reporter.ratio("BM_FinalCheck", "BM_DecodeBackground"))
        std::printf("catalogue applied with its final check / background decode = %.2f\n", *r);
    fs::remove_all(cacheDir());
    benchmark::Shutdown();
    return 0;
}

// What keeping the unfinished game costs the engine thread in a 225-piece puzzle with half its
// pieces on the board: the once-a-second look for moves that finds none (the pieces read and
// encoded, then compared with the last write) and a write of the resume file (encoded and handed
// to the background writer, which writes it to the disk off the engine thread), against the
// floor of an empty frame drawn in the same run. The run ends with the two ratios (of the
// medians with --benchmark_repetitions).

#include "BuildInfo.h"
#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "game/GameLayer.h"
#include "game/PieceHomeTable.h"

#include "BenchRatios.h"
#include "DealtGame.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void step() {
    engine::Clock::instance().advance(kFrame);
    engine::SceneManager::instance().stepFrame(kFrame);
}

// A 15 x 15 single game, dealt, with every other tray piece laid on the board beside its place.
GameLayer* halfSolvedScene(const std::filesystem::path& dir) {
    engine::Files::instance().setWritablePath(dir.string());
    setWritePath();
    GameLayer* layer = benchsupport::dealtGame(3, 200, step);
    for (size_t i = 0; i < layer->trayPieces.size(); ++i) {
        GameLayer::SpritePtr piece = layer->trayPieces[i];
        layer->trayPieces.erase(layer->trayPieces.begin() + static_cast<long>(i));
        const PieceHome& home = pieceHome(3, 0, piece->tag() / 1000);
        piece->setScale(1);
        piece->setPosition(home.x + 3.5f, home.y - 2);
        layer->boardPieces.push_back(piece);
    }
    return layer;
}

std::filesystem::path benchDir() {
    return std::filesystem::temp_directory_path() / ("tilvanor-resume-bench-" + std::to_string(::getpid()));
}

void BM_EmptyFrame(benchmark::State& state) {
    benchsupport::emptyFrames(state, step);
}

void BM_ResumeLookWithoutMoves(benchmark::State& state) {
    const std::filesystem::path dir = benchDir();
    std::filesystem::create_directories(dir);
    GameLayer* layer = halfSolvedScene(dir);
    layer->resume_save();
    for (auto _ : state) {
        layer->resume_tick(1.0f);
        benchmark::ClobberMemory();
    }
    state.counters["board"] = static_cast<double>(layer->boardPieces.size());
    engine::SceneManager::instance().reset();
    std::filesystem::remove_all(dir);
}

void BM_ResumeWrite(benchmark::State& state) {
    const std::filesystem::path dir = benchDir();
    std::filesystem::create_directories(dir);
    GameLayer* layer = halfSolvedScene(dir);
    for (auto _ : state) {
        layer->resume_save();
        benchmark::ClobberMemory();
    }
    engine::FileWriter::instance().flush();
    engine::SceneManager::instance().reset();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResumeLookWithoutMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResumeWrite)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    reporter.run();
    reporter.printRatios({"BM_ResumeLookWithoutMoves", "BM_ResumeWrite"}, "BM_EmptyFrame", "empty frame");
    benchmark::Shutdown();
    return 0;
}

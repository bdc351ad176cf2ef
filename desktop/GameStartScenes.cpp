#include "desktop/GameStartScenes.h"

#include "app/GameGlobals.h"
#include "app/LogoLayer.h"
#include "consent/AgreeLayer.h"
#include "consent/GdprLayer.h"
#include "desktop/SceneCatalog.h"
#include "engine/core/EngineThread.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "game/GameLayer.h"
#include "game/PuzzlePrefetch.h"
#include "more/MoreLayer.h"
#include "select/SelectLayer.h"
#include "title/TitleLayer.h"

#include <chrono>
#include <thread>

namespace desktop {

namespace {

// Prefetches the chosen puzzle's images and waits for them (a few decodes; the bound only keeps
// a stuck worker from hanging the start).
void waitForPuzzleImages() {
    bool ready = false;
    prefetchPuzzleImages(ex_nSelectIdx, ex_cPicCount, [&ready] { ready = true; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready && std::chrono::steady_clock::now() < until) {
        engine::drainEngineThreadQueue();
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!ready) engine::logLine("game scene: the puzzle's images did not arrive in time; they load as it is built");
}

}  // namespace

void registerGameStartScenes() {
    registerStartScene("logo", [](const Options&) { return LogoLayer::scene(); });
    registerStartScene("title", [](const Options&) { return TitleLayer::scene(); });
    registerStartScene("gdpr", [](const Options&) { return GdprLayer::scene(); });
    registerStartScene("agree", [](const Options&) { return AgreeLayer::scene(); });
    registerStartScene("more", [](const Options&) { return MoreLayer::scene(); });
    registerStartScene("select", [](const Options&) -> engine::Scene* {
        ex_cPlayType = 0;
        return SelectLayer::scene();
    });
    registerStartScene("game", [](const Options& o) -> engine::Scene* {
        if (!applyGameChoice(o)) return nullptr;
        // As the selection scene does while its start popup is open, the images decode on the
        // worker first; then the game is built inside the first frame, which the loop times.
        waitForPuzzleImages();
        engine::runOnEngineThread([] { engine::SceneManager::instance().replaceScene(GameLayer::scene()); });
        return engine::Scene::create();
    });
}

bool applyGameChoice(const Options& options) {
    struct Choice {
        const char* option;
        int value, fallback, low, high;
    };
    // An online match (play type 2) is 25 pieces by default, as the title starts it.
    const int level = options.playType == 2 ? 1 : 0;
    const Choice choices[] = {{"--picture", options.picture, 101, 1, 250}, {"--level", options.level, level, 0, 3},
                              {"--shape", options.shape, 0, 0, 2},         {"--spin", options.spin, 0, 0, 1},
                              {"--grid", options.grid, 0, 0, 1},           {"--play-type", options.playType, 0, 0, 2}};
    int values[6];
    for (int i = 0; i < 6; ++i) {
        const Choice& c = choices[i];
        values[i] = c.value < 0 ? c.fallback : c.value;
        if (values[i] < c.low || values[i] > c.high) {
            engine::logLine(std::string("game scene: ") + c.option + " must be " + std::to_string(c.low) + ".." +
                            std::to_string(c.high) + ", not " + std::to_string(values[i]));
            return false;
        }
    }
    ex_nSelectIdx = static_cast<int16_t>(values[0]);
    ex_cPicCount = static_cast<signed char>(values[1]);
    ex_cPicType = static_cast<signed char>(values[2]);
    ex_cSpin = static_cast<signed char>(values[3]);
    ex_cGrid = static_cast<signed char>(values[4]);
    ex_cPlayType = static_cast<signed char>(values[5]);
    return true;
}

}  // namespace desktop

// tilvanor: the desktop runner. Opens a window (or runs headless with --headless), launches the
// game and, with --script, drives it with commands from a file or standard input.

#include "app/GameApp.h"
#include "consent/GdprManager.h"
#include "desktop/DesktopHost.h"
#include "desktop/Driver.h"
#include "desktop/GameDriverCommands.h"
#include "desktop/GameStartScenes.h"
#include "desktop/HostDriverCommands.h"
#include "desktop/OnlineStart.h"
#include "desktop/Options.h"
#include "desktop/Runner.h"
#include "desktop/SceneCatalog.h"
#include "desktop/ShowcaseScene.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(argc, argv, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "tilvanor: %s\n", error.c_str());
        std::fputs(desktop::usage().c_str(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    if (options.headless && options.script.empty()) {
        std::fprintf(stderr, "tilvanor: --headless needs --script FILE or --script -\n");
        return 2;
    }

    desktop::registerStartScene("showcase", [](const desktop::Options&) { return desktop::ShowcaseLayer::scene(); });
    desktop::registerGameStartScenes();

    std::ifstream scriptFile;
    if (!options.script.empty() && options.script != "-") {
        scriptFile.open(options.script);
        if (!scriptFile) {
            std::fprintf(stderr, "tilvanor: cannot read script %s\n", options.script.c_str());
            return 2;
        }
    }

    desktop::Runner runner(options);
    // No Java VM loaded this library, so the desktop host is the host. It is made after the runner
    // so that its overlay lets go of its textures before the engine shuts down, and it reports
    // the device's language, country and version before the game launches.
    desktop::DesktopHost host(options);
    host.start();
    runner.setFrameHook([&host] { host.pump(); });
    if (options.headless) runner.setWaitHook([&host] { host.waitForDuePhotos(); });
    runner.setOverlay([&host](engine::Renderer& renderer) { host.drawOverlay(renderer); });
    if (!options.consentCheck.empty())
        runner.setLaunchHook([&options] { GdprManager::getInstance()->checkIp(options.consentCheck); });
    GameApp app;  // after the runner, so the game lets go of its sheets before the engine shuts down
    if (!runner.start(app)) return 1;

    if (options.match > 0 && !desktop::waitForOnlineMatch(runner, options, error)) {
        std::fprintf(stderr, "tilvanor: %s\n", error.c_str());
        return 1;
    }
    if (!options.scene.empty()) {
        engine::Scene* scene = desktop::createStartScene(options.scene, options, error);
        if (!scene) {
            std::fprintf(stderr, "tilvanor: %s\n", error.c_str());
            return 2;
        }
        engine::SceneManager::instance().replaceScene(scene);
    }
    // Let the first scene enter and draw once before any command runs.
    runner.runFrames(1);

    if (options.script.empty()) {
        const int status = runner.runWindowLoop();
        runner.endProcessAfterTeardown(status);
        return status;
    }
    desktop::Driver driver(runner);
    desktop::addGameDriverCommands(driver);
    desktop::addHostDriverCommands(driver, host);
    const int status = options.script == "-" ? driver.run(std::cin, true) : driver.run(scriptFile, false);
    // The runner is destroyed last of all this function holds; once the game and the host have
    // let go, it ends the process.
    runner.endProcessAfterTeardown(status);
    return status;
}

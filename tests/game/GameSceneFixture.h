#pragma once
// A puzzle scene built in the headless engine: the game's globals at their load-time values, the
// generated assets with the two shared sprite sheets, a fresh writable directory, a virtual clock
// and no scene. start() builds and runs a GameLayer for a chosen puzzle; frames() steps 1/60 s.

#include "BuildInfo.h"
#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "game/GameLayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

struct Puzzle {
    int level = 0;
    int shape = 0;
    int spin = 0;
    int grid = 0;
    int playType = 0;
    int picture = 101;
};

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        m_dir = std::filesystem::temp_directory_path() /
                ("tilvanor-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        resetAll();
        engine::Files::instance().setSearchPaths({TILVANOR_ASSET_DIR});
        engine::Files::instance().setWritablePath(m_dir.string());
        setWritePath();
        engine::Clock::instance().setVirtual(true);
        std::tm start{};
        engine::Clock::parseLocal("2026-03-05T10:00:00", start);
        engine::Clock::instance().setLocalNow(start);
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("gfx/popup.plist");
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("gfx/num.plist");
        logLines().clear();
        engine::setLogSink([](const std::string& line) { logLines().push_back(line); });
    }

    void TearDown() override {
        engine::setLogSink(nullptr);
        resetAll();
        engine::Clock::instance().reset();
        // The scene's saves still queued go to the disk before their folder does.
        engine::FileWriter::instance().flush();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // Ends the running scene, keeping the globals and the sprite sheets.
    static void stopScene() {
        engine::SceneManager::instance().reset();
        engine::EventDispatcher::instance().removeAllEventListeners();
        engine::ActionManager::instance().reset();
        engine::Scheduler::instance().reset();
        engine::drainAutoreleasePool();
    }

    static void resetAll() {
        stopScene();
        engine::SpriteFrameCache::instance().removeAll();
        engine::Audio::instance().reset();
        engine::drainAutoreleasePool();
        resetGameGlobals();
    }

    static std::vector<std::string>& logLines() {
        static std::vector<std::string> lines;
        return lines;
    }

    // Chooses the puzzle as the selection scene would and runs a new game scene in place of any.
    static GameLayer* start(const Puzzle& p) {
        stopScene();
        ex_cPicCount = static_cast<signed char>(p.level);
        ex_cPicType = static_cast<signed char>(p.shape);
        ex_cSpin = static_cast<signed char>(p.spin);
        ex_cGrid = static_cast<signed char>(p.grid);
        ex_cPlayType = static_cast<signed char>(p.playType);
        ex_nSelectIdx = static_cast<int16_t>(p.picture);
        engine::Scene* scene = GameLayer::scene();
        engine::SceneManager::instance().runWithScene(scene);
        if (scene->children().empty()) return nullptr;
        return dynamic_cast<GameLayer*>(scene->children()[0]);
    }

    // Runs frames of 1/60 s, moving the clock with them as the runner does.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Clock::instance().advance(1.0 / 60.0);
            engine::SceneManager::instance().stepFrame(1.0f / 60.0f);
        }
    }

    // Runs frames until the deal has filled the tray (at most ten seconds).
    static void untilDealt(GameLayer* layer) {
        for (int i = 0; i < 600 && !(layer->touchListener->isEnabled() && layer->pieces.empty() && layer->started); ++i)
            frames(1);
    }

    static int side(const Puzzle& p) { return g_cPicRowCol[p.level]; }

    std::filesystem::path m_dir;
};

#pragma once
// A clean game and engine around each test: the game's globals at their load-time values, a fresh
// writable directory, the generated assets, a virtual clock at a chosen local time, a simulated
// audio player with an empty record, and no scene.

#include "BuildInfo.h"
#include "app/GameGlobals.h"
#include "consent/GdprManager.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "more/MoreManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        m_dir = std::filesystem::temp_directory_path() /
                ("tilvanor-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        resetAll();
        engine::Files::instance().setSearchPaths({TILVANOR_ASSET_DIR});
        engine::Files::instance().setWritablePath(m_dir.string());
        // Each test's stored settings (the consent answers) start empty in its own directory.
        engine::Settings::instance().open((m_dir / "settings.xml").string());
        engine::Clock::instance().setVirtual(true);
        setToday("2026-03-05T10:00:00");
    }

    void TearDown() override {
        resetAll();
        engine::Clock::instance().reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // Everything back to a freshly loaded process, except the writable directory and the clock.
    static void resetAll() {
        engine::SceneManager::instance().reset();
        engine::EventDispatcher::instance().removeAllEventListeners();
        engine::ActionManager::instance().reset();
        engine::Scheduler::instance().reset();
        engine::SpriteFrameCache::instance().removeAll();
        engine::Audio::instance().reset();
        engine::AtomicFile::setFaultInjection(engine::AtomicFile::Fault::None);
        MoreManager::closeInstance();
        GdprManager::purgeGdprManager();
        engine::drainAutoreleasePool();
        resetGameGlobals();
    }

    // A new process: the globals at their load-time values, the save files kept.
    static void restartProcess() { resetAll(); }

    static void setToday(const char* localTime) {
        std::tm tm{};
        ASSERT_TRUE(engine::Clock::parseLocal(localTime, tm));
        engine::Clock::instance().setLocalNow(tm);
    }

    // Runs frames of 1/60 s, moving the clock with them as the runner does.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Clock::instance().advance(1.0 / 60.0);
            engine::SceneManager::instance().stepFrame(1.0f / 60.0f);
        }
    }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }

    // What is on the disk, once the saves still queued are written.
    std::string readFile(const std::string& name) const {
        engine::FileWriter::instance().flush();
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool exists(const std::string& name) const {
        engine::FileWriter::instance().flush();
        return std::filesystem::exists(m_dir / name);
    }

    std::filesystem::path m_dir;
};

// The bytes of a memory block, for comparing with a file.
inline std::string bytesOf(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

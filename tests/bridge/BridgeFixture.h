#pragma once
// A clean bridge around each test: the game's globals at their load-time values, a fresh
// writable directory whose ruby file path is set (as after the launch's reads), the test's own
// thread as the engine thread with nothing handed over yet, and a recording host port.

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "bridge/HostPort.h"
#include "engine/core/EngineThread.h"
#include "engine/core/Ref.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "more/MoreManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// Records every call; methods named in `missing` are not found, as on a host that lacks them.
class RecordingPort : public HostPort {
public:
    struct Call {
        std::string className, method, signature;
        std::vector<HostArg> args;
        signed char changedDuringCall;  // ex_bChanged while the host ran
    };

    bool callStaticVoid(const char* className, const char* method, const char* signature,
                        const std::vector<HostArg>& args) override {
        calls.push_back({className, method, signature, args, ex_bChanged});
        return missing.count(method) == 0;
    }
    std::optional<std::string> callStaticText(const char*, const char*, const char*) override { return std::nullopt; }

    std::vector<Call> calls;
    std::set<std::string> missing;
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        m_dir = std::filesystem::temp_directory_path() /
                ("tilvanor-bridge-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        resetGameGlobals();
        engine::Files::instance().setWritablePath(m_dir.string());
        engine::setEngineThread();
        engine::drainEngineThreadQueue();
        setWritePath();
        rubyhintRead();  // no file yet: sets the path only
        setHostPort(&port);
    }

    void TearDown() override {
        setHostPort(nullptr);
        engine::drainEngineThreadQueue();
        // What some entry points reach lives for the process in the game; a test releases it, as
        // the application's end does: the cross-promotion singleton and the cached textures.
        MoreManager::closeInstance();
        engine::TextureCache::instance().removeAll();
        engine::drainAutoreleasePool();
        resetGameGlobals();
        engine::FileWriter::instance().flush();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    bool exists(const std::string& name) const {
        engine::FileWriter::instance().flush();
        return std::filesystem::exists(m_dir / name);
    }

    // What is on the disk, once the saves still queued are written.
    std::string readFile(const std::string& name) const {
        engine::FileWriter::instance().flush();
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The ruby file as the two numbers it holds, or {-1, -1} when it is missing.
    std::pair<int32_t, int32_t> rubyFile() const {
        const std::string bytes = readFile("tvnruby.dat");
        if (bytes.size() != 8) return {-1, -1};
        int32_t v[2];
        std::memcpy(v, bytes.data(), 8);
        return {v[0], v[1]};
    }

    std::filesystem::path m_dir;
    RecordingPort port;
};

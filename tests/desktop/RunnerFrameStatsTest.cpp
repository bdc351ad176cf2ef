// What the runner counts as a frame's engine-thread work: the scene's own frame, and the host's
// work that the frame hook runs before it (its online client's events, answers it hands the game),
// but not a headless run's waits for background work, which a device never makes.

#include "desktop/Runner.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

constexpr int kSpentMs = 200;

class BareApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Node::create());
        engine::SceneManager::instance().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(RunnerFrameStats, TheHostsWorkBeforeAFrameCountsWithThatFrameAndAHeadlessWaitDoesNot) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tv_runner_frame_stats";
    std::filesystem::create_directories(dir);
    desktop::Options options;
    options.headless = true;
    options.writeDir = dir.string();
    BareApp app;
    desktop::Runner runner(options);
    ASSERT_TRUE(runner.start(app));
    runner.runFrames(2);
    engine::SceneManager::instance().takeFrameStats();

    // The second of three frames spends the time in a hook.
    auto slowSecondFrame = [](int& frames) {
        return [&frames] {
            if (++frames == 2) std::this_thread::sleep_for(std::chrono::milliseconds(kSpentMs));
        };
    };
    int hostFrames = 0, waitFrames = 0;
    runner.setFrameHook(slowSecondFrame(hostFrames));
    runner.runFrames(3);
    const engine::FrameStats hostWork = engine::SceneManager::instance().takeFrameStats();
    EXPECT_EQ(hostWork.frames, 3u);
    EXPECT_GE(hostWork.longestMs, kSpentMs);
    EXPECT_EQ(hostWork.scene, "Node");

    runner.setFrameHook(nullptr);
    runner.setWaitHook(slowSecondFrame(waitFrames));
    runner.runFrames(3);
    const engine::FrameStats waited = engine::SceneManager::instance().takeFrameStats();
    EXPECT_EQ(waitFrames, 3);
    EXPECT_EQ(waited.frames, 3u);
    EXPECT_LT(waited.longestMs, kSpentMs);
    std::filesystem::remove_all(dir);
}

}  // namespace

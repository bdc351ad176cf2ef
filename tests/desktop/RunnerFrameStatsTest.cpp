// What the runner counts as a frame's engine-thread work: the scene's own frame, and the host's
// work that the frame hook runs before it (its online client's events, answers it hands the game).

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

TEST(RunnerFrameStats, TheHostsWorkBeforeAFrameCountsWithThatFrame) {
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

    int hostFrames = 0;
    runner.setFrameHook([&hostFrames] {
        if (++hostFrames == 2) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    });
    runner.runFrames(3);
    const engine::FrameStats stats = engine::SceneManager::instance().takeFrameStats();
    EXPECT_EQ(stats.frames, 3u);
    EXPECT_GE(stats.longestMs, 30.0);
    EXPECT_EQ(stats.scene, "Node");
    std::filesystem::remove_all(dir);
}

}  // namespace

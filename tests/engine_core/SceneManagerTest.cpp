/*
 * Drives the scene manager through the frame step: swapping scenes, stopping the loop, leaving for
 * good, running work handed over by another thread, mapping window pixels and keeping frame
 * statistics. The tests advance the loop by hand with frames(), so they can look at the state
 * between two frames. Several changes are only requested at first and take effect when the next
 * frame is stepped.
 */
#include "EngineFixture.h"

#include "engine/core/EngineThread.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"

#include <chrono>
#include <thread>

using namespace engine;

using SceneManagerTest = EngineTest;

TEST_F(SceneManagerTest, ReplacementHappensAtTheNextFrameAndTheOldSceneDies) {
    Scene* first = runScene();
    struct Probe : Node {
        bool* died;
        explicit Probe(bool* d) : died(d) {}
        ~Probe() override { *died = true; }
    };
    bool died = false;
    auto* probe = new Probe(&died);
    first->addChild(probe);
    // The probe starts with one reference from new and gets another from its parent. Giving up the
    // first leaves the scene as its owner, so it dies with the scene.
    probe->release();
    // Drained before the swap, so that no reference waiting in the pool can keep the old scene
    // alive.
    drainAutoreleasePool();

    Scene* second = Scene::create();
    SceneManager::instance().replaceScene(second);
    EXPECT_EQ(SceneManager::instance().runningScene(), first);  // the current call-back finishes first
    frames(1);
    EXPECT_EQ(SceneManager::instance().runningScene(), second);
    EXPECT_TRUE(died);
    EXPECT_TRUE(second->isRunning());
}

TEST_F(SceneManagerTest, StoppedLoopRunsNoTimersUntilRestarted) {
    Scene* scene = runScene();
    int fired = 0;
    scene->schedule([&](float) { ++fired; }, 0, "t");
    SceneManager::instance().stopAnimation();
    frames(5);
    EXPECT_EQ(fired, 0);
    SceneManager::instance().startAnimation();
    // Two frames give two calls: the five stopped frames are not made up for afterwards.
    frames(2);
    EXPECT_EQ(fired, 2);
}

TEST_F(SceneManagerTest, LeavingForTheProcessEndStopsTheSceneWithoutFreeingIt) {
    Scene* scene = runScene();
    struct Probe : Node {
        int* exits;
        bool* died;
        Probe(int* e, bool* d) : exits(e), died(d) {}
        void onExit() override {
            ++*exits;
            // The base handler still has to run, so that the node itself leaves the scene
            // properly.
            Node::onExit();
        }
        ~Probe() override { *died = true; }
    };
    int exits = 0, fired = 0;
    bool died = false;
    auto* probe = new Probe(&exits, &died);
    scene->addChild(probe);
    probe->release();
    scene->schedule([&](float) { ++fired; }, 0, "t");
    frames(1);
    ASSERT_EQ(fired, 1);

    SceneManager::instance().leaveForProcessEnd();
    // The second call is deliberate: leaving twice must not send onExit() to the nodes again.
    SceneManager::instance().leaveForProcessEnd();
    frames(3);
    drainAutoreleasePool();
    EXPECT_EQ(exits, 1) << "the scene left once";
    EXPECT_EQ(fired, 1) << "nothing runs after it";
    EXPECT_FALSE(died) << "its nodes are not freed";
    EXPECT_TRUE(SceneManager::instance().isEnded());
    // The freeing put off until now happens here, while exits and died are still in scope for the
    // probe to write to.
    SceneManager::instance().reset();
    EXPECT_TRUE(died);
    EXPECT_EQ(exits, 1) << "a reset afterwards does not make it leave again";
}

TEST_F(SceneManagerTest, WorkHandedOverFromAnotherThreadRunsOnTheEngineThreadInOrder) {
    // Marks the test's own thread as the engine thread, which is what isEngineThread() is checked
    // against inside the work.
    setEngineThread();
    runScene();
    std::vector<int> order;
    bool allOnEngine = true;
    std::thread host([&] {
        for (int i = 0; i < 3; ++i)
            runOnEngineThread([&, i] {
                order.push_back(i);
                allOnEngine = allOnEngine && isEngineThread();
            });
    });
    // All three pieces are handed over before a frame is stepped, so an empty list shows that the
    // host thread ran none of them itself.
    host.join();
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnEngine);
}

TEST_F(SceneManagerTest, WindowPixelsMapToDesignPointsStretchedToFit) {
    auto& sm = SceneManager::instance();
    struct Case {
        Size frame;
        Vec2 pixel, design;
    };
    // Pixels count down from the top and design points up from the bottom. In the square window,
    // pixel (500,1000) gives x = 500 / 1000 * 720 = 360 and y = 1280 - 1000 / 1000 * 1280 = 0.
    const Case cases[] = {
        {{720, 1280}, {0, 0}, {0, 1280}},
        {{360, 640}, {180, 320}, {360, 640}},
        {{1000, 1000}, {500, 1000}, {360, 0}},  // a square window stretches each axis on its own
    };
    for (const Case& c : cases) {
        sm.setFrameSize(c.frame);
        const Vec2 d = sm.pixelToDesign(c.pixel);
        EXPECT_NEAR(d.x, c.design.x, 1e-3f);
        EXPECT_NEAR(d.y, c.design.y, 1e-3f);
    }
    // The manager is one shared instance, so the frame size is put back for whatever uses it next.
    sm.setFrameSize({720, 1280});
}

TEST_F(SceneManagerTest, FrameStatsKeepTheLongestFrameAndItsSceneUntilTaken) {
    Scene* first = runScene();
    first->addChild(Layer::create());
    int frame = 0;
    // The third frame does slow work and replaces the scene; the replacement runs from the next.
    first->schedule(
        [&](float) {
            if (++frame != 3) return;
            // The sleep makes this frame the longest for certain, with a known lower bound of 30
            // ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            Scene* second = Scene::create();
            second->addChild(Node::create());
            SceneManager::instance().replaceScene(second);
        },
        0, "t");
    frames(6);
    SceneManager::instance().stopAnimation();
    frames(3);  // a stopped loop steps no frame
    SceneManager::instance().startAnimation();

    const FrameStats stats = SceneManager::instance().takeFrameStats();
    EXPECT_EQ(stats.frames, 6u);
    EXPECT_GE(stats.longestMs, 30.0);
    // The statistics name a scene after the type of its child here. Frame 3 asked for the
    // replacement but still ran in the first scene, so the name is Layer and not Node.
    EXPECT_EQ(stats.scene, "Layer");
    // Taking the statistics starts them afresh, so a second take with no frame between finds
    // nothing.
    const FrameStats next = SceneManager::instance().takeFrameStats();
    EXPECT_EQ(next.frames, 0u);
    EXPECT_EQ(next.longestMs, 0.0);
    frames(1);
    EXPECT_EQ(SceneManager::instance().takeFrameStats().scene, "Node");
}

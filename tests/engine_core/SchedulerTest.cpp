/*
 * Checks when timers and updates run, counted in whole frames of 1/60 s. A timer has an interval
 * (0 for every frame), a repeat count (-1 for no end) and a delay before it starts. It belongs to
 * a node, waits while that node is outside the running scene and is lost when the node is removed.
 */
#include "EngineFixture.h"

#include "engine/nodes/Node.h"

using namespace engine;

using SchedulerTest = EngineTest;

namespace {
// Records the frame numbers on which a timer fired.
struct FrameLog {
    int frame = 0;
    std::vector<int> fired;
};
}  // namespace

TEST_F(SchedulerTest, TimersFireOnExactFramesAtSixtyFramesASecond) {
    struct Case {
        const char* name;
        float interval;
        int repeat;
        float delay;
        int frames;
        std::vector<int> expected;
    };
    // A repeat count of 2 means three calls in all: frames 6, 12 and 18. After a delay the first
    // call comes as the delay ends, not one interval later: 0.5 s is frame 30, then every 15
    // frames.
    const Case cases[] = {
        {"one-shot 0.3 s fires once on frame 18", 0, 0, 0.3f, 60, {18}},
        {"every 0.1 s", 0.1f, -1, 0, 31, {6, 12, 18, 24, 30}},
        {"every frame", 0, -1, 0, 3, {1, 2, 3}},
        {"0.1 s, twice more after the first", 0.1f, 2, 0, 60, {6, 12, 18}},
        {"delay 0.5 then every 0.25 s", 0.25f, -1, 0.5f, 61, {30, 45, 60}},
    };
    for (const Case& c : cases) {
        // The previous case's timer refers to a log that has gone out of scope, so the engine is
        // emptied before another frame is stepped.
        resetEngine();
        Scene* scene = runScene();
        FrameLog log;
        scene->schedule([&log](float) { log.fired.push_back(log.frame); }, c.interval, c.repeat, c.delay, "t");
        for (log.frame = 1; log.frame <= c.frames; ++log.frame) frames(1);
        EXPECT_EQ(log.fired, c.expected) << c.name;
    }
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameAndStopsWhenUnscheduled) {
    struct Counter : Node {
        int calls = 0;
        float total = 0;
        void update(float dt) override {
            ++calls;
            total += dt;
        }
    };
    Scene* scene = runScene();
    auto* counter = new Counter();
    scene->addChild(counter);
    counter->release();
    counter->scheduleUpdate();
    frames(12);
    EXPECT_EQ(counter->calls, 12);
    // Twelve steps of 1/60 s add up to 0.2 s.
    EXPECT_NEAR(counter->total, 0.2f, 1e-5f);
    counter->unscheduleUpdate();
    frames(5);
    EXPECT_EQ(counter->calls, 12);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndRescheduleThemselvesAndOthers) {
    Scene* scene = runScene();
    std::vector<std::string> log;
    scene->schedule([&](float) {
        log.push_back("a");
        scene->unschedule("a");
        scene->unschedule("b");  // b was due this frame too: it must not run
        scene->scheduleOnce([&](float) { log.push_back("c"); }, 0, "c");
    }, 0, "a");
    scene->schedule([&](float) { log.push_back("b"); }, 0, "b");
    // More frames than needed, which also shows that c runs once and that a never comes back.
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST_F(SchedulerTest, TimersOfANodeOutsideTheRunningSceneWaitUntilItEnters) {
    Scene* scene = runScene();
    // The reference held here keeps the node alive while it has no parent, before it is added and
    // after it is removed.
    RefPtr<Node> node(Node::create());
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0, "t");
    frames(3);
    EXPECT_EQ(fired, 0);
    scene->addChild(node.get());
    frames(2);
    EXPECT_EQ(fired, 2);
    node->removeFromParent();  // cleanup stops its timers for good
    scene->addChild(node.get());
    frames(2);
    EXPECT_EQ(fired, 2);
}

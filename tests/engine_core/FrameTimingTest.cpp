// Actions and timers driven by the real frame step, as the game sees them.

#include "EngineFixture.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Node.h"

using namespace engine;

using FrameTimingTest = EngineTest;

// The loop steps one frame at a time so that each call-back can log the number of the frame being
// stepped. At 60 frames a second the 0.2 s move ends on frame 12, the 0.1 s delay on 12 + 6 = 18,
// and the separate 0.3 s timer also on 18.
TEST_F(FrameTimingTest, ActionsStepInTheFrameLoopAndEndOnExactFrames) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int frame = 0;
    std::vector<std::pair<std::string, int>> events;
    node->runAction(Sequence::create({MoveTo::create(0.2f, {100, 0}),
                                      CallFunc::create([&] { events.emplace_back("moved", frame); }),
                                      DelayTime::create(0.1f),
                                      CallFunc::create([&] { events.emplace_back("waited", frame); })}));
    scene->scheduleOnce([&](float) { events.emplace_back("timer", frame); }, 0.3f, "t");
    for (frame = 1; frame <= 30; ++frame) {
        frames(1);
        if (frame == 11) {
            // After 11 of its 12 frames the move is still short of the target, at about 91.7.
            EXPECT_LT(node->positionX(), 100.0f);
        }
    }
    EXPECT_EQ(node->positionX(), 100.0f);
    // Actions step before timers within a frame, so the sequence's call-back precedes the timer.
    const std::vector<std::pair<std::string, int>> expected = {{"moved", 12}, {"waited", 18}, {"timer", 18}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(FrameTimingTest, ActionsOfANodeWaitWhileTheLoopIsStoppedOrTheNodeIsPaused) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveTo::create(0.2f, {120, 0}));
    SceneManager::instance().stopAnimation();
    frames(20);
    EXPECT_EQ(node->positionX(), 0.0f);
    SceneManager::instance().startAnimation();
    // The loop runs again from here, so the next 20 frames test the node's own pause and nothing
    // else.
    node->pause();
    frames(20);
    EXPECT_EQ(node->positionX(), 0.0f);
    node->resume();
    frames(6);
    // Six of the move's twelve frames give 120 * 6 / 12 = 60. Had the 40 held-back frames counted,
    // the node would already stand at 120.
    EXPECT_NEAR(node->positionX(), 60.0f, 1e-3f);
}

// Actions that change one property of a node: how far they are on a given step, the step they
// end on at 60 fps, and that they leave the node alone once stopped or finished.

#include "ActionTest.h"

#include "engine/actions/IntervalActions.h"
#include "engine/actions/ProgressTarget.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A node that shows a percentage, as the bar progress node does.
class BarNode : public Node, public ProgressTarget {
public:
    void setPercentage(float p) override { m_percentage = p; }
    float percentage() const override { return m_percentage; }

private:
    // Outside the range the tests drive it through, so a bar the action never wrote to cannot pass
    // for one at its start.
    float m_percentage = -1;
};

}  // namespace

using PropertyActionsTest = ActionTest;

// Checks a point on the way within a tolerance and the end exactly. Progress on step n is n / 60
// over the duration: MoveTo over 0.2 s is halfway on step 6, so x has gone from 10 to 5.15 on its
// way to 0.3. FadeIn on step 3 has covered a quarter of 155, giving 138.75, rounded to 139. The
// 0.04 s snap lasts 2.4 steps, so step 1 covers 1 / 2.4 and step 3 ends it. RotateTo 390 passes
// 210 halfway; the short way from 30 would not turn at all.
TEST_F(PropertyActionsTest, ReachTheirStateOnTimeAndEndOnTheExpectedStep) {
    struct Case {
        const char* name;
        RefPtr<Action> action;
        int midStep;  // 0: before the first step
        NodeState mid;
        int doneStep;
        NodeState end;
    };
    // The node starts at (10, 20), opacity 100, scale (1, 2), rotation 30.
    const Case cases[] = {
        {"MoveTo", MoveTo::create(0.2f, {0.3f, 0.7f}), 6, moved({5.15f, 10.35f}), 12, moved({0.3f, 0.7f})},
        {"MoveTo untouched before the first step", MoveTo::create(0.2f, {110, 220}), 0, kStart, 12, moved({110, 220})},
        {"MoveTo of a snap (0.04 s)", MoveTo::create(0.04f, {0, 0}), 1, moved({10 - 10 / 2.4f, 20 - 20 / 2.4f}), 3,
         moved({0, 0})},
        {"MoveTo of half a second", MoveTo::create(0.5f, {40, 20}), 29, moved({39, 20}), 30, moved({40, 20})},
        {"zero-length MoveTo", MoveTo::create(0, {5, 5}), 0, kStart, 1, moved({5, 5})},
        {"MoveBy", MoveBy::create(0.2f, {100, -20}), 6, moved({60, 10}), 12, moved({110, 0})},
        {"MoveBy whose duration is a hair above its frame count", MoveBy::create(241 / 60.0f, {60, 0}), 0, kStart, 241,
         moved({70, 20})},
        {"FadeIn", FadeIn::create(0.2f), 3, faded(139), 12, faded(255)},
        {"FadeOut", FadeOut::create(0.2f), 3, faded(75), 12, faded(0)},
        {"FadeTo", FadeTo::create(0.1f, 200), 3, faded(150), 6, faded(200)},
        {"ScaleTo uniform", ScaleTo::create(0.2f, 3), 6, scaled(2, 2.5f), 12, scaled(3, 3)},
        {"ScaleTo x and y", ScaleTo::create(0.2f, 3, 0.5f), 6, scaled(2, 1.25f), 12, scaled(3, 0.5f)},
        {"RotateTo goes straight, not the short way round", RotateTo::create(0.2f, 390), 6, turned(210), 12,
         turned(390)},
        {"RotateBy", RotateBy::create(0.2f, -90), 6, turned(-15), 12, turned(-60)},
        {"DelayTime", DelayTime::create(0.3f), 17, kStart, 18, kStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        m_node->runAction(c.action.get());
        // A midStep of 0 runs nothing, which shows that runAction() alone leaves the node as it
        // was.
        frames(c.midStep);
        expectState(c.mid, *m_node);
        // runToEnd() returns the total step count, as m_frame carries on from midStep; the limit
        // of 300 lies above the longest case, 241.
        EXPECT_EQ(c.doneStep, runToEnd(300));
        expectExactState(c.end, *m_node);
        // Finished actions no longer hold the node.
        m_node->setPosition(1, 2);
        frames(3);
        EXPECT_EQ(Vec2(1, 2), m_node->position());
    }
}

TEST_F(PropertyActionsTest, StoppedMidwayTheNodeStaysWhereItWas) {
    const RefPtr<Action> actions[] = {
        MoveTo::create(0.2f, {110, 220}),
        FadeOut::create(0.2f),
        ScaleTo::create(0.2f, 3, 2),
        RotateBy::create(0.2f, 90),
        Sequence::create({MoveBy::create(0.05f, {10, 0}), MoveBy::create(0.2f, {0, 10})}),
        Spawn::create({MoveTo::create(0.2f, {0, 0}), FadeIn::create(0.3f)}),
        Repeat::create(RotateBy::create(0.05f, 10), 5),
        RepeatForever::create(MoveBy::create(0.05f, {5, 5})),
    };
    for (size_t i = 0; i < std::size(actions); ++i) {
        SCOPED_TRACE(i);
        fresh();
        m_node->runAction(actions[i].get());
        // Five steps, 0.083 s, fall in the second MoveBy of the sequence and the second cycle of
        // both repeats, the first part having ended on step 3.
        frames(5);
        const NodeState stoppedAt = NodeState::of(*m_node);
        m_node->stopAction(actions[i].get());
        // Enough to pass the end of the longest finite action, 18 steps, had it not been stopped.
        frames(20);
        expectExactState(stoppedAt, *m_node);
        EXPECT_EQ(0, m_node->numberOfRunningActions());
    }
}

TEST_F(PropertyActionsTest, ProgressFromToDrivesAProgressTargetAndKeepsTimeOnOtherNodes) {
    struct Case {
        float duration, from, to;
        int midStep;
        float mid;
        int doneStep;
    };
    // Halfway through 0.2 s, a run down from 100 to 20 stands at 60; one step of the 1200 in 20 s
    // adds 100 / 1200.
    const Case cases[] = {
        {10, 0, 100, 300, 50, 600},  // the 10 s loading bar
        {20, 0, 100, 1, 100 / 1200.0f, 1200},
        {0.2f, 100, 20, 6, 60, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        fresh();
        RefPtr<BarNode> bar(createObject<BarNode>());
        bar->onEnter();
        bar->runAction(ProgressFromTo::create(c.duration, c.from, c.to));
        frames(c.midStep);
        EXPECT_NEAR(c.mid, bar->percentage(), 1e-3);
        // Stops one step short of the end, 299 steps further in the first case, so the checks
        // around the last step pin the finish to exactly that step.
        frames(c.doneStep - 1 - c.midStep);
        EXPECT_EQ(1, bar->numberOfRunningActions());
        frames(1);
        EXPECT_EQ(0, bar->numberOfRunningActions());
        EXPECT_EQ(c.to, bar->percentage());

        // A node that shows no percentage is left alone, but the action still takes its time.
        fresh();
        // Swallows what the action may log about a node that is no progress target.
        setLogSink([](const std::string&) {});
        m_node->runAction(ProgressFromTo::create(c.duration, c.from, c.to));
        EXPECT_EQ(c.doneStep, runToEnd(2000));
        setLogSink(nullptr);
        expectExactState(kStart, *m_node);
    }
}

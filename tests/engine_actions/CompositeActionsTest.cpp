// Sequences, spawns and repeats: on which 60 fps step every call-back inside them runs, when the
// whole action ends, that copies run like the originals, and that bad input is refused.

#include "ActionTest.h"

#include "engine/actions/Animate.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Log.h"

#include <functional>
#include <optional>

using namespace engine;

using CompositeActionsTest = ActionTest;

// Compares the whole list of recorded calls, order included, so a missing, extra, early or
// misplaced call-back fails alike.
TEST_F(CompositeActionsTest, CallbacksRunOnTheStepTheirTimeIsReachedInOrder) {
    // Cycles without length are the odd case: Repeat runs all its rounds within one step, three
    // calls on step 1, while RepeatForever does one round a step, as it would otherwise never
    // leave the step.
    struct Case {
        const char* name;
        RefPtr<Action> action;
        int steps;
        Calls calls;
        int doneStep;  // -1: still running after `steps`
        std::optional<Vec2> endPosition;
    };
    // Looks up m_node when it runs, as fresh() replaces the node for each case; called with
    // another node it records nothing, and the call list then comes up short.
    CallFuncN* onItsNode = CallFuncN::create([this](Node* n) {
        if (n == m_node.get()) m_calls.emplace_back("N", m_frame);
    });
    // In its case this runs at 0.15 s, step 9, three steps after the 0.1 s MoveTo ended on step 6.
    // The spawn lasts until step 18, so if it went on applying the ended child, the node would be
    // back at (0, 0) instead of (5, 5).
    CallFuncN* placeAt55 = CallFuncN::create([](Node* n) { n->setPosition(5, 5); });
    auto delay = [](float d) { return DelayTime::create(d); };
    // A call-back runs on the first step at or past the sum of the durations before it, at 60
    // steps a second. Delays of 0.01 and 0.005 s add up to 0.9 of a step, so everything in that
    // case falls on step 1. Cycles of 0.07 s end at 4.2, 8.4, 12.6 and 16.8 steps, hence 5, 9, 13
    // and 17; rounding each cycle up by itself would give 5, 10, 15 and 20. The 1.4 s cycle is 84
    // steps, so its A comes on 6 and again on 90.
    const Case cases[] = {
        {"move, call-back, delay, call-back",
         Sequence::create({MoveTo::create(0.2f, {110, 220}), mark("A"), delay(0.1f), mark("B")}),
         30,
         {{"A", 12}, {"B", 18}},
         18,
         Vec2(110, 220)},
        {"a call-back on its own runs once", mark("A"), 5, {{"A", 1}}, 1, {}},
        {"two call-backs together on the first step",
         Sequence::create({mark("X"), mark("Y")}),
         5,
         {{"X", 1}, {"Y", 1}},
         1,
         {}},
        {"call-back, move, call-back",
         Sequence::create({mark("A"), MoveBy::create(0.1f, {10, 0}), mark("B")}),
         10,
         {{"A", 1}, {"B", 6}},
         6,
         Vec2(20, 20)},
        {"several call-backs reached within one step",
         Sequence::create({delay(0.01f), mark("A"), delay(0.005f), mark("B"), mark("C")}),
         3,
         {{"A", 1}, {"B", 1}, {"C", 1}},
         1,
         {}},
        {"zero-length intervals between call-backs",
         Sequence::create({mark("A"), delay(0), mark("B"), MoveTo::create(0, {1, 1}), mark("C")}),
         3,
         {{"A", 1}, {"B", 1}, {"C", 1}},
         1,
         Vec2(1, 1)},
        {"nested sequences",
         Sequence::create({Sequence::create({delay(0.1f), mark("A")}),
                           Sequence::create({mark("B"), delay(0.05f), mark("C")}), mark("D")}),
         15,
         {{"A", 6}, {"B", 6}, {"C", 9}, {"D", 9}},
         9,
         {}},
        {"long delays stay on exact frames",
         Sequence::create({delay(10), mark("A"), delay(10), mark("B")}),
         1210,
         {{"A", 600}, {"B", 1200}},
         1200,
         {}},
        {"call-back with its node", Sequence::create({delay(0.05f), onItsNode}), 5, {{"N", 3}}, 3, {}},
        {"repeat of delay and call-back",
         Repeat::create(Sequence::create({delay(0.05f), mark("C")}), 3),
         15,
         {{"C", 3}, {"C", 6}, {"C", 9}},
         9,
         {}},
        {"repeat ends a cycle before it starts the next",
         Repeat::create(Sequence::create({mark("A"), delay(0.1f), mark("B")}), 2),
         15,
         {{"A", 1}, {"B", 6}, {"A", 6}, {"B", 12}},
         12,
         {}},
        {"repeated move starts each cycle where the last one ended",
         Repeat::create(Sequence::create({MoveBy::create(0.05f, {10, 0}), mark("C")}), 3),
         15,
         {{"C", 3}, {"C", 6}, {"C", 9}},
         9,
         Vec2(40, 20)},
        {"repeat of a call-back runs every cycle at once",
         Repeat::create(mark("C"), 3),
         3,
         {{"C", 1}, {"C", 1}, {"C", 1}},
         1,
         {}},
        {"repeat inside a sequence",
         Sequence::create({Repeat::create(Sequence::create({delay(0.1f), mark("R")}), 2), mark("E")}),
         15,
         {{"R", 6}, {"R", 12}, {"E", 12}},
         12,
         {}},
        {"spawn ends with its longest child, shorter ones on their own time",
         Spawn::create({Sequence::create({delay(0.1f), mark("S")}), Sequence::create({delay(0.3f), mark("L")}),
                        MoveTo::create(0.2f, {0, 0})}),
         25,
         {{"S", 6}, {"L", 18}},
         18,
         Vec2(0, 0)},
        {"spawn leaves the node alone after a shorter child ends",
         Spawn::create({MoveTo::create(0.1f, {0, 0}), Sequence::create({delay(0.15f), placeAt55}), delay(0.3f)}),
         25,
         {},
         18,
         Vec2(5, 5)},
        {"spawn inside a sequence",
         Sequence::create({Spawn::create({MoveBy::create(0.1f, {10, 0}), FadeOut::create(0.2f)}), mark("A")}),
         15,
         {{"A", 12}},
         12,
         Vec2(20, 20)},
        {"repeat forever",
         RepeatForever::create(Sequence::create({delay(0.1f), mark("F")})),
         30,
         {{"F", 6}, {"F", 12}, {"F", 18}, {"F", 24}, {"F", 30}},
         -1,
         {}},
        {"repeat forever keeps cycles on the total time, not a whole number of steps each",
         RepeatForever::create(Sequence::create({delay(0.07f), mark("F")})),
         30,
         {{"F", 5}, {"F", 9}, {"F", 13}, {"F", 17}, {"F", 21}, {"F", 26}, {"F", 30}},
         -1,
         {}},
        {"repeat forever of a 1.4 s cycle (the finger tutorial)",
         RepeatForever::create(
             Sequence::create({delay(0.1f), mark("A"), ScaleTo::create(0.3f, 1.0f), mark("B"), delay(0.1f), mark("C"),
                               MoveTo::create(0.6f, {300, 400}), ScaleTo::create(0.3f, 1.2f)})),
         120,
         {{"A", 6}, {"B", 24}, {"C", 30}, {"A", 90}, {"B", 108}, {"C", 114}},
         -1,
         {}},
        {"repeat forever of a call-back runs it once a step",
         RepeatForever::create(mark("I")),
         3,
         {{"I", 1}, {"I", 2}, {"I", 3}},
         -1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        m_node->runAction(c.action.get());
        int doneStep = -1;
        // Goes through all the steps even after the action has ended, unlike runToEnd(), so a
        // call-back that ran late would still be recorded. doneStep keeps the first step without a
        // running action.
        for (int i = 0; i < c.steps; ++i) {
            frames(1);
            if (doneStep < 0 && m_node->numberOfRunningActions() == 0) doneStep = m_frame;
        }
        EXPECT_EQ(c.calls, m_calls);
        EXPECT_EQ(c.doneStep, doneStep);
        if (c.endPosition) {
            EXPECT_EQ(*c.endPosition, m_node->position());
        }
    }
}

// Runs the clone of a half-finished action beside a newly built one, on two nodes in the same
// state and started on the same step, so progress carried over into the clone would set them
// apart.
TEST_F(CompositeActionsTest, ACloneRunsLikeAFreshOriginalEvenWhenTakenMidRun) {
    // The steps on which a call-back ran, per node.
    std::vector<std::pair<Node*, int>> calls;
    // Records the node too, because three nodes run these actions at once. It refers to the local
    // list, so no step may run after this function returns; TearDown() clears the manager without
    // stepping it.
    auto call = [&] { return CallFuncN::create([&](Node* n) { calls.emplace_back(n, m_frame); }); };
    auto sequence = [&] {
        return Sequence::create({MoveBy::create(0.1f, {10, 5}), call(), RotateBy::create(0.1f, 45), call()});
    };
    auto spawn = [&] {
        return Spawn::create({FadeTo::create(0.2f, 10), ScaleTo::create(0.1f, 2, 3),
                              Sequence::create({DelayTime::create(0.05f), call()})});
    };
    auto repeat = [&] {
        return Repeat::create(Sequence::create({MoveTo::create(0.05f, {0, 0}), call(), MoveBy::create(0.05f, {30, 0})}),
                              3);
    };
    auto forever = [&] {
        return RepeatForever::create(Sequence::create({RotateTo::create(0.1f, 90), call(), RotateTo::create(0.1f, 0)}));
    };
    const std::function<Action*()> makers[] = {sequence, spawn, repeat, forever};
    for (size_t i = 0; i < std::size(makers); ++i) {
        SCOPED_TRACE(i);
        fresh();
        calls.clear();
        Action* original = m_node->runAction(makers[i]());
        // Four steps, 0.067 s, leave all four shapes unfinished (the shortest last 12 steps), so
        // the original is still running when it is cloned. The spawn and the repeat have by then
        // already run their call-back, on step 3.
        frames(4);

        auto makeNode = [] {
            RefPtr<Node> n(Node::create());
            applyStart(*n);
            n->onEnter();
            return n;
        };
        RefPtr<Node> copyNode = makeNode(), freshNode = makeNode();
        copyNode->runAction(original->clone());
        freshNode->runAction(makers[i]());
        const int startFrame = m_frame;
        // Forty steps take the finite shapes past their ends, at 12, 12 and 18, and the endless
        // one through three 12-step cycles.
        for (int f = 0; f < 40; ++f) {
            frames(1);
            expectExactState(NodeState::of(*freshNode), *copyNode);
            EXPECT_EQ(freshNode->numberOfRunningActions(), copyNode->numberOfRunningActions());
        }
        std::vector<int> copySteps, freshSteps;
        for (auto& [n, step] : calls) {
            // Counted from the common start: the sequence's call-backs on steps 10 and 16 become 6
            // and 12. Calls from the original's node match neither test and are left out.
            if (n == copyNode.get()) copySteps.push_back(step - startFrame);
            if (n == freshNode.get()) freshSteps.push_back(step - startFrame);
        }
        // Two empty lists would also be equal, so this makes sure there were calls to compare.
        EXPECT_FALSE(freshSteps.empty());
        EXPECT_EQ(freshSteps, copySteps);
    }
}

TEST_F(CompositeActionsTest, BadInputIsReportedAndRefused) {
    static int s_lines;
    setLogSink([](const std::string&) { ++s_lines; });
    const std::vector<FiniteTimeAction*> none;
    struct Case {
        const char* name;
        // Deferred, so the refusal and its log line happen inside the loop, after the counter is
        // set to zero.
        std::function<Ref*()> make;
    };
    const Case cases[] = {
        {"empty sequence", [&] { return Sequence::create(none); }},
        {"sequence with a null",
         [] {
             // A valid child beside the null does not save the sequence; the spawn case puts the
             // null first, so both positions are covered.
             return Sequence::create({DelayTime::create(1), nullptr});
         }},
        {"empty spawn", [&] { return Spawn::create(none); }},
        {"spawn with a null",
         [] {
             return Spawn::create({nullptr, DelayTime::create(1)});
         }},
        {"repeat of nothing", [] { return Repeat::create(nullptr, 2); }},
        {"repeat zero times", [] { return Repeat::create(DelayTime::create(1), 0); }},
        {"repeat forever of nothing", [] { return RepeatForever::create(nullptr); }},
        {"call-back without a function", [] { return CallFunc::create(nullptr); }},
        {"animate without an animation", [] { return Animate::create(nullptr); }},
        {"animation with a negative delay", [] { return Animation::create({}, -0.1f); }},
        {"animation played zero times", [] { return Animation::create({}, 0.1f, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_lines = 0;
        EXPECT_EQ(nullptr, c.make());
        // Exactly one line: none would mean a silent refusal, two the same mistake reported twice.
        EXPECT_EQ(1, s_lines);
    }
    setLogSink(nullptr);
}

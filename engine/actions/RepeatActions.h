#pragma once
// Runs one finite action over and over. Each cycle restarts the inner action on the target, so
// it takes its start values from where the previous cycle left the node, and the call-backs in
// an inner sequence run once per cycle, in order, on the frames their times come.

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs the inner action a fixed number of times.
class Repeat : public ActionInterval {
public:
    // Runs `action` `times` times, at least once (autoreleased); nullptr for a null action or times < 1.
    static Repeat* create(FiniteTimeAction* action, int times);
    // Initialisation step run by create().
    bool init(FiniteTimeAction* action, int times);

    // Starts the clock; the first cycle starts on the first step.
    void startWithTarget(Node* target) override;
    // Stops the running cycle (the node keeps its state) and unbinds the target.
    void stop() override;
    // Shows the state at fraction t of all cycles.
    void update(float t) override;
    // Completes every cycle that ends by `seconds` and shows the current one at its local time.
    void updateAtTime(double seconds) override;
    // A fresh copy with a fresh copy of the inner action (autoreleased).
    Repeat* clone() const override;
    // How many times the inner action runs.
    int times() const { return m_times; }

private:
    RefPtr<FiniteTimeAction> m_inner;
    int m_times = 1;
    int m_cyclesDone = 0;
    bool m_innerStarted = false;
};

// Runs the inner action until stopped; it is never done, so it cannot be part of a sequence.
class RepeatForever : public Action {
public:
    // Runs `action` until stopped (autoreleased); nullptr for a null action.
    static RepeatForever* create(FiniteTimeAction* action);
    // Initialisation step run by create().
    bool init(FiniteTimeAction* action);

    // Starts the clock; the first cycle starts on the first step.
    void startWithTarget(Node* target) override;
    // Stops the running cycle (the node keeps its state) and unbinds the target.
    void stop() override;
    // Always false: only stopping ends it.
    bool isDone() const override { return false; }
    // Advances dt, completing every cycle that ends in it; a zero-length inner action runs once
    // per step, since completing "all" of its cycles would never end.
    void step(float dt) override;
    // Does nothing: an endless action has no overall progress.
    void update(float /*t*/) override {}
    // A fresh copy with a fresh copy of the inner action (autoreleased).
    RepeatForever* clone() const override;

private:
    // Starts the inner action for the current cycle unless it already runs.
    void startCycle();
    // Runs the current cycle to its end; false when a call-back stopped or restarted this action.
    bool finishCycle();

    RefPtr<FiniteTimeAction> m_inner;
    // Seconds into the current cycle.
    double m_cycleElapsed = 0;
    bool m_innerStarted = false;
    uint32_t m_run = 0;
};

}  // namespace engine

#pragma once
// The base of actions that take time. Elapsed time is kept in double precision and compared with
// the duration within kTimeEpsilon, so float frame intervals that sum to a hair under the
// duration still end on the expected frame (0.2 s at 60 fps ends on the 12th step). Containers
// (sequence, spawn, repeat) hand their children the exact seconds through updateAtTime instead
// of a rounded fraction, so nested timings stay exact too.

#include "engine/actions/Action.h"

#include <cstdint>

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    // Binds the target and starts the clock at zero.
    void startWithTarget(Node* target) override;
    // Unbinds the target; the node keeps the state it reached.
    void stop() override;
    // True once a step has reached the duration (a zero-length action after its first step).
    bool isDone() const override;
    // Adds dt to the elapsed time and shows the state reached; the finishing step shows the end.
    void step(float dt) override;
    // Shows the state `seconds` after the start (the end state from the duration on).
    virtual void updateAtTime(double seconds);
    // Seconds stepped since the start.
    double elapsed() const { return m_elapsed; }
    // Shows a child of a container `seconds` after the child's own start: intervals get the
    // exact time, other finite actions the fraction of their duration.
    static void updateChildAt(FiniteTimeAction* child, double seconds);

protected:
    // The seconds at fraction t of the duration (exactly the duration from t = 1 on).
    double secondsAt(float t) const {
        return t >= 1 ? static_cast<double>(m_duration) : t * static_cast<double>(m_duration);
    }
    // Sets the duration; a negative one is reported and taken as zero.
    bool initWithDuration(float duration);
    double m_elapsed = 0;
    bool m_stepped = false;
    // Changes on every start and stop; a container compares it around a child's update to see
    // whether a call-back stopped or restarted the container meanwhile. (The objects stay alive:
    // the action manager holds the running action while it steps and containers hold children.)
    uint32_t m_run = 0;
};

}  // namespace engine

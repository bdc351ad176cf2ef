/*
 * Turns frame times into progress: step() adds to the clock and passes seconds to updateAtTime(),
 * which calls update() with a fraction. Subclasses that need exact seconds override
 * updateAtTime(), and updateChildAt() enters there without touching the child's own clock.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_stepped = false;
    ++m_run;
}

void ActionInterval::stop() {
    ++m_run;
    FiniteTimeAction::stop();
}

// m_stepped keeps a zero-length action from counting as done before its first step has shown the
// end state.
bool ActionInterval::isDone() const { return m_stepped && m_elapsed + kTimeEpsilon >= m_duration; }

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    m_stepped = true;
    // The finishing step lands on the end state even when the sum of frame times is a hair short.
    updateAtTime(isDone() ? static_cast<double>(m_duration) : m_elapsed);
}

void ActionInterval::updateAtTime(double seconds) {
    // Testing the duration first also keeps the division below away from zero; 0.5 s of 2 s gives
    // update(0.25).
    if (m_duration <= 0 || seconds + kTimeEpsilon >= m_duration) {
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::max(0.0, seconds) / m_duration));
}

bool ActionInterval::initWithDuration(float duration) {
    if (duration < 0) {
        logLine("action: negative duration " + std::to_string(duration) + " taken as 0");
        duration = 0;
    }
    m_duration = duration;
    return true;
}

void ActionInterval::updateChildAt(FiniteTimeAction* child, double seconds) {
    if (auto* interval = dynamic_cast<ActionInterval*>(child)) {
        interval->updateAtTime(seconds);
        return;
    }
    const float d = child->duration();
    child->update(d <= 0 ? 1.0f : static_cast<float>(std::clamp(seconds / d, 0.0, 1.0)));
}

}  // namespace engine

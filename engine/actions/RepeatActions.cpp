/*
 * Both classes run one inner action again and again, taking it through start, update and stop in
 * each cycle. Repeat works out the current cycle from the total time, while RepeatForever adds up
 * dt and keeps the remainder. In both, m_innerStarted marks an inner action that has been started
 * and not yet stopped. Because an inner update can run a call-back that stops or restarts the
 * repeat, m_run is copied beforehand and compared afterwards.
 */
#include "engine/actions/RepeatActions.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, int times) { return createObject<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, int times) {
    if (!action) {
        logLine("Repeat: no action given");
        return false;
    }
    if (times < 1) {
        logLine("Repeat: times must be at least 1, got " + std::to_string(times));
        return false;
    }
    m_inner = action;
    m_times = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->duration()) * times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_cyclesDone = 0;
    m_innerStarted = false;
}

void Repeat::stop() {
    if (m_innerStarted) {
        m_innerStarted = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) { updateAtTime(secondsAt(t)); }

void Repeat::updateAtTime(double seconds) {
    if (!m_target) return;
    // The total was rounded to float, so it can differ slightly from the sum of the cycles; once
    // it is reached, the remaining cycles all complete.
    const bool finishing = seconds + kTimeEpsilon >= m_duration;
    const double cycle = m_inner->duration();
    const uint32_t run = m_run;
    FiniteTimeAction* inner = m_inner.get();
    while (m_cyclesDone < m_times) {
        if (!m_innerStarted) {
            m_innerStarted = true;
            inner->startWithTarget(m_target);
        }
        const double cycleStart = cycle * m_cyclesDone;
        // With a cycle of 0.5 and seconds = 1.2, the cycles ending at 0.5 and 1.0 complete and the
        // third is shown at 0.2.
        if (finishing || cycleStart + cycle <= seconds + kTimeEpsilon) {
            inner->update(1.0f);
            if (run != m_run) return;
            m_innerStarted = false;
            ++m_cyclesDone;
            inner->stop();
            continue;
        }
        // The previous cycle may complete up to kTimeEpsilon early, which would make this local
        // time slightly negative.
        updateChildAt(inner, std::max(0.0, seconds - cycleStart));
        return;
    }
}

Repeat* Repeat::clone() const { return create(static_cast<FiniteTimeAction*>(m_inner->clone()), m_times); }

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return createObject<RepeatForever>(action); }

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        logLine("RepeatForever: no action given");
        return false;
    }
    m_inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_cycleElapsed = 0;
    m_innerStarted = false;
    ++m_run;
}

void RepeatForever::stop() {
    // Changed before the inner action stops, so a finishCycle() still on the call stack sees the
    // difference and leaves the state alone.
    ++m_run;
    if (m_innerStarted) {
        m_innerStarted = false;
        m_inner->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!m_target) return;
    const double cycle = m_inner->duration();
    if (cycle <= 0) {
        finishCycle();
        return;
    }
    m_cycleElapsed += dt;
    while (m_cycleElapsed + kTimeEpsilon >= cycle) {
        // On false the elapsed time belongs to a stopped or newly started run, so nothing may be
        // subtracted from it.
        if (!finishCycle()) return;
        // Carrying the remainder keeps later cycles on the frames the total time gives them.
        m_cycleElapsed -= cycle;
    }
    startCycle();
    ActionInterval::updateChildAt(m_inner.get(), std::max(0.0, m_cycleElapsed));
}

void RepeatForever::startCycle() {
    if (m_innerStarted) return;
    m_innerStarted = true;
    m_inner->startWithTarget(m_target);
}

bool RepeatForever::finishCycle() {
    const uint32_t run = m_run;
    // One long step can span several cycles, so the inner action may not have been started for
    // this one yet.
    startCycle();
    m_inner->update(1.0f);
    if (run != m_run) return false;
    m_innerStarted = false;
    m_inner->stop();
    return true;
}

RepeatForever* RepeatForever::clone() const { return create(static_cast<FiniteTimeAction*>(m_inner->clone())); }

}  // namespace engine

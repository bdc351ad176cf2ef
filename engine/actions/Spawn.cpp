/*
 * Runs all children on one shared clock that begins at zero for each of them. m_finished has one
 * flag per child: startWithTarget() clears them, and a flag is set when its child completes or the
 * spawn stops, so a child is stopped once per run.
 */
#include "engine/actions/Spawn.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createObject<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        logLine("Spawn: no actions given");
        return false;
    }
    float longest = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            logLine("Spawn: action " + std::to_string(i) + " is null");
            return false;
        }
        longest = std::max(longest, actions[i]->duration());
        m_actions.emplace_back(actions[i]);
    }
    // Nothing runs until the spawn starts.
    m_finished.assign(m_actions.size(), true);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The flags are all true before the first run and after a stop; left that way, updates would
    // skip every child.
    m_finished.assign(m_actions.size(), false);
    for (auto& a : m_actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (!m_finished[i]) {
            m_finished[i] = true;
            m_actions[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) { updateAtTime(secondsAt(t)); }

void Spawn::updateAtTime(double seconds) {
    if (!m_target) return;
    const bool finishing = seconds + kTimeEpsilon >= m_duration;
    const uint32_t run = m_run;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* child = m_actions[i].get();
        // With durations of 1 and 3, seconds = 1.5 completes the first child at t = 1 and shows
        // the second at 1.5.
        if (finishing || child->duration() <= seconds + kTimeEpsilon) {
            child->update(1.0f);
            // A call-back stopped or restarted this spawn: the other children are not ours to advance.
            if (run != m_run) return;
            m_finished[i] = true;
            child->stop();
        } else {
            updateChildAt(child, seconds);
            // An unfinished child can be a sequence that runs a call-back midway, so the check is
            // needed here as well.
            if (run != m_run) return;
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    // The cast holds because the clone of a finite action is finite too.
    for (const auto& a : m_actions) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return create(copies);
}

}  // namespace engine

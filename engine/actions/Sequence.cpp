/*
 * Turns the list of actions into a timeline of end times and moves along it with m_current, which
 * only goes forward during a run. m_currentStarted tells whether the child at that index has been
 * started and not yet stopped, so stop() knows if there is one to stop.
 */
#include "engine/actions/Sequence.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return createObject<Sequence>(actions); }

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        logLine("Sequence: no actions given");
        return false;
    }
    double end = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            logLine("Sequence: action " + std::to_string(i) + " is null");
            return false;
        }
        // Durations of 1, 0 and 2 give the ends 1, 1 and 3, so the zero-length child completes in
        // the same update as the first.
        end += actions[i]->duration();
        m_actions.emplace_back(actions[i]);
        m_ends.push_back(end);
    }
    return initWithDuration(static_cast<float>(end));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // After the last child completes, m_current equals the number of children and must not be used
    // as an index.
    if (m_currentStarted && m_current < m_actions.size()) {
        m_currentStarted = false;
        m_actions[m_current]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) { updateAtTime(secondsAt(t)); }

void Sequence::updateAtTime(double seconds) {
    if (!m_target) return;
    // Once the sequence itself is over every child runs to its end, whatever rounding says.
    const bool finishing = seconds + kTimeEpsilon >= m_duration;
    const uint32_t run = m_run;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* child = m_actions[m_current].get();
        if (!m_currentStarted) {
            m_currentStarted = true;
            child->startWithTarget(m_target);
        }
        if (finishing || m_ends[m_current] <= seconds + kTimeEpsilon) {
            child->update(1.0f);
            // A call-back stopped or restarted this sequence: its state is no longer ours to advance.
            if (run != m_run) return;
            // The state moves on before the child is stopped, so a stop() reached from that call
            // does not stop the same child twice.
            m_currentStarted = false;
            ++m_current;
            child->stop();
            continue;
        }
        // With ends at 1 and 3, seconds = 1.5 shows the second child at 0.5.
        const double start = m_current == 0 ? 0.0 : m_ends[m_current - 1];
        updateChildAt(child, seconds - start);
        return;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    for (const auto& a : m_actions) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return create(copies);
}

}  // namespace engine

/*
 * Drives a percentage through the ProgressTarget interface, which is looked up once at the start,
 * used on each update and dropped at the stop.
 */
#include "engine/actions/ProgressFromTo.h"

#include "engine/actions/ProgressTarget.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return createObject<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent) {
    m_from = fromPercent;
    m_to = toPercent;
    return initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast of a null target is null too, so the test below checks target first and reports
    // only a real node of the wrong kind.
    m_progress = dynamic_cast<ProgressTarget*>(target);
    if (target && !m_progress)
        logOnce(std::string("ProgressFromTo: a ") + target->typeName() + " is not a progress indicator");
}

void ProgressFromTo::stop() {
    m_progress = nullptr;
    ActionInterval::stop();
}

void ProgressFromTo::update(float t) {
    // From 20 to 80, t = 0.25 shows 35.
    if (m_target && m_progress) m_progress->setPercentage(t >= 1 ? m_to : m_from + (m_to - m_from) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(m_duration, m_from, m_to); }

}  // namespace engine

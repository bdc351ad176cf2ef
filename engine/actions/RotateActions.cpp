/*
 * Both turns record the node's rotation at the start and set an absolute angle on each update, as
 * plain numbers that are not wrapped at 360.
 */
#include "engine/actions/RotateActions.h"

#include "engine/nodes/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) { return createObject<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    m_end = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = target->rotation();
}

void RotateTo::update(float t) {
    // From 350 to 10, t = 0.5 gives 180: the node turns back through 340 degrees, not forward
    // through 20.
    if (m_target) m_target->setRotation(t >= 1 ? m_end : m_start + (m_end - m_start) * t);
}

RotateTo* RotateTo::clone() const { return create(m_duration, m_end); }

RotateBy* RotateBy::create(float duration, float degrees) { return createObject<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    m_delta = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = target->rotation();
}

void RotateBy::update(float t) {
    // A start of 300 and a delta of 120 end at 420, which is passed on as it is.
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RotateBy* RotateBy::clone() const { return create(m_duration, m_delta); }

}  // namespace engine

/*
 * Both moves record the node's position when they start and work out each later position from that
 * record and the fraction t, so rounding does not build up from step to step. A position that
 * other code sets between two steps is overwritten by the next one.
 */
#include "engine/actions/MoveActions.h"

#include "engine/nodes/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, Vec2 position) { return createObject<MoveTo>(duration, position); }

bool MoveTo::init(float duration, Vec2 position) {
    m_end = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = target->position();
}

void MoveTo::update(float t) {
    if (!m_target) return;
    // start + (end - start) * 1 can miss the end by rounding; the end must be exact for snapping.
    m_target->setPosition(t >= 1 ? m_end : m_start + (m_end - m_start) * t);
}

MoveTo* MoveTo::clone() const { return create(m_duration, m_end); }

MoveBy* MoveBy::create(float duration, Vec2 delta) { return createObject<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, Vec2 delta) {
    m_delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = target->position();
}

void MoveBy::update(float t) {
    // Needs no special case at t = 1, since multiplying by 1 is exact: from x = 10 with a delta of
    // 5 the last step gives 15.
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

MoveBy* MoveBy::clone() const { return create(m_duration, m_delta); }

}  // namespace engine

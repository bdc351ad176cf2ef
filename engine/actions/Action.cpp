/*
 * Starting binds both target pointers; stopping clears only m_target, so originalTarget() still
 * answers afterwards.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    m_originalTarget = m_target = target;
}

void Action::stop() { m_target = nullptr; }

}  // namespace engine

/*
 * The frame time is ignored: step() runs update(1) and then marks completion, which a new start
 * clears.
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float /*dt*/) {
    update(1.0f);
    m_done = true;
}

}  // namespace engine

#pragma once
// The base of actions that happen at once: zero duration, complete on their first step.

#include "engine/actions/Action.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    // Binds the target; the action has not happened yet.
    void startWithTarget(Node* target) override;
    // True after the first step.
    bool isDone() const override { return m_done; }
    // Happens (update(1)) and completes.
    void step(float dt) override;

private:
    bool m_done = false;
};

}  // namespace engine

#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Node.h"

#include <algorithm>

namespace engine {

ActionManager& ActionManager::instance() {
    // The scheduler steps the actions at the start of every tick, before updates and timers.
    static ActionManager manager;
    static const bool hooked = [] {
        Scheduler::instance().setPreUpdateHook([](float dt) { manager.update(dt); });
        return true;
    }();
    (void)hooked;
    return manager;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    m_running.push_back({RefPtr<Action>(action), target, paused, true});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (auto& r : m_running)
        if (r.alive && r.action.get() == action) {
            r.alive = false;
            action->stop();
        }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& r : m_running)
        if (r.alive && r.target == target) {
            r.alive = false;
            r.action->stop();
        }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& r : m_running)
        if (r.alive && r.target == target && r.action->tag() == tag) {
            r.alive = false;
            r.action->stop();
            return;
        }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& r : m_running)
        if (r.alive && r.target == target && r.action->tag() == tag) return r.action.get();
    return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<int>(std::count_if(m_running.begin(), m_running.end(),
                                          [&](const Running& r) { return r.alive && r.target == target; }));
}

void ActionManager::pauseTarget(Node* target) {
    for (auto& r : m_running)
        if (r.target == target) r.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    for (auto& r : m_running)
        if (r.target == target) r.paused = false;
}

void ActionManager::update(float dt) {
    // Only the actions running when the frame began are stepped; each keeps its target alive
    // while it steps, since a call-back may remove the node from the tree.
    const size_t count = m_running.size();
    for (size_t i = 0; i < count; ++i) {
        if (!m_running[i].alive || m_running[i].paused) continue;
        RefPtr<Action> action = m_running[i].action;
        RefPtr<Node> keep(m_running[i].target);
        action->step(dt);
        // The vector may have grown during the step; index again.
        if (m_running[i].alive && action->isDone()) {
            m_running[i].alive = false;
            action->stop();
        }
    }
    std::erase_if(m_running, [](const Running& r) { return !r.alive; });
}

void ActionManager::reset() { m_running.clear(); }

}  // namespace engine

#pragma once
// Keeps the running actions of every node and steps them once per frame, before updates and
// timers. Actions added or removed while stepping take effect safely: a newly started action
// first steps on the next frame, a stopped one is never stepped again.

#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    static ActionManager& instance();

    // Starts the action on the target (the manager holds a reference until it ends).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every running action by dt.
    void update(float dt);
    // Removes everything (tests).
    void reset();

private:
    struct Running {
        RefPtr<Action> action;
        Node* target = nullptr;
        bool paused = false;
        bool alive = true;
    };
    std::vector<Running> m_running;
    bool m_stepping = false;
};

}  // namespace engine

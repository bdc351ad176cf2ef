#pragma once
// Actions change a node over time. The action manager steps every running action once per frame
// with the frame time; an interval action keeps its elapsed time in double precision and ends on
// the frame where it reaches its duration, so a 0.2 s move ends on the 12th frame at 60 fps.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to its target and resets its time; called when it starts running.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is unbound.
    virtual void stop();
    // True when the action has finished.
    virtual bool isDone() const = 0;
    // Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    // Sets the action's state at progress t in 0..1.
    virtual void update(float t) = 0;
    // A fresh copy that has not run.
    virtual Action* clone() const = 0;

    Node* target() const { return m_target; }
    // The node the action was started on (kept by wrappers that retarget inner actions).
    Node* originalTarget() const { return m_originalTarget; }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

// An action with a length in seconds (zero for instant actions).
class FiniteTimeAction : public Action {
public:
    float duration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }

protected:
    float m_duration = 0;
};

}  // namespace engine

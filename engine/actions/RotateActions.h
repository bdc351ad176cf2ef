#pragma once
// Turns a node over time (degrees, clockwise positive). Both go linearly from the rotation the
// node has when the action starts; neither takes the shortest way round.

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns to a fixed rotation.
class RotateTo : public ActionInterval {
public:
    // Turns to `degrees` in `duration` seconds (autoreleased).
    static RotateTo* create(float duration, float degrees);
    // Initialisation step run by create().
    bool init(float duration, float degrees);
    // Remembers the node's current rotation as the start.
    void startWithTarget(Node* target) override;
    // Sets the rotation at fraction t; t = 1 is exactly the target.
    void update(float t) override;
    // A fresh copy that has not run (autoreleased).
    RotateTo* clone() const override;

private:
    float m_start = 0;
    float m_end = 0;
};

// Turns by a fixed angle.
class RotateBy : public ActionInterval {
public:
    // Turns by `degrees` in `duration` seconds (autoreleased).
    static RotateBy* create(float duration, float degrees);
    // Initialisation step run by create().
    bool init(float duration, float degrees);
    // Remembers the node's current rotation as the start.
    void startWithTarget(Node* target) override;
    // Sets the rotation to start + degrees * t.
    void update(float t) override;
    // A fresh copy that has not run (autoreleased).
    RotateBy* clone() const override;

private:
    float m_start = 0;
    float m_delta = 0;
};

}  // namespace engine

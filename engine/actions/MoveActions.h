#pragma once
// Moves a node's position in a straight line over time.

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves from wherever the node is when the action starts to a fixed point.
class MoveTo : public ActionInterval {
public:
    // Moves to `position` (parent space) in `duration` seconds (autoreleased).
    static MoveTo* create(float duration, Vec2 position);
    // Initialisation step run by create().
    bool init(float duration, Vec2 position);
    // Remembers the node's current position as the start.
    void startWithTarget(Node* target) override;
    // Places the node at fraction t of the way; t = 1 is exactly the end point.
    void update(float t) override;
    // A fresh copy that has not run (autoreleased).
    MoveTo* clone() const override;

private:
    Vec2 m_start;
    Vec2 m_end;
};

// Moves by a fixed offset from wherever the node is when the action starts.
class MoveBy : public ActionInterval {
public:
    // Moves by `delta` in `duration` seconds (autoreleased).
    static MoveBy* create(float duration, Vec2 delta);
    // Initialisation step run by create().
    bool init(float duration, Vec2 delta);
    // Remembers the node's current position as the start.
    void startWithTarget(Node* target) override;
    // Places the node at start + delta * t.
    void update(float t) override;
    // A fresh copy that has not run (autoreleased).
    MoveBy* clone() const override;

private:
    Vec2 m_start;
    Vec2 m_delta;
};

}  // namespace engine

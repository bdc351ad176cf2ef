#pragma once
// Scales a node to a fixed x/y scale over time, from whatever it is when the action starts.

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    // Scales both axes to `scale` in `duration` seconds (autoreleased).
    static ScaleTo* create(float duration, float scale);
    // Scales to (`scaleX`, `scaleY`) in `duration` seconds (autoreleased).
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    // Initialisation step run by create().
    bool init(float duration, float scaleX, float scaleY);
    // Remembers the node's current scale as the start.
    void startWithTarget(Node* target) override;
    // Sets the scale at fraction t; t = 1 is exactly the target scale.
    void update(float t) override;
    // A fresh copy that has not run (autoreleased).
    ScaleTo* clone() const override;

private:
    float m_startX = 1, m_startY = 1;
    float m_endX = 1, m_endY = 1;
};

}  // namespace engine

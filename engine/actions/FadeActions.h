#pragma once
// Changes a node's opacity over time, from whatever it is when the action starts.

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

// Fades to a fixed opacity.
class FadeTo : public ActionInterval {
public:
    // Fades to `opacity` (0..255) in `duration` seconds (autoreleased).
    static FadeTo* create(float duration, uint8_t opacity);
    // Initialisation step run by create().
    bool init(float duration, uint8_t opacity);
    // Remembers the node's current opacity as the start.
    void startWithTarget(Node* target) override;
    // Sets the opacity at fraction t, rounded to the nearest step; t = 1 is exactly the target.
    void update(float t) override;
    // A fresh copy that has not run (autoreleased).
    FadeTo* clone() const override;

protected:
    uint8_t m_from = 0;
    uint8_t m_to = 0;
};

// Fades to fully opaque (255).
class FadeIn : public FadeTo {
public:
    // Fades in over `duration` seconds (autoreleased).
    static FadeIn* create(float duration);
    // A fresh copy that has not run (autoreleased).
    FadeIn* clone() const override;
};

// Fades to fully transparent (0).
class FadeOut : public FadeTo {
public:
    // Fades out over `duration` seconds (autoreleased).
    static FadeOut* create(float duration);
    // A fresh copy that has not run (autoreleased).
    FadeOut* clone() const override;
};

}  // namespace engine

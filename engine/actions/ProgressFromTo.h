#pragma once
// Runs a progress indicator from one percentage to another over time. The target node must be a
// ProgressTarget (the bar progress node); any other node is reported once and left alone.

#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressTarget;

class ProgressFromTo : public ActionInterval {
public:
    // Goes from `fromPercent` to `toPercent` (0..100) in `duration` seconds (autoreleased).
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    // Initialisation step run by create().
    bool init(float duration, float fromPercent, float toPercent);
    // Binds the target and finds its progress interface.
    void startWithTarget(Node* target) override;
    // Unbinds the target.
    void stop() override;
    // Sets the percentage at fraction t; t = 1 is exactly the end percentage.
    void update(float t) override;
    // A fresh copy that has not run (autoreleased).
    ProgressFromTo* clone() const override;

private:
    float m_from = 0;
    float m_to = 100;
    ProgressTarget* m_progress = nullptr;
};

}  // namespace engine

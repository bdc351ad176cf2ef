#pragma once
// Waits: changes nothing for its duration (a pause between the steps of a sequence).

#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    // Waits `duration` seconds (autoreleased).
    static DelayTime* create(float duration);
    // Initialisation step run by create().
    bool init(float duration) { return initWithDuration(duration); }
    // Does nothing: waiting has no visible state.
    void update(float /*t*/) override {}
    // A fresh copy that has not run (autoreleased).
    DelayTime* clone() const override;
};

}  // namespace engine

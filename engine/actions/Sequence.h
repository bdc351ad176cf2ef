#pragma once
// Runs finite actions one after another. Each child starts when the one before it ends, so it
// takes its start values (position, opacity...) from the state its predecessor left. On every
// step the sequence completes, in order, every child whose end time the sequence's clock has
// reached (even several in one frame, so instant children and call-backs run on the frame their
// time comes), then shows the current child at its own local time.

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace engine {

class Sequence : public ActionInterval {
public:
    // A sequence of the actions in order (autoreleased); nullptr if the list is empty or holds a null.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // A sequence of the actions in order (autoreleased); nullptr if the list is empty or holds a null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Initialisation step run by create().
    bool init(const std::vector<FiniteTimeAction*>& actions);

    // Starts the clock; the first child starts on the first step.
    void startWithTarget(Node* target) override;
    // Stops the running child (the node keeps its state) and unbinds the target.
    void stop() override;
    // Shows the state at fraction t of the whole duration.
    void update(float t) override;
    // Completes every child that ends by `seconds` and shows the current one at its local time.
    void updateAtTime(double seconds) override;
    // A fresh copy with fresh copies of the children (autoreleased).
    Sequence* clone() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    // End time of each child from the start of the sequence, summed in double precision.
    std::vector<double> m_ends;
    size_t m_current = 0;
    bool m_currentStarted = false;
};

}  // namespace engine

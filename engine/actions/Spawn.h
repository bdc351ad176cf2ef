#pragma once
// Runs finite actions at the same time. The spawn lasts as long as its longest child; a shorter
// child completes on the frame its own duration is reached and leaves the node alone after that.

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace engine {

class Spawn : public ActionInterval {
public:
    // The actions together (autoreleased); nullptr if the list is empty or holds a null.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    // The actions together (autoreleased); nullptr if the list is empty or holds a null.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    // Initialisation step run by create().
    bool init(const std::vector<FiniteTimeAction*>& actions);

    // Starts every child on the target.
    void startWithTarget(Node* target) override;
    // Stops the children still running (the node keeps its state) and unbinds the target.
    void stop() override;
    // Shows the state at fraction t of the longest duration.
    void update(float t) override;
    // Shows every child at `seconds`, completing those whose duration has been reached.
    void updateAtTime(double seconds) override;
    // A fresh copy with fresh copies of the children (autoreleased).
    Spawn* clone() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<bool> m_finished;
};

}  // namespace engine

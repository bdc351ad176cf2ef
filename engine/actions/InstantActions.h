#pragma once
// Call-backs as actions: placed in a sequence they run on the frame where the sequence's time
// reaches them, in the order given.

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

// Calls a function.
class CallFunc : public ActionInstant {
public:
    // Calls `fn` when the action happens (autoreleased).
    static CallFunc* create(std::function<void()> fn);
    // Initialisation step run by create().
    bool init(std::function<void()> fn);
    // Calls the function; it may stop actions or remove the node safely.
    void update(float t) override;
    // A fresh copy that has not run (autoreleased).
    CallFunc* clone() const override;

private:
    std::function<void()> m_fn;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    // Calls `fn(target)` when the action happens (autoreleased).
    static CallFuncN* create(std::function<void(Node*)> fn);
    // Initialisation step run by create().
    bool init(std::function<void(Node*)> fn);
    // Calls the function with the target; it may stop actions or remove the node safely.
    void update(float t) override;
    // A fresh copy that has not run (autoreleased).
    CallFuncN* clone() const override;

private:
    std::function<void(Node*)> m_fn;
};

}  // namespace engine

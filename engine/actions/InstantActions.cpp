/*
 * Both classes wrap a function that init() requires to be non-empty, so update() can call it
 * without a check; the inherited step() triggers that call.
 */
#include "engine/actions/InstantActions.h"

#include "engine/core/Log.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) { return createObject<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void()> fn) {
    if (!fn) {
        logLine("CallFunc: no function given");
        return false;
    }
    m_fn = std::move(fn);
    return true;
}

void CallFunc::update(float /*t*/) { m_fn(); }

CallFunc* CallFunc::clone() const { return create(m_fn); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return createObject<CallFuncN>(std::move(fn)); }

bool CallFuncN::init(std::function<void(Node*)> fn) {
    if (!fn) {
        logLine("CallFuncN: no function given");
        return false;
    }
    m_fn = std::move(fn);
    return true;
}

// m_target is passed as it stands, so the function gets null if the action is updated while
// unbound.
void CallFuncN::update(float /*t*/) { m_fn(m_target); }

CallFuncN* CallFuncN::clone() const { return create(m_fn); }

}  // namespace engine

/*
 * Creates autoreleased listeners, or null when memory runs out, and looks up touch claims.
 */
#include "engine/input/EventListener.h"

#include <algorithm>
#include <new>

namespace engine {

TouchListener* TouchListener::create() {
    auto* l = new (std::nothrow) TouchListener();
    if (l) l->autorelease();
    return l;
}

// Matches by pointer, so another Touch object with the same id does not count.
bool TouchListener::hasClaimed(const Touch* touch) const {
    return std::find(m_claimed.begin(), m_claimed.end(), touch) != m_claimed.end();
}

KeyListener* KeyListener::create() {
    auto* l = new (std::nothrow) KeyListener();
    if (l) l->autorelease();
    return l;
}

}  // namespace engine

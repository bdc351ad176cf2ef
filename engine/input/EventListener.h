#pragma once
// Input listeners. A listener is registered for a node ("scene-graph priority": the front-most
// node in paint order hears first) and is heard only while that node is in the running scene,
// not paused, and the listener is enabled.

#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"

#include <functional>
#include <vector>

namespace engine {

class Node;
class Touch;

// Passed to handlers; a handler may stop the event from reaching further listeners.
class Event {
public:
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

private:
    bool m_stopped = false;
};

class EventListener : public Ref {
public:
    // Enabled listeners hear events; a disabled one keeps its registration.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    Node* node() const { return m_node; }
    bool isRegistered() const { return m_registered; }

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
};

// Hears one touch at a time: a touch is claimed when onTouchBegan returns true, and only the
// claiming listeners hear its moves and its end. A swallowing listener that claims a touch
// keeps it from every listener behind it.
class TouchListener : public EventListener {
public:
    static TouchListener* create();
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool swallowTouches() const { return m_swallow; }
    // True when this listener claimed the touch.
    bool hasClaimed(const Touch* touch) const;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    TouchListener() = default;
    bool m_swallow = false;
    std::vector<const Touch*> m_claimed;
};

// Hears key presses and releases (the back key among them).
class KeyListener : public EventListener {
public:
    static KeyListener* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    KeyListener() = default;
};

}  // namespace engine

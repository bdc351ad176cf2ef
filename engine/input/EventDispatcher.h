#pragma once
// Delivers touches and keys to the listeners of the running scene, front-most node first.

#include "engine/core/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"

#include <vector>

namespace engine {

class Node;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    static EventDispatcher& instance();

    // Registers the listener for the node (the dispatcher holds a reference). A listener can be
    // registered once.
    void addListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeListenersForNode(Node* node);
    // Drops every listener of every node.
    void removeAllEventListeners();
    // Listeners of a paused node are kept but not heard.
    void pauseListenersForNode(Node* node, bool paused);
    // Switches all input delivery on or off.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Delivers one touch phase to the running scene's listeners.
    void dispatchTouch(TouchPhase phase, Touch* touch);
    // Delivers a key press or release.
    void dispatchKey(KeyCode key, bool pressed);
    // Registered listeners (tests).
    size_t listenerCount() const { return m_listeners.size(); }

private:
    std::vector<RefPtr<EventListener>> listenersInPriorityOrder() const;
    bool isHearing(const EventListener& l) const;

    std::vector<RefPtr<EventListener>> m_listeners;
    bool m_enabled = true;
};

}  // namespace engine

/*
 * Routes touches and keys to the listeners of the running scene, front-most node first.
 * Registering ties a listener to a node; each dispatch then numbers the scene tree in paint order
 * and walks a ranked copy of the list, so handlers may add or remove listeners during the walk.
 * isHearing is asked again just before a listener's turn, which makes a removal or pause by an
 * earlier handler count at once. Touches also carry state between calls: Began records a claim in
 * the listener, and the later phases follow that claim until the touch ends.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

EventDispatcher& EventDispatcher::instance() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

void EventDispatcher::addListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->m_registered) {
        logLine("event listener registered twice; the second registration is ignored");
        return;
    }
    listener->m_node = node;
    listener->m_registered = true;
    // A listener added to a node that is not running yet starts paused and stays unheard until
    // pauseListenersForNode clears the flag.
    listener->m_paused = !node->isRunning() || node->isPaused();
    m_listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (it->get() == listener) {
            // The fields are reset before the erase, which may drop the last reference. A dispatch
            // still holding the listener in its copy then skips it, and it can be registered
            // again.
            listener->m_registered = false;
            listener->m_node = nullptr;
            m_listeners.erase(it);
            return;
        }
    }
}

void EventDispatcher::removeListenersForNode(Node* node) {
    std::erase_if(m_listeners, [node](const RefPtr<EventListener>& l) {
        if (l->m_node != node) return false;
        l->m_registered = false;
        l->m_node = nullptr;
        return true;
    });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : m_listeners) {
        l->m_registered = false;
        l->m_node = nullptr;
    }
    m_listeners.clear();
}

void EventDispatcher::pauseListenersForNode(Node* node, bool paused) {
    for (auto& l : m_listeners)
        if (l->m_node == node) l->m_paused = paused;
}

bool EventDispatcher::isHearing(const EventListener& l) const {
    return l.m_registered && l.m_enabled && !l.m_paused && l.m_node && l.m_node->isRunning();
}

namespace {
// Numbers every node of the tree in paint order (the order visit() draws them).
void numberInPaintOrder(const Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    const auto& kids = node->children();
    size_t i = 0;
    // Relies on children being sorted by z order, since the loop stops at the first one that is
    // not negative. Childless children with z -1, 0 and 2 get numbers 0, 2 and 3, and their parent
    // gets 1.
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) numberInPaintOrder(kids[i], order, next);
    order[node] = next++;
    for (; i < kids.size(); ++i) numberInPaintOrder(kids[i], order, next);
}
}  // namespace

std::vector<RefPtr<EventListener>> EventDispatcher::listenersInPriorityOrder() const {
    std::unordered_map<const Node*, int> order;
    int next = 0;
    if (Node* scene = SceneManager::instance().runningScene()) numberInPaintOrder(scene, order, next);
    std::vector<std::pair<int, RefPtr<EventListener>>> ranked;
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        auto it = order.find(m_listeners[i]->m_node);
        // Listeners whose node is outside the running scene's tree are left out; with no running
        // scene the result is empty.
        if (it == order.end()) continue;
        ranked.emplace_back(it->second, m_listeners[i]);
    }
    // Front-most first; listeners of one node keep their registration order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RefPtr<EventListener>> out;
    out.reserve(ranked.size());
    for (auto& r : ranked) out.push_back(std::move(r.second));
    return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Touch* touch) {
    if (!touch) return;
    // Keeps the touch alive to the end of the call, even if a handler releases it.
    RefPtr<Touch> keepTouch(touch);
    const auto listeners = listenersInPriorityOrder();
    Event event;
    for (const auto& base : listeners) {
        auto* l = dynamic_cast<TouchListener*>(base.get());
        if (!l) continue;
        if (phase == TouchPhase::Began) {
            if (!m_enabled || !isHearing(*l) || !l->onTouchBegan) continue;
            if (l->onTouchBegan(touch, &event)) {
                l->m_claimed.push_back(touch);
                // Listeners behind this one never see Began, so they cannot claim the touch and
                // hear none of its later phases either.
                if (l->m_swallow) break;
            }
        } else {
            if (!l->hasClaimed(touch)) continue;
            const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
            // The claim goes before the handler runs and before the hearing check, so a listener
            // that is switched off loses it too. Inside onTouchEnded, hasClaimed is already false
            // for this touch.
            if (ends) std::erase(l->m_claimed, touch);
            // A listener switched off mid-touch hears nothing more of it.
            if (!m_enabled || !isHearing(*l)) continue;
            if (phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(touch, &event);
            if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(touch, &event);
            if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(touch, &event);
        }
        // Stopping during Began does not undo a claim just made: the listener still hears the
        // touch's later phases.
        if (event.isStopped()) break;
    }
    // A touch that ended is forgotten by every listener, including ones not walked above.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        for (auto& base : m_listeners)
            if (auto* l = dynamic_cast<TouchListener*>(base.get())) std::erase(l->m_claimed, touch);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!m_enabled) return;
    const auto listeners = listenersInPriorityOrder();
    Event event;
    for (const auto& base : listeners) {
        auto* l = dynamic_cast<KeyListener*>(base.get());
        if (!l || !isHearing(*l)) continue;
        if (pressed && l->onKeyPressed) l->onKeyPressed(key, &event);
        if (!pressed && l->onKeyReleased) l->onKeyReleased(key, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine

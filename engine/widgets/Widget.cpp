/*
 * Turns the steps of a touch into a highlight state, calls to the nearest widget ancestor and a
 * callback. onEnter ties one listener to the four onTouch methods, and onTouchBegan resets the
 * per-touch flags that the later steps read. A step that is passed up reaches the ancestor before
 * the widget's own callback, so an ancestor that takes the gesture over turns the final Ended into
 * Cancelled.
 */
#include "engine/widgets/Widget.h"

#include "engine/input/EventDispatcher.h"

namespace engine {

Widget* Widget::create() { return createObject<Widget>(); }

bool Widget::init() { return Node::init(); }

Widget::~Widget() {
    // The listener's lambdas hold a raw this, so it must not stay registered beyond the widget's
    // life.
    if (m_listener) EventDispatcher::instance().removeEventListener(m_listener.get());
}

void Widget::setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }

void Widget::setEnabled(bool enabled) { m_enabled = enabled; }

void Widget::cancelHighlightForGesture() {
    m_highlighted = false;
    // Without this flag the next move inside the widget would switch the highlight on again.
    m_highlightTaken = true;
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallow = swallow;
    // Before the first onEnter there is no listener; the stored value is applied there.
    if (m_listener) m_listener->setSwallowTouches(swallow);
}

Widget* Widget::widgetParent() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    return nullptr;
}

bool Widget::hitTestWithClipping(Vec2 world) const {
    if (!hitTest(world)) return false;
    for (Node* n = parent(); n; n = n->parent()) {
        const auto* w = dynamic_cast<const Widget*>(n);
        if (w && w->isClippingEnabled() && !w->hitTest(world)) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!m_touchEnabled || !m_enabled || !isRunning() || !isShown()) return false;
    // A disabled container switches off everything inside it (a page view under a popup).
    for (Widget* up = widgetParent(); up; up = up->widgetParent())
        if (!up->isEnabled()) return false;
    if (!hitTestWithClipping(touch->location())) return false;
    // Ancestors and callbacks may drop the last outside reference; this one keeps the widget alive
    // until the method returns.
    RefPtr<Widget> keep(this);
    m_pastDeadZone = false;
    m_highlightTaken = false;
    m_highlighted = true;
    propagateTouchEvent(TouchEventType::Began, touch);
    reportTouch(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    if (!m_highlightTaken) m_highlighted = hitTestWithClipping(touch->location());
    // Stays set until the next touch: 10 points from the start is still inside, 11 is past, and
    // coming back to 3 keeps passing moves up.
    if (!m_pastDeadZone && touch->location().distance(touch->startLocation()) > kDeadZone) m_pastDeadZone = true;
    if (m_pastDeadZone) propagateTouchEvent(TouchEventType::Moved, touch);
    reportTouch(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    // Ancestors see the release while the highlight still tells whether it was a tap.
    propagateTouchEvent(TouchEventType::Ended, touch);
    // Read after the ancestors ran, since they may have cleared it, and reset before the callback
    // sees the widget.
    const bool tapped = m_highlighted;
    m_highlighted = false;
    reportTouch(tapped ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    propagateTouchEvent(TouchEventType::Cancelled, touch);
    m_highlighted = false;
    reportTouch(TouchEventType::Cancelled);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!m_propagate) return;
    // The original sender is kept, so a distant ancestor still learns which widget was touched.
    if (Widget* up = widgetParent()) up->interceptTouchEvent(type, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!m_propagate) return;
    if (Widget* up = widgetParent()) up->interceptTouchEvent(type, this, touch);
}

void Widget::reportTouch(TouchEventType type) {
    if (m_touchCallback) m_touchCallback(this, type);
}

void Widget::onEnter() {
    Node::onEnter();
    // Created once and reused when the widget enters again.
    if (!m_listener) {
        m_listener = TouchListener::create();
        if (!m_listener) return;
        m_listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        m_listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        m_listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        m_listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    m_listener->setSwallowTouches(m_swallow);
    if (!m_listener->isRegistered())
        EventDispatcher::instance().addListenerWithSceneGraphPriority(m_listener.get(), this);
}

void Widget::onExit() {
    if (m_listener) EventDispatcher::instance().removeEventListener(m_listener.get());
    // A touch cut off by leaving the scene must not leave the widget looking pressed.
    m_highlighted = false;
    m_pastDeadZone = false;
    m_highlightTaken = false;
    Node::onExit();
}

}  // namespace engine

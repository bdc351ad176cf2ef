#pragma once
// The base of the touch widgets. A widget can take touches through its own swallowing
// one-by-one listener: it claims a touch that goes down inside it while it is enabled, touch
// enabled and shown, and not cut away by a clipping ancestor. It is highlighted while pressed,
// reports the touch to an optional callback and passes every step of the touch up to its
// nearest widget ancestor (interceptTouchEvent), so that a scroll view can take over a gesture
// that began on one of its rows. Moves are passed up only once the finger has left a small dead
// zone around where it went down, so a tap with a trembling finger stays a tap.

#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Node.h"

#include <functional>

namespace engine {

class Widget : public Node {
public:
    enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    // The generic callback through which widgets report their own events as integer codes.
    using EventCallback = std::function<void(Ref*, int)>;

    // How far (points) a finger must travel from where it went down before its moves are passed
    // to the widget's ancestors.
    static constexpr float kDeadZone = 10.0f;

    // A widget of zero size that does not take touches (autoreleased).
    static Widget* create();
    // Initialisation step run by create(); subclasses extend it.
    bool init() override;
    Widget() = default;
    ~Widget() override;

    // Whether the widget claims touches that go down inside it.
    void setTouchEnabled(bool enabled);
    // True when the widget claims touches.
    bool isTouchEnabled() const { return m_touchEnabled; }
    // A disabled widget claims no touches, nor do the widgets inside it (it keeps its other state).
    void setEnabled(bool enabled);
    // True unless the widget was disabled.
    bool isEnabled() const { return m_enabled; }
    // Shows or clears the pressed state.
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    // True while a touch holds the widget pressed and no ancestor took the gesture over.
    bool isHighlighted() const { return m_highlighted; }
    // Clears the highlight and keeps it off until the finger lifts: an ancestor took the gesture.
    void cancelHighlightForGesture();
    // Whether a claimed touch is kept from the listeners behind this widget (on by default).
    void setSwallowTouches(bool swallow);
    // True when claimed touches are swallowed.
    bool isSwallowTouches() const { return m_swallow; }
    // Whether touch steps are passed up to the nearest widget ancestor (on by default).
    void setPropagateTouchEvents(bool propagate) { m_propagate = propagate; }
    // True when touch steps are passed up.
    bool isPropagateTouchEvents() const { return m_propagate; }

    // Replaces the callback told of every step of a touch this widget claimed; a release after
    // the highlight was lost is reported as Cancelled.
    void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }
    // Replaces the generic event callback (list views report their selections through it).
    void addWidgetEventListener(EventCallback callback) { m_eventCallback = std::move(callback); }

    // The nearest ancestor that is a widget, or nullptr.
    Widget* widgetParent() const;
    // True when the world point lies inside this widget and inside every clipping ancestor.
    bool hitTestWithClipping(Vec2 world) const;
    // Whether this widget cuts its content to its rectangle (layouts can).
    virtual bool isClippingEnabled() const { return false; }

    // The steps of a touch this widget claimed; subclasses extend them and call the base.
    // Claims the touch when it goes down inside the widget while it takes touches.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    // Follows the finger: highlight while inside, pass the move up once past the dead zone.
    virtual void onTouchMoved(Touch* touch, Event* event);
    // Passes the release up, then reports Ended (still highlighted) or Cancelled.
    virtual void onTouchEnded(Touch* touch, Event* event);
    // Passes the cancellation up and reports Cancelled.
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A descendant widget (sender) saw a step of its touch; by default it is passed further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    // Registers the widget's touch listener when it joins the running scene.
    void onEnter() override;
    // Unregisters the touch listener and forgets a touch in progress.
    void onExit() override;

    const char* typeName() const override { return "Widget"; }
    bool isEnabledForTree() const override { return m_enabled; }

protected:
    // Hands one step of this widget's touch to the nearest widget ancestor.
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    // The generic event callback (empty when none is set).
    const EventCallback& widgetEventCallback() const { return m_eventCallback; }

private:
    void reportTouch(TouchEventType type);

    RefPtr<TouchListener> m_listener;
    TouchCallback m_touchCallback;
    EventCallback m_eventCallback;
    bool m_touchEnabled = false;
    bool m_enabled = true;
    bool m_highlighted = false;
    bool m_swallow = true;
    bool m_propagate = true;
    bool m_pastDeadZone = false;
    bool m_highlightTaken = false;
};

}  // namespace engine

#pragma once
// A list of the picture-selection pages. Its own touch handling is switched off: a touch on one
// of its rows travels up to the page view that holds the list, and the page view hands the
// gesture back through cb_handlePressLogic / cb_handleMoveLogic / cb_handleReleaseLogic when it
// turns out to be a vertical scroll. The list still reports presses and releases of its rows,
// with the touch, to itemEventListener.

#include "engine/input/Touch.h"
#include "engine/widgets/ListView.h"

#include <functional>

class UIXListView : public engine::ListView {
public:
    // (list, 0 selection started / 1 selection ended, touch)
    using ItemEventCallback = std::function<void(engine::Ref*, engine::ListView::EventType, engine::Touch*)>;

    ItemEventCallback itemEventListener;

    // A new list (autoreleased), or nullptr when it cannot be set up.
    static UIXListView* create();
    UIXListView() = default;
    ~UIXListView() override;
    bool init() override;
    // Drives the gesture as the scroll view would, then records the row the touch went down on
    // and reports its selection even while the list's own touch handling is off.
    void interceptTouchEvent(TouchEventType touchEventType, engine::Widget* sender, engine::Touch* touch) override;
    void doLayout() override;
    void setDirection(Direction direction) override;

    // Replaces itemEventListener with a copy of the callback.
    void addEventListener(const ItemEventCallback& callback);
    // Reports a selection: started for a press, ended for any other touch step.
    void selectedItemEvent(TouchEventType touchEventType, engine::Touch* touch);
    // The scroll view's press and move steps and the list view's release step, run on this list
    // with a touch the list never received itself.
    void cb_handlePressLogic(engine::Touch* touch);
    void cb_handleMoveLogic(engine::Touch* touch);
    void cb_handleReleaseLogic(engine::Touch* touch);
};

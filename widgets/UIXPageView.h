#pragma once
// The page view of the picture-selection scene: its pages are UIXListViews whose own touch
// handling is off. It decides on the first movement of each touch whether the gesture turns
// pages (sideways, or no clear direction) or scrolls the list of the current page (mostly
// vertical), and feeds the rest of the touch to that one. A press while a snap between two pages
// is still under way goes to the page view. It snaps 1.5 times as fast as the engine's page view
// and brakes less hard.

#include "engine/widgets/PageView.h"

#include <cstdint>

class UIXListView;

class UIXPageView : public engine::PageView {
public:
    // (page view, 0: the page turned)
    using PageEventCallback = std::function<void(engine::Ref*, engine::PageView::EventType)>;

    // 1 from the first movement of a sideways drag until the next automatic scroll ends.
    uint8_t pageMoving = 0;
    // Where the current touch goes: 0 undecided, 1 the page view itself, 2 the list of touchPage.
    uint8_t touchMode = 0;
    // The page whose list receives the current touch.
    int32_t touchPage = 0;

    // A new page view (autoreleased), or nullptr when it cannot be set up.
    static UIXPageView* create();
    UIXPageView() = default;
    ~UIXPageView() override;
    // Runs processAutoScrolling while an automatic scroll is under way.
    void update(float dt) override;
    bool init() override;
    void doLayout() override;
    void setDirection(Direction direction) override;
    void handlePressLogic(engine::Touch* touch) override;
    void handleMoveLogic(engine::Touch* touch) override;
    void handleReleaseLogic(engine::Touch* touch) override;

    // Stores the page-turn callback and reports every end of an automatic scroll to it with
    // type 0, after clearing pageMoving.
    void addEventListener(const PageEventCallback& callback);
    // The automatic-scroll step with time running 1.5 times as fast and a braking factor of 0.1.
    void processAutoScrolling(float dt) override;

private:
    // The list of a page, or nullptr when the page does not exist or is no UIXListView.
    UIXListView* pageList(int index) const;
};

/*
 * Shares each touch between the page view and the list on the current page. The press clears or
 * sets touchMode, the first move settles an undecided one, and later moves and the release follow
 * it, so the three handlers depend on running in that order. The end of an automatic scroll clears
 * pageMoving and reports the page turn.
 */
#include "widgets/UIXPageView.h"

#include "widgets/UIXListView.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kBrakingFactor = 0.1f;
constexpr float kTimeScale = 1.5f;
}  // namespace

UIXPageView* UIXPageView::create() { return engine::createObject<UIXPageView>(); }

UIXPageView::~UIXPageView() = default;

bool UIXPageView::init() { return PageView::init(); }

void UIXPageView::doLayout() { PageView::doLayout(); }

void UIXPageView::setDirection(Direction direction) { PageView::setDirection(direction); }

void UIXPageView::update(float dt) {
    if (isAutoScrolling()) processAutoScrolling(dt);
}

UIXListView* UIXPageView::pageList(int index) const { return dynamic_cast<UIXListView*>(getItem(index)); }

void UIXPageView::handlePressLogic(engine::Touch* touch) {
    // Pages rest at x = 0, -700 and -1400, with a tolerance of 1. At -350 the page view takes the
    // touch; at -699.5 the list does.
    const float x = innerContainerPosition().x;
    // Between two page positions a snap is still running: the touch belongs to the page view.
    if ((x > -699 && x < -1) || (x > -1399 && x < -701)) {
        touchMode = 1;
        PageView::handlePressLogic(touch);
        return;
    }
    touchMode = 0;
    touchPage = std::max(0, getCurrentPageIndex());
    // The list gets the press before the direction is known, so a later vertical drag continues a
    // gesture it has already begun.
    if (UIXListView* list = pageList(touchPage)) list->cb_handlePressLogic(touch);
}

void UIXPageView::handleMoveLogic(engine::Touch* touch) {
    if (touchMode == 0) {
        const engine::Vec2 d = touch->location() - touch->previousLocation();
        // A tie goes to the page view, even a move of (0, 0): (3, -3) turns pages, while (2, 5)
        // scrolls the list.
        if (std::fabs(d.x) >= std::fabs(d.y)) {
            touchMode = 1;
            pageMoving = 1;
        } else {
            touchMode = 2;
        }
    }
    if (touchMode == 1) {
        ScrollView::handleMoveLogic(touch);
    } else if (UIXListView* list = pageList(touchPage)) {
        list->cb_handleMoveLogic(touch);
    }
}

void UIXPageView::handleReleaseLogic(engine::Touch* touch) {
    if (touchMode == 1) {
        PageView::handleReleaseLogic(touch);
    } else if (UIXListView* list = pageList(touchPage)) {
        list->cb_handleReleaseLogic(touch);
    }
}

void UIXPageView::addEventListener(const PageEventCallback& callback) {
    setPageEventCallback(callback);
    // Nothing else in this class clears pageMoving, so without this registration it would stay 1
    // after a sideways drag.
    ScrollView::addEventListener([this](engine::Ref*, ScrollView::EventType type) {
        if (type != ScrollView::EventType::AutoscrollEnded) return;
        pageMoving = 0;
        if (pageEventCallback()) pageEventCallback()(this, EventType::Turning);
    });
}

void UIXPageView::processAutoScrolling(float dt) {
    AutoScroll& a = autoScroll();
    const float brakingFactor = isNecessaryAutoScrollBrake() ? kBrakingFactor : 1.0f;
    a.accumulatedTime += dt * kTimeScale;
    // A total time of 0 counts as finished, which avoids the division. With totalTime 0.3, a first
    // step of 0.1 counts as 0.15 and gives progress 0.5.
    float progress = a.totalTime > 0 ? std::min(1.0f, a.accumulatedTime / a.totalTime) : 1.0f;
    if (a.attenuate) progress = quinticEaseOut(progress);

    const engine::Vec2 current = innerContainerPosition();
    engine::Vec2 next = a.startPosition + a.targetDelta * progress;
    bool reached = std::fabs(progress - 1) <= kAutoScrollStopEpsilon;
    if (isBounceEnabled()) {
        // Braking keeps a tenth of the distance past the braking start: 50 beyond it becomes 5. A
        // factor of 1 changes nothing.
        next = a.brakingStartPosition + (next - a.brakingStartPosition) * brakingFactor;
    } else {
        const engine::Vec2 out = getHowMuchOutOfBoundary(next - current);
        if (!isNearlyZero(out)) {
            // Without bounce, the position is pulled back to the boundary and the scroll ends
            // there.
            next += out;
            reached = true;
        }
    }
    if (reached) finishAutoScroll();
    moveInnerContainer(next - current, reached);
}

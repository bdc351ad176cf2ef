#pragma once
// A clipping widget that shows a part of a larger inner container and lets the finger move it.
// A drag moves the container (at half speed while it is pulled past its bounds, not past them at
// all with bounce off); on release the container glides on with the speed of the last moves and
// slows down (inertia), brakes hard when it runs out of bounds and springs back (bounce). All
// automatic movement goes through one automatic scroll with a start, a target movement, a total
// time and optional quintic ease-out, advanced every frame by processAutoScrolling(dt).
//
// The press, move and release steps and the automatic-scroll step are virtual and can be driven
// from outside: a parent widget that decides which scroll view a gesture belongs to can feed the
// touch to the one it chooses.

#include "engine/widgets/Layout.h"
#include "engine/widgets/ScrollBar.h"

#include <deque>
#include <functional>

namespace engine {

class ScrollView : public Layout {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    enum class EventType { Scrolling, BounceTop, BounceBottom, BounceLeft, BounceRight, AutoscrollEnded };
    using ScrollViewCallback = std::function<void(Ref*, EventType)>;

    // While braking, the remaining path is scaled by this factor and time runs 1/factor as fast.
    static constexpr float kAutoScrollBrakingFactor = 0.05f;
    // An automatic scroll ends when its progress is this close to 1.
    static constexpr float kAutoScrollStopEpsilon = 1.1920929e-7f;
    // Seconds a bounce back to the bounds takes.
    static constexpr float kBounceBackDuration = 1.0f;
    // Share of the release velocity (points per second) an inertia scroll travels.
    static constexpr float kInertiaMovementFactor = 0.7f;
    // A finger that took this long over the last moves throws nothing on release.
    static constexpr float kInertiaMaxSampleTime = 0.5f;
    // Number of recent moves the release velocity is measured over.
    static constexpr int kMoveSampleCount = 5;
    // The finger moves content that is out of bounds at this share of its own speed.
    static constexpr float kOutOfBoundsDragFactor = 0.5f;

    // A vertical scroll view of zero size that takes touches, clips and bounces (autoreleased).
    static ScrollView* create();
    // Initialisation step run by create(); subclasses extend it.
    bool init() override;
    ScrollView() = default;

    // Resizes the view; the inner container grows to at least the new size, keeping the
    // content's distance from the view's top edge.
    void setContentSize(Size size) override;

    // Which axes the content can move along.
    virtual void setDirection(Direction direction);
    Direction direction() const { return m_direction; }
    // Whether the content may be pulled past its bounds and springs back (on by default).
    void setBounceEnabled(bool enabled) { m_bounce = enabled; }
    bool isBounceEnabled() const { return m_bounce; }
    // Whether a release glides on with the finger's speed (on by default).
    void setInertiaScrollEnabled(bool enabled) { m_inertia = enabled; }
    bool isInertiaScrollEnabled() const { return m_inertia; }

    // The container that holds the scrolled content (anchor bottom-left, at least the view's size).
    Layout* innerContainer() const { return m_inner.get(); }
    // Resizes the inner container (never below the view's size), keeping the content's top edge
    // where it is; content left out of bounds by the change is moved back inside.
    void setInnerContainerSize(Size size);
    Size innerContainerSize() const;
    // Places the inner container's bottom-left corner (view coordinates) and refreshes the bars.
    void setInnerContainerPosition(Vec2 position);
    Vec2 innerContainerPosition() const;

    // Automatic scrolls to an edge or to a share (0..100) of the scrollable range; 0 % is the
    // top or the left end.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    // Immediate moves to the same places (any automatic scroll stops).
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // Stops a running automatic scroll where it is, without an AutoscrollEnded event.
    void stopAutoScroll();
    // True while an automatic scroll runs.
    bool isAutoScrolling() const { return m_auto.active; }

    // Replaces the listener told of scrolling, bounces and the end of every automatic scroll.
    void addEventListener(ScrollViewCallback callback) { m_scrollCallback = std::move(callback); }

    // Scroll bars: one per scrollable axis while enabled (on by default).
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return m_barEnabled; }
    // Tint of the bars.
    void setScrollBarColor(Color3B color);
    // Opacity of the bars while they show.
    void setScrollBarOpacity(uint8_t opacity);
    // Thickness of the bars in points.
    void setScrollBarWidth(float width);
    // Distance of the bars from their corners (see ScrollBar::setPositionFromCorner).
    void setScrollBarPositionFromCorner(Vec2 corner);
    // Whether the bars fade out when the content stops moving (on by default).
    void setScrollBarAutoHideEnabled(bool enabled);
    // Seconds the bars take to fade out.
    void setScrollBarAutoHideTime(float seconds);
    // The bar along the bottom edge / the right edge, or nullptr when there is none.
    ScrollBar* horizontalScrollBar() const { return m_hBar.get(); }
    ScrollBar* verticalScrollBar() const { return m_vBar.get(); }
    // Re-places both bars for content lying `outOfBoundary` beyond its bounds.
    void refreshScrollBars(Vec2 outOfBoundary);

    // The steps of a touch that drives this view, whether the view claimed it or not.
    // A finger went down: stops an automatic scroll and starts measuring the finger's speed.
    virtual void handlePressLogic(Touch* touch);
    // The finger moved: the content follows it.
    virtual void handleMoveLogic(Touch* touch);
    // The finger lifted: bounce back when out of bounds, otherwise glide on.
    virtual void handleReleaseLogic(Touch* touch);
    // Advances the running automatic scroll by dt seconds; the per-frame update calls it.
    virtual void processAutoScrolling(float dt);
    // True when the automatic scroll must brake: it already does, or the content has just left
    // its bounds (the braking then starts from the current position).
    bool isNecessaryAutoScrollBrake();
    // How far the content would lie beyond its bounds after moving by `addition`: the movement
    // that would bring it back (positive x: a gap on the right, positive y: a gap at the top).
    Vec2 getHowMuchOutOfBoundary(Vec2 addition = {}) const;

    // A touch on the view itself drives it through the handle*Logic steps.
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // A row's touch drives this view when it takes touches (a move also takes the row's
    // highlight); otherwise the step is passed further up.
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    // Starts the per-frame update when the view joins the running scene.
    void onEnter() override;
    // Runs the automatic scroll.
    void update(float dt) override;
    const char* typeName() const override { return "ScrollView"; }

protected:
    // The state of the automatic scroll, open to subclasses that replace processAutoScrolling.
    struct AutoScroll {
        bool active = false;
        bool attenuate = true;
        Vec2 startPosition;
        Vec2 targetDelta;
        float totalTime = 0;
        float accumulatedTime = 0;
        bool outOfBoundary = false;
        bool braking = false;
        Vec2 brakingStartPosition;
    };
    AutoScroll& autoScroll() { return m_auto; }
    const AutoScroll& autoScroll() const { return m_auto; }

    // Starts an automatic scroll by `delta` over `seconds`; one that starts out of bounds and
    // heads further out brakes from the start.
    void startAutoScroll(Vec2 delta, float seconds, bool attenuated);
    // Starts an automatic scroll that ends with the inner container at `destination`.
    void startAutoScrollToDestination(Vec2 destination, float seconds, bool attenuated);
    // Glides with the release velocity.
    void startInertiaScroll(Vec2 velocity);
    // Starts a bounce back when the content is out of bounds (bounce on); true when it did.
    bool startBounceBackIfNeeded();
    // Moves the inner container (masked to the direction), refreshes the bars and reports
    // Scrolling; with canStartBounceBack a content left out of bounds springs back.
    void moveInnerContainer(Vec2 delta, bool canStartBounceBack);
    // Follows the finger by `delta`: half speed out of bounds, never past them with bounce off.
    void scrollChildren(Vec2 delta);
    // Records one finger displacement and the time it took.
    void gatherTouchMove(Vec2 delta);
    // Release velocity in points per second from the recorded moves; zero when there are none
    // or the finger took too long.
    Vec2 calculateTouchMoveVelocity() const;
    // The release part of handleReleaseLogic that every release needs: the last displacement
    // (from the last move to where the finger lifted) is recorded.
    void recordRelease(Touch* touch);
    // Ends the automatic scroll and reports AutoscrollEnded.
    void finishAutoScroll();
    // Tells the scroll-view listener.
    void dispatchEvent(EventType type);
    // The displacement between two world points, in this view's own space.
    Vec2 localDelta(Vec2 fromWorld, Vec2 toWorld) const;
    // Progress eased out: fast at first, slowing to a stop.
    static float quinticEaseOut(float progress);
    // True when both components are within 0.0001 of zero.
    static bool isNearlyZero(Vec2 v);

private:
    Vec2 maskedToDirection(Vec2 v) const;
    void rebuildScrollBars();
    void placeInnerContainer(Size size, float gapBelowTop);

    RefPtr<Layout> m_inner;
    RefPtr<ScrollBar> m_hBar;
    RefPtr<ScrollBar> m_vBar;
    Direction m_direction = Direction::Vertical;
    bool m_bounce = true;
    bool m_inertia = true;
    bool m_barEnabled = true;
    Color3B m_barColor{52, 65, 87};
    uint8_t m_barOpacity = 100;
    float m_barWidth = ScrollBar::kDefaultWidth;
    Vec2 m_barCorner{6.0f, 6.0f};
    bool m_barAutoHide = true;
    float m_barAutoHideTime = ScrollBar::kDefaultAutoHideTime;
    AutoScroll m_auto;
    ScrollViewCallback m_scrollCallback;
    std::deque<Vec2> m_moveDeltas;
    std::deque<float> m_moveTimes;
    int64_t m_lastMoveTimeMs = 0;
    Vec2 m_lastTouchLocation;
};

}  // namespace engine

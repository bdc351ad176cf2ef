/*
 * Scrolls by moving one inner container inside a clipped layout. Touches, direct or intercepted
 * from other widgets, become press, move and release steps: a press stops a running scroll, moves
 * drag the content and collect samples, and a release starts a bounce back or an inertia scroll.
 * Those and the scrollTo calls fill the single m_auto record, which update advances each frame, so
 * a new scroll replaces the previous one. Positions are corrected with getHowMuchOutOfBoundary,
 * and content movement also refreshes the bars. Listeners may run in the middle of these steps,
 * which is why the touch entry points hold a reference to the view.
 */
#include "engine/widgets/ScrollView.h"

#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Scroll bars draw over the content.
constexpr int kScrollBarZOrder = 1 << 20;
// Offsets this small count as zero, so float rounding at an edge doesn't start a bounce or a
// brake.
constexpr float kNearlyZero = 0.0001f;
}  // namespace

ScrollView* ScrollView::create() { return createObject<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    m_inner = Layout::create();
    if (!m_inner) return false;
    m_inner->setAnchorPoint({0, 0});
    addChild(m_inner.get(), 0);
    setTouchEnabled(true);
    setClippingEnabled(true);
    // Must follow the creation of the inner container, because a new bar reads its size and
    // position while being set up.
    rebuildScrollBars();
    return true;
}

// --- geometry --------------------------------------------------------------------------------

void ScrollView::setContentSize(Size size) {
    // Before init has made the inner container there is nothing to keep in place.
    if (!m_inner) {
        Layout::setContentSize(size);
        return;
    }
    // The distance between the view's top and the content's top is taken before the resize, so the
    // same part of the content stays at the top. Example: content 800 high at y -600 in a view of
    // 200 has gap 0; in a view of 300 it moves to y -500, still showing its top.
    const float gapBelowTop = contentSize().height - (m_inner->positionY() + m_inner->contentSize().height);
    Layout::setContentSize(size);
    placeInnerContainer(m_inner->contentSize(), gapBelowTop);
}

void ScrollView::setInnerContainerSize(Size size) {
    const float gapBelowTop = contentSize().height - (m_inner->positionY() + m_inner->contentSize().height);
    placeInnerContainer(size, gapBelowTop);
}

void ScrollView::placeInnerContainer(Size size, float gapBelowTop) {
    const Size view = contentSize();
    // The container is never smaller than the view, so it can't be inside the limits of one edge
    // while missing the opposite one.
    size.width = std::max(size.width, view.width);
    size.height = std::max(size.height, view.height);
    m_inner->setContentSize(size);
    m_inner->setPosition(m_inner->positionX(), view.height - size.height - gapBelowTop);
    const Vec2 out = getHowMuchOutOfBoundary();
    // The new size may leave the old place out of range; adding the offset puts the content back
    // on the nearest edge along the axes that scroll.
    if (!isNearlyZero(out)) m_inner->setPosition(m_inner->position() + out);
    // The bars are only laid out again here, as a resize isn't a movement that should make them
    // appear.
    if (m_hBar) m_hBar->relayout({});
    if (m_vBar) m_vBar->relayout({});
}

Size ScrollView::innerContainerSize() const { return m_inner->contentSize(); }

Vec2 ScrollView::innerContainerPosition() const { return m_inner->position(); }

void ScrollView::setInnerContainerPosition(Vec2 position) {
    // The position is taken as given, neither clamped nor limited to the scroll direction, and no
    // Scrolling event is sent.
    m_inner->setPosition(position);
    refreshScrollBars(getHowMuchOutOfBoundary());
}

void ScrollView::setDirection(Direction direction) {
    m_direction = direction;
    // A change of direction can add one bar and drop the other.
    rebuildScrollBars();
}

Vec2 ScrollView::maskedToDirection(Vec2 v) const {
    const bool h = m_direction == Direction::Horizontal || m_direction == Direction::Both;
    const bool vert = m_direction == Direction::Vertical || m_direction == Direction::Both;
    return {h ? v.x : 0.0f, vert ? v.y : 0.0f};
}

// Returns the correction to add to the position, not the overshoot itself. Example: with view 200
// and content 800, y 30 gives -30 and y -650 gives 50. A positive y therefore means the content
// was pulled below the view's top edge. `addition` tests a move before it is made.
Vec2 ScrollView::getHowMuchOutOfBoundary(Vec2 addition) const {
    const Size view = contentSize();
    const Size inner = m_inner->contentSize();
    const Vec2 p = m_inner->position() + addition;
    Vec2 out;
    if (p.x > 0) {
        out.x = -p.x;
    } else if (p.x + inner.width < view.width) {
        out.x = view.width - (p.x + inner.width);
    }
    if (p.y > 0) {
        out.y = -p.y;
    } else if (p.y + inner.height < view.height) {
        out.y = view.height - (p.y + inner.height);
    }
    return maskedToDirection(out);
}

bool ScrollView::isNearlyZero(Vec2 v) { return std::fabs(v.x) <= kNearlyZero && std::fabs(v.y) <= kNearlyZero; }

Vec2 ScrollView::localDelta(Vec2 fromWorld, Vec2 toWorld) const {
    // Converting both points and subtracting cancels the view's own translation and keeps its
    // scale and rotation, so the content follows the finger in a scaled view too.
    return convertToNodeSpace(toWorld) - convertToNodeSpace(fromWorld);
}

// --- scroll bars -----------------------------------------------------------------------------

void ScrollView::rebuildScrollBars() {
    const bool wantH = m_barEnabled && (m_direction == Direction::Horizontal || m_direction == Direction::Both);
    const bool wantV = m_barEnabled && (m_direction == Direction::Vertical || m_direction == Direction::Both);
    // Brings one bar in line with what is wanted: an existing wanted bar is left alone, so
    // repeated calls don't reset its fade.
    auto sync = [this](RefPtr<ScrollBar>& bar, bool want, ScrollBar::Axis axis) {
        if (!want && bar) {
            removeChild(bar.get());
            bar.reset();
        }
        if (want && !bar) {
            bar = ScrollBar::create(this, axis);
            if (!bar) return;
            // The look is stored in the view and replayed on each new bar, so settings made while
            // a bar didn't exist, or before a change of direction, still apply.
            bar->setColor(m_barColor);
            bar->setOpacity(m_barOpacity);
            bar->setWidth(m_barWidth);
            bar->setPositionFromCorner(m_barCorner);
            bar->setAutoHideEnabled(m_barAutoHide);
            bar->setAutoHideTime(m_barAutoHideTime);
            addChild(bar.get(), kScrollBarZOrder);
        }
    };
    sync(m_hBar, wantH, ScrollBar::Axis::Horizontal);
    sync(m_vBar, wantV, ScrollBar::Axis::Vertical);
}

void ScrollView::setScrollBarEnabled(bool enabled) {
    m_barEnabled = enabled;
    rebuildScrollBars();
}

void ScrollView::setScrollBarColor(Color3B color) {
    m_barColor = color;
    // Either bar may be absent; the stored value above serves one created later.
    for (ScrollBar* bar : {m_hBar.get(), m_vBar.get()})
        if (bar) bar->setColor(color);
}

void ScrollView::setScrollBarOpacity(uint8_t opacity) {
    m_barOpacity = opacity;
    for (ScrollBar* bar : {m_hBar.get(), m_vBar.get()})
        if (bar) bar->setOpacity(opacity);
}

void ScrollView::setScrollBarWidth(float width) {
    m_barWidth = width;
    for (ScrollBar* bar : {m_hBar.get(), m_vBar.get()})
        if (bar) bar->setWidth(width);
}

void ScrollView::setScrollBarPositionFromCorner(Vec2 corner) {
    m_barCorner = corner;
    for (ScrollBar* bar : {m_hBar.get(), m_vBar.get()})
        if (bar) bar->setPositionFromCorner(corner);
}

void ScrollView::setScrollBarAutoHideEnabled(bool enabled) {
    m_barAutoHide = enabled;
    for (ScrollBar* bar : {m_hBar.get(), m_vBar.get()})
        if (bar) bar->setAutoHideEnabled(enabled);
}

void ScrollView::setScrollBarAutoHideTime(float seconds) {
    m_barAutoHideTime = seconds;
    for (ScrollBar* bar : {m_hBar.get(), m_vBar.get()})
        if (bar) bar->setAutoHideTime(seconds);
}

void ScrollView::refreshScrollBars(Vec2 outOfBoundary) {
    if (m_hBar) m_hBar->onScrolled(outOfBoundary);
    if (m_vBar) m_vBar->onScrolled(outOfBoundary);
}

// --- programmatic scrolling ------------------------------------------------------------------

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    const Vec2 p = innerContainerPosition();
    // At this y the top edges of content and view coincide, since the container's origin is its
    // bottom-left corner.
    startAutoScrollToDestination({p.x, contentSize().height - innerContainerSize().height}, seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    startAutoScrollToDestination({innerContainerPosition().x, 0}, seconds, attenuated);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    startAutoScrollToDestination({0, innerContainerPosition().y}, seconds, attenuated);
}

void ScrollView::scrollToRight(float seconds, bool attenuated) {
    const Vec2 p = innerContainerPosition();
    startAutoScrollToDestination({contentSize().width - innerContainerSize().width, p.y}, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const float top = contentSize().height - innerContainerSize().height;
    // 0 percent is the top and 100 the bottom: with view 200 and content 800 the top is y -600, so
    // 25 percent gives -450.
    startAutoScrollToDestination({innerContainerPosition().x, top * (1 - percent / 100)}, seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const float right = contentSize().width - innerContainerSize().width;
    // Unlike the vertical case, x starts at 0 and falls towards the right end, so the percentage
    // is applied directly.
    startAutoScrollToDestination({right * percent / 100, innerContainerPosition().y}, seconds, attenuated);
}

void ScrollView::jumpToTop() {
    // A scroll left running would overwrite the jump at the next update, as it computes its
    // position from its own start.
    stopAutoScroll();
    setInnerContainerPosition({innerContainerPosition().x, contentSize().height - innerContainerSize().height});
}

void ScrollView::jumpToBottom() {
    stopAutoScroll();
    setInnerContainerPosition({innerContainerPosition().x, 0});
}

void ScrollView::jumpToLeft() {
    stopAutoScroll();
    setInnerContainerPosition({0, innerContainerPosition().y});
}

void ScrollView::jumpToRight() {
    stopAutoScroll();
    setInnerContainerPosition({contentSize().width - innerContainerSize().width, innerContainerPosition().y});
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    const float top = contentSize().height - innerContainerSize().height;
    setInnerContainerPosition({innerContainerPosition().x, top * (1 - percent / 100)});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    const float right = contentSize().width - innerContainerSize().width;
    setInnerContainerPosition({right * percent / 100, innerContainerPosition().y});
}

// Stops silently: the content stays where it is, even out of bounds, and AutoscrollEnded isn't
// sent.
void ScrollView::stopAutoScroll() { m_auto.active = false; }

// --- automatic scrolling ---------------------------------------------------------------------

void ScrollView::startAutoScroll(Vec2 delta, float seconds, bool attenuated) {
    // Starting from a fresh record clears the elapsed time and the braking state of an earlier
    // scroll.
    m_auto = AutoScroll{};
    m_auto.active = true;
    m_auto.attenuate = attenuated;
    m_auto.targetDelta = maskedToDirection(delta);
    m_auto.startPosition = innerContainerPosition();
    m_auto.totalTime = seconds;
    const Vec2 now = getHowMuchOutOfBoundary();
    if (isNearlyZero(now)) return;
    // Marks that the content was already outside, so the first update doesn't mistake this for
    // just having left the bounds. A bounce back thus runs at full speed.
    m_auto.outOfBoundary = true;
    // Starting out of bounds and ending further out on the same side: brake from here.
    const Vec2 after = getHowMuchOutOfBoundary(m_auto.targetDelta);
    // A positive product means both offsets have the same sign, that is, the same edge is overrun
    // before and after.
    if (now.x * after.x > 0 || now.y * after.y > 0) {
        m_auto.braking = true;
        m_auto.brakingStartPosition = innerContainerPosition();
    }
}

void ScrollView::startAutoScrollToDestination(Vec2 destination, float seconds, bool attenuated) {
    startAutoScroll(destination - innerContainerPosition(), seconds, attenuated);
}

void ScrollView::startInertiaScroll(Vec2 velocity) {
    // The fourth root makes the duration grow slowly with speed: a velocity of 80 runs for 2
    // seconds and one of 405 for 3.
    const float seconds = std::sqrt(std::sqrt(velocity.length() / 5.0f));
    startAutoScroll(velocity * kInertiaMovementFactor, seconds, true);
}

bool ScrollView::startBounceBackIfNeeded() {
    if (!m_bounce) return false;
    const Vec2 out = getHowMuchOutOfBoundary();
    if (isNearlyZero(out)) return false;
    // The signs are those of the correction: a positive y pushes the content up, so it was the top
    // that had come away from its edge.
    if (out.y > kNearlyZero) dispatchEvent(EventType::BounceTop);
    if (out.y < -kNearlyZero) dispatchEvent(EventType::BounceBottom);
    if (out.x < -kNearlyZero) dispatchEvent(EventType::BounceLeft);
    if (out.x > kNearlyZero) dispatchEvent(EventType::BounceRight);
    // The correction itself is the distance to travel, so the scroll ends exactly on the edge.
    startAutoScroll(out, kBounceBackDuration, true);
    return true;
}

bool ScrollView::isNecessaryAutoScrollBrake() {
    // Once braking has begun it lasts until this scroll ends or is replaced.
    if (m_auto.braking) return true;
    if (isNearlyZero(getHowMuchOutOfBoundary())) {
        // Coming back inside clears the mark, so leaving the bounds later in the same scroll does
        // start the brake.
        m_auto.outOfBoundary = false;
        return false;
    }
    if (!m_auto.outOfBoundary) {
        // The content has just left its bounds.
        m_auto.outOfBoundary = true;
        m_auto.braking = true;
        m_auto.brakingStartPosition = innerContainerPosition();
        return true;
    }
    // Still outside since the start and heading back in, so no brake is needed.
    return false;
}

float ScrollView::quinticEaseOut(float progress) {
    const float q = progress - 1;
    // Fast at first and slow at the end: progress 0 gives 0, 0.5 gives about 0.97 and 1 gives 1.
    return q * q * q * q * q + 1;
}

void ScrollView::processAutoScrolling(float dt) {
    const float brakingFactor = isNecessaryAutoScrollBrake() ? kAutoScrollBrakingFactor : 1.0f;
    // The braking factor divides the elapsed time here and scales the distance below, so both the
    // pace and the reach change once the content is outside.
    m_auto.accumulatedTime += dt / brakingFactor;
    // A duration of zero or less finishes at the first update and avoids the division.
    float progress = m_auto.totalTime > 0 ? std::min(1.0f, m_auto.accumulatedTime / m_auto.totalTime) : 1.0f;
    if (m_auto.attenuate) progress = quinticEaseOut(progress);

    const Vec2 current = innerContainerPosition();
    // Computed from the start position rather than from the last frame, so rounding doesn't build
    // up over a long scroll.
    Vec2 next = m_auto.startPosition + m_auto.targetDelta * progress;
    bool reached = std::fabs(progress - 1) <= kAutoScrollStopEpsilon;
    if (m_bounce) {
        // Without braking the factor is 1 and the braking start cancels out, leaving the position
        // as it was; with it, the part beyond that start is scaled.
        next = m_auto.brakingStartPosition + (next - m_auto.brakingStartPosition) * brakingFactor;
    } else {
        // With bouncing off, a step that would leave the bounds is cut to the edge and ends the
        // scroll there.
        const Vec2 out = getHowMuchOutOfBoundary(next - current);
        if (!isNearlyZero(out)) {
            next += out;
            reached = true;
        }
    }
    // Cleared before the move, because the move may start a bounce back in the same record and
    // clearing it afterwards would cancel that.
    if (reached) m_auto.active = false;
    // A scroll that ends out of bounds springs back from there.
    moveInnerContainer(next - current, reached);
    // Sent after the move, so a listener sees the final position; a bounce back begun by the move
    // is a scroll of its own and sends this event again when it ends.
    if (reached) dispatchEvent(EventType::AutoscrollEnded);
}

void ScrollView::finishAutoScroll() {
    m_auto.active = false;
    dispatchEvent(EventType::AutoscrollEnded);
}

void ScrollView::moveInnerContainer(Vec2 delta, bool canStartBounceBack) {
    m_inner->setPosition(m_inner->position() + maskedToDirection(delta));
    // The bars are updated before listeners hear of the movement, so both agree on the position.
    refreshScrollBars(getHowMuchOutOfBoundary());
    dispatchEvent(EventType::Scrolling);
    if (canStartBounceBack) startBounceBackIfNeeded();
}

void ScrollView::scrollChildren(Vec2 delta) {
    delta = maskedToDirection(delta);
    if (m_bounce) {
        const Vec2 out = getHowMuchOutOfBoundary();
        // Each axis is damped separately, and only if the content is already outside on it before
        // this step.
        if (std::fabs(out.x) > kNearlyZero) delta.x *= kOutOfBoundsDragFactor;
        if (std::fabs(out.y) > kNearlyZero) delta.y *= kOutOfBoundsDragFactor;
    } else {
        // Adding the correction trims the step to the edge: at y -10 a drag of 30 would reach 20,
        // so the correction of -20 leaves 10.
        delta += getHowMuchOutOfBoundary(delta);
    }
    moveInnerContainer(delta, false);
}

void ScrollView::dispatchEvent(EventType type) {
    if (!m_scrollCallback) return;
    // The listener may release the view; this reference keeps it alive until the call returns.
    RefPtr<ScrollView> keep(this);
    // A copy: the listener may replace itself.
    const ScrollViewCallback callback = m_scrollCallback;
    callback(this, type);
}

// --- touches ---------------------------------------------------------------------------------

void ScrollView::gatherTouchMove(Vec2 delta) {
    // Distances and times are dropped and added in pairs, so the two queues stay the same length
    // and describe the latest samples.
    while (m_moveDeltas.size() >= static_cast<size_t>(kMoveSampleCount)) {
        m_moveDeltas.pop_front();
        m_moveTimes.pop_front();
    }
    const int64_t now = Clock::instance().monotonicMs();
    m_moveDeltas.push_back(delta);
    // Stores the seconds since the previous sample, or since the press for the first one.
    m_moveTimes.push_back(static_cast<float>(now - m_lastMoveTimeMs) / 1000.0f);
    m_lastMoveTimeMs = now;
}

Vec2 ScrollView::calculateTouchMoveVelocity() const {
    float total = 0;
    for (float t : m_moveTimes) total += t;
    // No elapsed time would mean dividing by zero, and samples spread over too long a time mean a
    // slow drag; both count as no throw.
    if (total <= 0 || total >= kInertiaMaxSampleTime) return {};
    Vec2 sum;
    for (Vec2 d : m_moveDeltas) sum += d;
    // Total distance over total time: moves of 12 and 18 within 0.05 seconds give 600 per second.
    return sum / total;
}

void ScrollView::handlePressLogic(Touch* touch) {
    // Touching the view catches content that is still moving, and old samples are dropped so they
    // can't feed the next throw.
    stopAutoScroll();
    m_moveDeltas.clear();
    m_moveTimes.clear();
    m_lastMoveTimeMs = Clock::instance().monotonicMs();
    m_lastTouchLocation = touch->location();
}

void ScrollView::handleMoveLogic(Touch* touch) {
    const Vec2 delta = localDelta(touch->previousLocation(), touch->location());
    m_lastTouchLocation = touch->location();
    // The content follows the damped or trimmed step, but the sample keeps the finger's full
    // movement for the velocity.
    scrollChildren(delta);
    gatherTouchMove(delta);
}

// The closing sample also counts the time since the last move, so a finger that rests before
// lifting lowers the velocity or pushes the total past the limit.
void ScrollView::recordRelease(Touch* touch) {
    // A tap that never moved the content throws nothing, however the finger trembled.
    if (!m_moveDeltas.empty()) gatherTouchMove(localDelta(m_lastTouchLocation, touch->location()));
    m_lastTouchLocation = touch->location();
}

void ScrollView::handleReleaseLogic(Touch* touch) {
    recordRelease(touch);
    // A bounce back takes precedence: content released out of bounds returns to its edge instead
    // of being thrown further.
    if (startBounceBackIfNeeded() || !m_inertia) return;
    const Vec2 velocity = calculateTouchMoveVelocity();
    if (!isNearlyZero(velocity)) startInertiaScroll(velocity);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // A touch the base class declines must not stop a running scroll or clear the samples.
    if (!Layout::onTouchBegan(touch, event)) return false;
    handlePressLogic(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    // Listeners reached through the base call may drop the view, which is still used on the next
    // line.
    RefPtr<ScrollView> keep(this);
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    // A cancelled touch is finished like a release, so content left out of bounds still springs
    // back.
    RefPtr<ScrollView> keep(this);
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // A view that isn't taking touches leaves the gesture to the base class and doesn't scroll.
    if (!isTouchEnabled() || !isEnabled()) {
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    RefPtr<ScrollView> keep(this);
    switch (type) {
        case TouchEventType::Began:
            handlePressLogic(touch);
            break;
        case TouchEventType::Moved:
            // The sender's highlight is cancelled before the content moves, as the press has
            // turned into a drag; ListView looks at that highlight when the touch ends.
            if (sender) sender->cancelHighlightForGesture();
            handleMoveLogic(touch);
            break;
        case TouchEventType::Ended:
        case TouchEventType::Cancelled:
            // A virtual call, so PageView's page snapping takes the place of bounce and inertia
            // here.
            handleReleaseLogic(touch);
            break;
    }
}

// --- frame -----------------------------------------------------------------------------------

void ScrollView::onEnter() {
    Layout::onEnter();
    // Asks for the per-frame update that automatic scrolls depend on.
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    // Outside an automatic scroll a frame changes nothing; drags move the content directly from
    // the touch handlers.
    if (m_auto.active) processAutoScrolling(dt);
}

}  // namespace engine

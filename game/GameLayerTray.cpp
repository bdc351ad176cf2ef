// The tray: its sideways scrolling (finger, inertia, braking, bounce-back), the pieces placed in
// their slots from the scroll offset, and the scroll indicator, a scroll view that takes no
// touches itself and only mirrors the offset with a white bar under the tray.

#include "game/GameLayer.h"

#include "engine/actions/MoveActions.h"
#include "engine/core/Clock.h"
#include "engine/core/Color.h"
#include "engine/input/Touch.h"
#include "game/TrayLayout.h"
#include "game/TrayScroll.h"
#include "widgets/UIXScrollView.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kIndicatorWidth = 700;
constexpr float kIndicatorHeight = 40;
constexpr uint8_t kBarOpacity = 70;
// The release velocity is measured over this many finger moves.
constexpr size_t kMoveSamples = 5;
// A tray out of bounds springs back in this time.
constexpr float kBounceSeconds = 1.0f;
// Pieces glide to new slots in this time when one leaves or rejoins the row.
constexpr float kSlideSeconds = 0.2f;
// The row shows between these x of the layer (from the visible left edge): the inner edges of the
// tray art's rim and groove at its two rounded ends (bg/imagebg.webp), so that pieces scrolling
// past an end slip under the rim instead of over it. The row never leaves the tray upwards or
// downwards, and a piece put back and still sliding down into its slot must show whole, so the
// clip spans the whole height.
constexpr float kRowClipLeft = 15;
constexpr float kRowClipRight = 705;
}  // namespace

void GameLayer::tray_indicator_setup() {
    if (!trayScrollBar) {
        UIXScrollView* view = UIXScrollView::create();
        if (!view) return;
        view->setContentSize({kIndicatorWidth, kIndicatorHeight});
        view->setDirection(engine::ScrollView::Direction::Horizontal);
        view->setTouchEnabled(false);
        view->setScrollBarEnabled(true);
        view->setScrollBarColor(engine::Color3B::white());
        view->setScrollBarOpacity(kBarOpacity);
        addChild(view, kPieceZ);
        trayScrollBar = view;
    }
    trayScrollBar->setInnerContainerSize({trayContentWidth, kIndicatorHeight});
    trayScrollBar->setPosition(visibleOrigin.x + 10, visibleOrigin.y + 70);
    trayScrollBar->setInnerContainerPosition({0, 0});
    tray_indicator_enable(false);
}

void GameLayer::tray_indicator_enable(bool on) {
    if (trayScrollBar) trayScrollBar->setEnabled(on);
}

// --- scrolling -----------------------------------------------------------------------------------
// The scene scrolls the tray itself: one offset, scrollX, from which every tray piece's x is set
// directly each time it changes (no actions, even with 225 pieces), mirrored to the indicator.
// The arithmetic lives in TrayScroll; these steps keep its state in the layer's fields. The tray
// only moves sideways, so every y below is 0.

bool GameLayer::hitTest(engine::Vec2 point, const engine::Camera* camera, engine::Vec2* hitPoint) const {
    const engine::Camera* eye = camera ? camera : engine::Camera::defaultCamera();
    const engine::Vec2 local = convertToNodeSpace(eye->screenToWorld(point));
    if (hitPoint) *hitPoint = local;
    return trayRect.containsPoint(local);
}

bool GameLayer::calculateCurrAndPrevTouchPoints(engine::Touch* touch, engine::Vec2* current,
                                                engine::Vec2* previous) const {
    if (!trayTouchCamera) return false;
    return hitTest(touch->location(), trayTouchCamera, current) &&
           hitTest(touch->previousLocation(), trayTouchCamera, previous);
}

void GameLayer::gatherTouchMove(engine::Vec2 delta) {
    while (moveDeltas.size() >= kMoveSamples) {
        moveDeltas.pop_front();
        moveTimes.pop_front();
    }
    const int64_t now = engine::Clock::instance().monotonicMs();
    moveDeltas.push_back(delta);
    moveTimes.push_back(static_cast<float>(now - lastMoveTime) / 1000.0f);
    lastMoveTime = now;
}

engine::Vec2 GameLayer::calculateTouchMoveVelocity() const {
    float seconds = 0;
    for (float t : moveTimes) seconds += t;
    float distance = 0;
    for (const engine::Vec2& d : moveDeltas) distance += d.x;
    return {trayReleaseVelocity(distance, seconds), 0};
}

engine::Vec2 GameLayer::getHowMuchOutOfBoundary(engine::Vec2 addition) {
    const bool current = addition.x == 0 && addition.y == 0;
    if (current && !outOfBoundaryDirty) return outOfBoundary;
    const engine::Vec2 out(tray_extent().outOfBoundary(addition.x), 0);
    if (current) {
        outOfBoundary = out;
        outOfBoundaryDirty = false;
    }
    return out;
}

void GameLayer::setInnerContainerPosition(engine::Vec2 position) {
    if (position.x == scrollX) return;
    scrollX = position.x;
    outOfBoundaryDirty = true;
}

bool GameLayer::fltEqualZero(engine::Vec2 point) {
    return std::fabs(point.x) < 0.0001f && std::fabs(point.y) < 0.0001f;
}

bool GameLayer::isNecessaryAutoScrollBrake() {
    if (autoScrollBraking) return true;
    if (fltEqualZero(getHowMuchOutOfBoundary())) {
        autoScrollOutside = false;
        return false;
    }
    if (!autoScrollOutside) {
        // The content has just left the window: brake from here.
        autoScrollOutside = true;
        autoScrollBraking = true;
        brakingStart = engine::Vec2(scrollX, 0);
        return true;
    }
    return false;
}

void GameLayer::startAutoScroll(engine::Vec2 delta, float seconds, bool attenuated) {
    autoScrolling = true;
    autoScrollDelta = engine::Vec2(delta.x, 0);
    autoScrollAttenuate = attenuated;
    autoScrollStart = engine::Vec2(scrollX, 0);
    autoScrollTotalTime = seconds;
    autoScrollElapsed = 0;
    autoScrollBraking = false;
    brakingStart = engine::Vec2(0, 0);
    const engine::Vec2 now = getHowMuchOutOfBoundary();
    if (fltEqualZero(now)) return;
    autoScrollOutside = true;
    const engine::Vec2 after = getHowMuchOutOfBoundary(autoScrollDelta);
    if (now.x * after.x > 0 || now.y * after.y > 0) {
        // Outside and heading further out on the same side: brake from the first frame, from
        // where the content is now (braking from the origin would make it jump).
        autoScrollBraking = true;
        brakingStart = autoScrollStart;
    }
}

void GameLayer::startInertiaScroll(engine::Vec2 velocity) {
    const TrayGlide glide = trayInertiaGlide(velocity.x);
    startAutoScroll({glide.movement, 0}, glide.seconds, true);
}

bool GameLayer::startBounceBackIfNeeded() {
    const engine::Vec2 out = getHowMuchOutOfBoundary();
    if (fltEqualZero(out)) return false;
    startAutoScroll(out, kBounceSeconds, true);
    return true;
}

void GameLayer::moveInnerContainer(engine::Vec2 delta, bool bounceAllowed) {
    setInnerContainerPosition({scrollX + delta.x, 0});
    if (trayScrollBar) {
        trayScrollBar->setInnerContainerPosition({scrollX, 0});
        trayScrollBar->setScrollPos(getHowMuchOutOfBoundary());
    }
    if (bounceAllowed) startBounceBackIfNeeded();
    tray_place();
}

void GameLayer::processAutoScrolling(float dt) {
    const float factor = isNecessaryAutoScrollBrake() ? kTrayBrakingFactor : 1.0f;
    autoScrollElapsed += dt * (1 / factor);
    const float p = autoScrollProgress(autoScrollElapsed, autoScrollTotalTime, autoScrollAttenuate);
    const bool reached = autoScrollReached(p);
    // A scroll that has reached its end lands on its target itself (a bounce-back on 0 exactly),
    // not a few millionths short of it.
    const float target = autoScrollStart.x + autoScrollDelta.x * (reached ? 1.0f : p);
    const float next = autoScrollBraked(brakingStart.x, target, factor);
    if (reached) autoScrolling = false;
    // A scroll that ends outside the window springs back from there.
    moveInnerContainer({next - scrollX, 0}, reached);
}

void GameLayer::scrollChildren(engine::Vec2 delta) {
    const float factor = trayDragFactor(getHowMuchOutOfBoundary().x);
    moveInnerContainer({delta.x * factor, 0}, false);
}

void GameLayer::handleReleaseLogic(engine::Touch* touch) {
    engine::Vec2 current, previous;
    if (calculateCurrAndPrevTouchPoints(touch, &current, &previous)) gatherTouchMove(current - previous);
    if (startBounceBackIfNeeded()) return;
    const engine::Vec2 velocity = calculateTouchMoveVelocity();
    if (!fltEqualZero(velocity)) startInertiaScroll(velocity);
}

// --- the pieces in their slots -------------------------------------------------------------------

void GameLayer::visit(engine::Renderer& renderer, const engine::Affine& parentToWorld, uint8_t parentOpacity,
                      engine::Color3B parentColor) {
    // The pieces stay the layer's own children (their z-orders and tags are the scene's rules);
    // only their drawing is cut. The lists say which piece is where at the moment of drawing, so
    // every way a piece joins or leaves the tray (deal, lift, return, hint, restart, resume) is
    // covered: a lifted piece is never cut.
    const engine::Rect row(visibleOrigin.x + kRowClipLeft, visibleOrigin.y, kRowClipRight - kRowClipLeft,
                           visibleSize.height);
    for (const SpritePtr& piece : trayPieces) piece->setDrawClip(row);
    for (const SpritePtr& piece : boardPieces) piece->clearDrawClip();
    Layer::visit(renderer, parentToWorld, parentOpacity, parentColor);
}

TrayExtent GameLayer::tray_extent() const {
    return {scrollX, trayContentWidth, leftBoundary, rightBoundary};
}

void GameLayer::tray_place() {
    // A slide still under way (a piece left or rejoined the row just before) would carry the
    // pieces on to slots of the old offset: it ends here, in the slots of the new one.
    const bool endSlide = traySliding;
    traySliding = false;
    for (size_t s = 0; s < trayPieces.size(); ++s) {
        engine::Sprite* piece = trayPieces[s].get();
        if (endSlide) {
            piece->stopActionByTag(kTraySlideTag);
            piece->setPositionY(tray_line_y());
        }
        piece->setPositionX(traySlotX(static_cast<int>(s), scrollX, visibleOrigin.x, trayGap));
    }
}

void GameLayer::tray_slide() {
    for (size_t s = 0; s < trayPieces.size(); ++s) {
        engine::Sprite* piece = trayPieces[s].get();
        piece->stopActionByTag(kTraySlideTag);
        const engine::Vec2 slot(traySlotX(static_cast<int>(s), scrollX, visibleOrigin.x, trayGap), tray_line_y());
        engine::Action* slide = engine::MoveTo::create(kSlideSeconds, slot);
        slide->setTag(kTraySlideTag);
        piece->runAction(slide);
    }
    traySliding = !trayPieces.empty();
}

void GameLayer::tray_renumber() {
    for (size_t s = 0; s < trayPieces.size(); ++s) {
        engine::Sprite* piece = trayPieces[s].get();
        piece->setTag(piece->tag() / 1000 * 1000 + static_cast<int>(s));
    }
}

void GameLayer::tray_indicator_resize() {
    trayContentWidth = std::max(rightBoundary, trayContentWidthFor(static_cast<int>(trayPieces.size()), trayGap));
    // The cached out-of-bounds amount belongs to the old width.
    outOfBoundaryDirty = true;
    if (!trayScrollBar) return;
    trayScrollBar->setInnerContainerSize({trayContentWidth, kIndicatorHeight});
    trayScrollBar->setScrollbarVisible(false);
}

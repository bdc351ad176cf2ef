// Touches on the puzzle scene: picking a piece from the board or lifting one out of the tray,
// dragging it, putting it back into the tray, turning it with the rotation ring, snapping it
// into its place, and counting the pieces in place. One finger at a time; the state of a touch
// (rotating, dragging a board piece, touching the tray) is chosen when it begins.

#include "game/GameLayer.h"

#include "app/GameGlobals.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Clock.h"
#include "engine/input/Touch.h"
#include "game/PieceHomeTable.h"
#include "game/PieceSnap.h"
#include "game/TrayLayout.h"
#include "widgets/UIXScrollView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// A dropped piece flies the last few points home in this time; one turned upright in this.
constexpr float kDropSnapSeconds = 0.04f;
constexpr float kTurnSnapSeconds = 0.05f;
// Tray pieces this far beyond the screen's edges are not tested for a touch.
constexpr float kTrayTouchMargin = 110;

// Direction from `centre` to `point` in degrees, counter-clockwise from the x axis.
float directionDegrees(engine::Vec2 centre, engine::Vec2 point) {
    return static_cast<float>(std::atan2(point.y - centre.y, point.x - centre.x) * kDegreesPerRadian);
}

}  // namespace

bool GameLayer::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // 1. A touch before the deal starts it at once and goes no further.
    if (!started) {
        deal_start();
        return false;
    }
    // 2. The first touch ends the tutorial finger.
    if (tutorialFinger && tutorialFinger->isVisible()) tutorial_end();
    // 3. While the whole picture shows, a touch only hides it.
    if (fullPicture && fullPicture->isVisible()) {
        preview_fadeout();
        return false;
    }

    // 4. A fresh touch.
    draggingPiece = false;
    trayTouched = false;
    fromTray = false;
    rotating = false;
    const engine::Vec2 at = touch->location();
    touchStart = at;

    // 5. The rotation ring turns the last dropped piece; a touch off its band hides it.
    if (spinHandle && spinHandle->isVisible()) {
        const engine::Vec2 ring = spinHandle->position();
        if (ringGrabs(ring.distance(at))) {
            rotating = true;
            rotateStartAngle = directionDegrees(ring, at);
            spinStartRotation = spinHandle->rotation();
            pieceStartRotation = selectedPiece ? selectedPiece->rotation() : 0;
            return true;
        }
        spinHandle->setVisible(false);
    }

    // 6. The board: the first hit piece in the order the pieces left the tray, whatever is drawn
    // on top; pieces in place stay put.
    selectedPiece.reset();
    for (const SpritePtr& piece : boardPieces) {
        if (!piece->hitTest(at)) continue;
        const engine::Vec2 home = piece_home(piece.get());
        if (isInPlace(piece->positionX(), piece->positionY(), piece->rotation(), home.x, home.y)) continue;
        selectedPiece = piece;
        draggingPiece = true;
        ++topZOrder;
        reorderChild(piece.get(), topZOrder);
        playEffect("snd/pic_select.ogg");
        return true;
    }

    // 7. The tray: a running glide stops and the finger's speed is measured afresh.
    if (hitTest(at, touch->camera(), nullptr)) {
        trayTouchCamera = touch->camera();
        autoScrolling = false;
        trayTouched = true;
        lastMoveTime = engine::Clock::instance().monotonicMs();
        moveDeltas.clear();
        moveTimes.clear();
    }

    // 8. The tray piece under the finger, among those near the screen, may be lifted later.
    if (!trayTouched) return false;
    if (trayScrollBar) trayScrollBar->setScrollbarVisible(true);
    const float leftEdge = visibleOrigin.x - kTrayTouchMargin;
    const float rightEdge = visibleOrigin.x + visibleSize.width + kTrayTouchMargin;
    for (const SpritePtr& piece : trayPieces) {
        if (piece->positionX() < leftEdge) continue;
        if (piece->positionX() > rightEdge) break;
        if (piece->hitTest(at)) {
            selectedPiece = piece;
            touchCurrent = at;
            break;
        }
    }
    return true;
}

void GameLayer::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Vec2 at = touch->location();

    // 1. A piece on the board follows the finger, held above it and below the top bar.
    if (draggingPiece) {
        if (!selectedPiece) return;
        touchCurrent = at;
        selectedSize = selectedPiece->contentSize();
        selectedPiece->setPosition(at.x, dragPieceY(at.y, selectedSize.height));
        if (fromTray && leftTray(at.y, touchStart.y)) {
            fromTray = false;
            tray_close_gap();
        }
        return;
    }

    // 2. The tray: an upward move on a piece lifts it, anything else scrolls.
    if (trayTouched) {
        if (selectedPiece) {
            touchCurrent = at;
            const engine::Vec2 step = at - touch->previousLocation();
            if (trayMoveLifts(step.x, step.y)) {
                playEffect("snd/pic_select.ogg");
                piece_choice();
                return;
            }
        }
        engine::Vec2 current, previous;
        if (calculateCurrAndPrevTouchPoints(touch, &current, &previous)) {
            scrollChildren(current - previous);
            gatherTouchMove(current - previous);
        }
        return;
    }

    // 3. The ring turns with the finger; the piece follows in quarter turns.
    if (rotating && spinHandle) {
        touchCurrent = at;
        const float turn = rotateStartAngle - directionDegrees(spinHandle->position(), at);
        spinHandle->setRotation(turn + spinStartRotation);
        if (!selectedPiece) return;
        const float rotation = ringQuarterTurn(turn + spinStartRotation) + pieceStartRotation;
        if (std::fabs(rotation - selectedPiece->rotation()) >= 45) playEffect("snd/spin.ogg");
        selectedPiece->setRotation(rotation);
    }
}

void GameLayer::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // The tray forgets the touch's camera first: the lift itself adds no sample to the flick,
    // which is measured over the finger's last moves only.
    trayTouchCamera = nullptr;
    if (draggingPiece) {
        // 1. A dragged piece lands in the tray or on the board.
        draggingPiece = false;
        SpritePtr piece = selectedPiece;
        if (piece && dropsIntoTray(piece->positionY(), trayRect.origin.y, trayRect.size.height)) {
            autoScrolling = false;
            autoScrollAttenuate = true;
            autoScrollTotalTime = 0;
            autoScrollElapsed = 0;
            piece_rearrange();
        } else if (piece) {
            // A piece lifted less than 30 points leaves its gap open; the tray's next
            // re-placement (a scroll, a lift, a return) closes it.
            playEffect("snd/pic_down.ogg");
            const engine::Vec2 home = piece_home(piece.get());
            if (snapsHome(piece->positionX(), piece->positionY(), piece->rotation(), home.x, home.y,
                          g_nBounds[ex_cPicCount])) {
                piece_snap(piece.get(), kDropSnapSeconds);
            } else {
                if (spinHandle) {
                    spinHandle->setPosition(piece->position());
                    spinHandle->setRotation(0);
                    spinHandle->setVisible(true);
                }
                if (ex_cPlayType == 2) netgame_gage(0, static_cast<char>(match_piece()));
            }
        }
    } else if (trayTouched) {
        // 2. The tray glides on or springs back.
        handleReleaseLogic(touch);
    } else if (rotating) {
        // 3. The ring lets go; a piece turned upright near home snaps.
        if (spinHandle) spinHandle->setRotation(0);
        if (selectedPiece) {
            const engine::Vec2 home = piece_home(selectedPiece.get());
            if (snapsHome(selectedPiece->positionX(), selectedPiece->positionY(), selectedPiece->rotation(), home.x,
                          home.y, g_nBounds[ex_cPicCount]))
                piece_snap(selectedPiece.get(), kTurnSnapSeconds);
        }
    }
    trayTouched = false;
}

// --- pieces between the tray and the board -------------------------------------------------------

void GameLayer::piece_choice() {
    if (!selectedPiece) return;
    SpritePtr piece = selectedPiece;
    draggingPiece = true;
    fromTray = true;
    const auto inTray = std::find(trayPieces.begin(), trayPieces.end(), piece);
    if (inTray != trayPieces.end()) trayPieces.erase(inTray);
    // It may still be gliding to a slot; from now on it follows the finger.
    piece->stopActionByTag(kTraySlideTag);
    ++topZOrder;
    reorderChild(piece.get(), topZOrder);
    boardPieces.push_back(piece);
    tray_indicator_resize();
    // The others keep their places on screen until the gap closes.
    tray_renumber();
    piece->setPosition(piece->positionX(), piece->positionY() + kDragLift);
    piece->setScale(1);
}

void GameLayer::piece_rearrange() {
    if (!selectedPiece) return;
    SpritePtr piece = selectedPiece;
    const float pitch = kTraySlotWidth + trayGap;
    TrayReturn place{0, 0};
    if (fromTray) {
        place = {piece->tag() % 1000, 0};
    } else {
        std::vector<float> slotXs;
        slotXs.reserve(trayPieces.size());
        for (const SpritePtr& p : trayPieces) slotXs.push_back(p->positionX());
        place = trayReturnSlot(slotXs, piece->positionX(), pitch, tray_extent());
    }
    place.position = std::clamp(place.position, 0, static_cast<int>(trayPieces.size()));

    const auto onBoard = std::find(boardPieces.begin(), boardPieces.end(), piece);
    if (onBoard != boardPieces.end()) boardPieces.erase(onBoard);
    reorderChild(piece.get(), kPieceZ);
    trayPieces.insert(trayPieces.begin() + place.position, piece);
    piece->setScale(trayScale);

    tray_indicator_resize();
    setInnerContainerPosition({scrollX + place.shift, 0});
    tray_renumber();
    tray_slide();
}

void GameLayer::tray_close_gap() {
    const float pitch = kTraySlotWidth + trayGap;
    const float out = getHowMuchOutOfBoundary({pitch, 0}).x;
    setInnerContainerPosition({trayGapClosedScroll(scrollX, out, pitch), 0});
    tray_slide();
}

// --- in place --------------------------------------------------------------------------------------

engine::Vec2 GameLayer::piece_home(const engine::Sprite* piece) const {
    const PieceHome& home = pieceHome(ex_cPicCount, ex_cPicType, piece->tag() / 1000);
    return {home.x + visibleOrigin.x, home.y + visibleOrigin.y};
}

void GameLayer::piece_snap(engine::Sprite* piece, float seconds) {
    if (touchListener) touchListener->setEnabled(false);
    if (keyListener) keyListener->setEnabled(false);
    if (mainMenu) mainMenu->setEnabled(false);
    if (previewMenu) previewMenu->setEnabled(false);
    // MoveTo ends exactly on its target, so the piece lies exactly at home afterwards.
    piece->runAction(engine::Sequence::create({engine::MoveTo::create(seconds, piece_home(piece)),
                                               engine::CallFunc::create([this] { cb_piece_movedone(); })}));
}

int16_t GameLayer::match_piece() const {
    int16_t count = 0;
    for (const SpritePtr& piece : boardPieces) {
        const engine::Vec2 home = piece_home(piece.get());
        count += isInPlace(piece->positionX(), piece->positionY(), piece->rotation(), home.x, home.y);
    }
    return count;
}

void GameLayer::cb_piece_movedone() {
    if (spinHandle) spinHandle->setVisible(false);
    const int16_t count = match_piece();
    const int side = g_cPicRowCol[ex_cPicCount];
    // The opponent hears of every completed move, the last one before the clear.
    if (ex_cPlayType == 2) {
        netgame_gage(0, static_cast<char>(count));
        doMultiMatchCnt(static_cast<char>(count));
    }
    if (count == side * side) {
        // The last piece: the clear takes over and input stays off.
        gameclear_proc();
    } else if (!(hintEffect && hintEffect->isVisible())) {
        if (touchListener) touchListener->setEnabled(true);
        if (keyListener) keyListener->setEnabled(true);
        if (mainMenu) mainMenu->setEnabled(true);
        if (previewMenu) previewMenu->setEnabled(true);
    }
}

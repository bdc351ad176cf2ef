// The top bar's buttons: the preview of the whole picture, the hint that flies a piece into its
// place with a sparkle where it lands, and the pause button.

#include "game/GameLayer.h"

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "engine/actions/Animate.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "game/HintRules.h"
#include "game/PieceHomeTable.h"
#include "game/TrayLayout.h"

#include <cmath>

namespace {

constexpr float kPreviewFadeSeconds = 0.5f;
// Above this opacity the picture has just faded in (the preview is showing).
constexpr uint8_t kPreviewShownOpacity = 100;
constexpr int kPreviewMenuZ = 2;

}  // namespace

void GameLayer::cb_GameMainBtn_touched(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->tag()) {
        case kPreviewButton:
            playEffect("snd/preview.ogg");
            if (fullPicture->isVisible()) {
                preview_fadeout();
            } else {
                if (touchListener) touchListener->setEnabled(false);
                fullPicture->setOpacity(0);
                fullPicture->setVisible(true);
                fullPicture->runAction(
                    engine::Sequence::create({engine::FadeIn::create(kPreviewFadeSeconds),
                                              engine::CallFunc::create([this] { cb_preview_done(); })}));
                if (mainMenu) mainMenu->setEnabled(false);
                if (previewMenu) previewMenu->setEnabled(false);
                dimmer->setVisible(true);
            }
            break;
        case kHintButton:
            hint_use();
            break;
        case kPauseButton:
            popup_visible(pausePopup.get(), kPausePopup);
            break;
        default:
            break;
    }
}

// --- the preview ---------------------------------------------------------------------------------

void GameLayer::preview_fadeout() {
    if (touchListener) touchListener->setEnabled(false);
    if (previewMenu) previewMenu->setEnabled(false);
    dimmer->setVisible(false);
    fullPicture->runAction(engine::Sequence::create(
        {engine::FadeOut::create(kPreviewFadeSeconds), engine::CallFunc::create([this] { cb_preview_done(); })}));
}

void GameLayer::cb_preview_done() {
    if (previewMenu) previewMenu->setEnabled(true);
    if (touchListener) touchListener->setEnabled(true);
    if (fullPicture->opacity() > kPreviewShownOpacity) {
        // The preview button stays above the picture so that it can close it again.
        if (previewMenu) reorderChild(previewMenu.get(), kPopupZ);
    } else {
        fullPicture->setVisible(false);
        fullPicture->setOpacity(255);
        if (mainMenu) mainMenu->setEnabled(true);
        if (previewMenu) reorderChild(previewMenu.get(), kPreviewMenuZ);
    }
}

// --- the hint ------------------------------------------------------------------------------------

void GameLayer::hint_use() {
    if (ex_nHint < 1) {
        viewRubyView(rubyDigits);
        popup_visible(hintBuyPopup.get(), kHintBuyPopup);
        return;
    }
    if (spinHandle) spinHandle->setVisible(false);
    selectedPiece.reset();

    if (!trayPieces.empty()) {
        // The first tray piece, whether or not it is scrolled into view.
        selectedPiece = trayPieces.front();
        reorderChild(selectedPiece.get(), ++topZOrder);
        playEffect("snd/hint_use.ogg");
        --ex_nHint;
        rubyhintWrite();
        view_hintNumber();
        piece_choice();
        fromTray = false;
        // The row closes the gap the piece left, as far as its bounds allow.
        const float pitch = trayGap + kTraySlotWidth;
        const float out = getHowMuchOutOfBoundary(engine::Vec2(pitch, 0)).x;
        if (out == 0)
            setInnerContainerPosition(engine::Vec2(scrollX + pitch, 0));
        else if (out > -pitch)
            setInnerContainerPosition(engine::Vec2(0, 0));
        tray_slide();
    } else {
        // The first board piece off its home position; its rotation does not matter.
        for (const SpritePtr& piece : boardPieces) {
            const PieceHome& home = pieceHome(ex_cPicCount, ex_cPicType, piece->tag() / 1000);
            if (piece->positionX() != home.x + visibleOrigin.x || piece->positionY() != home.y + visibleOrigin.y) {
                selectedPiece = piece;
                break;
            }
        }
        // Every piece lies at home: no hint is used.
        if (!selectedPiece) return;
        playEffect("snd/hint_use.ogg");
        --ex_nHint;
        rubyhintWrite();
        view_hintNumber();
        reorderChild(selectedPiece.get(), ++topZOrder);
    }

    ++hintsUsed;
    // No input until the effect has played.
    if (touchListener) touchListener->setEnabled(false);
    if (keyListener) keyListener->setEnabled(false);
    if (mainMenu) mainMenu->setEnabled(false);
    if (previewMenu) previewMenu->setEnabled(false);

    engine::Sprite* piece = selectedPiece.get();
    const PieceHome& home = pieceHome(ex_cPicCount, ex_cPicType, piece->tag() / 1000);
    const engine::Vec2 target(home.x + visibleOrigin.x, home.y + visibleOrigin.y);
    const engine::Vec2 from = piece->position();
    const float seconds = hintFlightSeconds(std::hypot(target.x - from.x, target.y - from.y));
    engine::FiniteTimeAction* flight = engine::MoveTo::create(seconds, target);
    if (hintTurnsPiece(piece->rotation()))
        flight = engine::Spawn::create({flight, engine::RotateTo::create(seconds, 0)});
    // A tray move still running on the piece would pull it away from its flight.
    piece->stopAllActions();
    piece->runAction(engine::Sequence::create({flight, engine::CallFunc::create([this] { cb_hint_anistart(); }),
                                               engine::CallFunc::create([this] { cb_piece_movedone(); })}));
}

void GameLayer::cb_hint_anistart() {
    if (!hintEffect || !selectedPiece) return;
    const int side = g_cPicRowCol[ex_cPicCount];
    const CellOffset cell = hintCellOffset(selectedPiece->tag() / 1000, side);
    hintEffect->setPosition(fullPicture->positionX() + cell.x, fullPicture->positionY() + cell.y);
    hintEffect->setVisible(true);
    if (!hintAnimation) {
        cb_hint_anidone();
        return;
    }
    hintEffect->runAction(engine::Sequence::create({engine::Animate::create(hintAnimation.get()),
                                                    engine::Animate::create(hintAnimation.get()),
                                                    engine::CallFunc::create([this] { cb_hint_anidone(); })}));
}

void GameLayer::cb_hint_anidone() {
    // Once the clear has begun it owns the scene: the sparkle and the input stay as they are.
    if (hintBlocked) return;
    hintEffect->setVisible(false);
    if (touchListener) touchListener->setEnabled(true);
    if (keyListener) keyListener->setEnabled(true);
    if (mainMenu) mainMenu->setEnabled(true);
    if (previewMenu) previewMenu->setEnabled(true);
}

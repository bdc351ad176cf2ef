// Cutting the picture into pieces and the deal: the pieces are first shown at home (the finished
// picture), then dropped to the tray line in a random order, faded out, scaled for the tray
// (some turned when the rotation option is on), laid into the tray in a second random order and
// faded in.

#include "game/GameLayer.h"

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/DealRules.h"
#include "game/PieceCutAhead.h"
#include "game/PieceCutter.h"
#include "game/PieceHomeTable.h"
#include "game/PuzzlePrefetch.h"
#include "game/TrayLayout.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr float kDropSeconds = 0.2f;
constexpr float kFadeOutSeconds = 0.1f;
constexpr float kFadeInSeconds = 0.2f;
constexpr int kTutorialSlot = 2;
constexpr int kTutorialGames = 4;

// Seeds the C library's generator from the current time. Milliseconds, not seconds: the tray
// order is drawn less than a second after the drop order and must not repeat it.
void seedFromClock() {
    const engine::Clock& clock = engine::Clock::instance();
    std::srand(static_cast<unsigned>(clock.wallSeconds() * 1000 + clock.monotonicMs()));
}

int cRand() {
    return std::rand();
}

// The mask of the last game, kept decoded: a retry or the next game of the same level and shape
// cuts without decoding it again.
engine::RefPtr<engine::Texture>& keptMask() {
    static engine::RefPtr<engine::Texture> mask;
    return mask;
}

}  // namespace

void GameLayer::make_piece() {
    // 1. Nothing moves and no button works until the deal has filled the tray.
    started = false;
    dealing = false;
    dealHolding = false;
    startDelay = 0;
    if (mainMenu) mainMenu->setEnabled(false);
    if (previewMenu) previewMenu->setEnabled(false);
    tray_indicator_enable(false);

    // 2. and 3. The picture, and the whole picture's sprite for the preview and the clear. Both
    // use the cached texture, the one decode of the picture: the pieces are cut from its pixels.
    const std::string pictureName = picture_file();
    const engine::Texture* picture = engine::TextureCache::instance().addImage(pictureName);
    if (!fullPicture) fullPicture = engine::Sprite::create(pictureName);
    fullPicture->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    fullPicture->setTag(kFullPictureTag);

    // 4. The piece mask of the level and shape set, usually decoded ahead by the prefetch; the
    // last one stays decoded for the next game.
    const std::string maskName = puzzleMaskFile(ex_cPicCount, ex_cPicType, false);
    engine::Texture* mask = engine::TextureCache::instance().addImage(maskName);
    keptMask() = mask;
    const int side = g_cPicRowCol[ex_cPicCount];

    // The picture is read at the mask's byte offsets, so a picture of another size or pixel
    // format (an imported photo above all) would be read out of bounds: refuse it instead.
    std::string refusal;
    if (!picture)
        refusal = "the picture cannot be read";
    else if (!mask)
        refusal = "its piece mask " + maskName + " cannot be read";
    else
        refusal = cutRefusal(pixelViewOf(picture->image()), pixelViewOf(mask->image()), side);

    pieces.clear();
    dealOrder.clear();
    maxPieceWidth = 0;
    if (!refusal.empty()) {
        engine::logLine("puzzle: " + pictureName + " is refused, " + refusal + "; the board stays without pieces");
        // Nothing to deal: the menus stay usable so the player can pause and leave.
        started = true;
        if (mainMenu) mainMenu->setEnabled(true);
        if (previewMenu) previewMenu->setEnabled(true);
    } else {
        // 5. to 9. Key colours, boxes and bitmaps.
        // Usually cut on the workers while the start popup was open.
        std::vector<_PieceInfo> infos = puzzlePieces(*picture, *mask, side);
        maxPieceWidth = widestPiece(infos);

        // 10. The drop order.
        const int n = static_cast<int>(infos.size());
        dealHolding = n > 0;
        pieces.resize(infos.size());
        seedFromClock();
        dealOrder = drawPermutation(n, cRand);

        // 11. One sprite per piece on its own texture, at home.
        for (int k = 0; k < n; ++k) {
            _PieceInfo& info = infos[static_cast<size_t>(k)];
            engine::Image bitmap;
            bitmap.width = info.width();
            bitmap.height = info.height();
            bitmap.rgba = std::move(info.pixels);
            SpritePtr piece = engine::Sprite::createWithTexture(engine::Texture::create(std::move(bitmap)));
            const PieceHome& home = pieceHome(ex_cPicCount, ex_cPicType, k);
            piece->setPosition(home.x + visibleOrigin.x, home.y + visibleOrigin.y);
            addChild(piece.get(), kPieceZ);
            pieces[static_cast<size_t>(k)] = piece;
        }
        // 12. The records and bitmaps go out of scope here; the images stay cached.
    }
    // Whatever else was cut ahead is not needed.
    dropCutAhead();

    // 13. The whole picture waits hidden above everything.
    if (!fullPicture->parent()) addChild(fullPicture.get(), kPopupZ);
    fullPicture->setVisible(false);
}

void GameLayer::deal_start() {
    dealIndex = 0;
    started = true;
    dealing = !dealOrder.empty();
    if (touchListener) touchListener->setEnabled(false);
    if (keyListener) keyListener->setEnabled(false);
}

bool GameLayer::deal_drop() {
    const int n = static_cast<int>(dealOrder.size());
    for (int i = 0; i < dealPerFrame && dealIndex < n; ++i, ++dealIndex) {
        engine::Sprite* piece = pieces[static_cast<size_t>(dealOrder[static_cast<size_t>(dealIndex)])].get();
        ++topZOrder;
        reorderChild(piece, topZOrder);
        engine::MoveTo* drop = engine::MoveTo::create(kDropSeconds, engine::Vec2(piece->positionX(), tray_line_y()));
        if (dealIndex == n - 1)
            piece->runAction(
                engine::Sequence::create({drop, engine::CallFunc::create([this] { cb_piecedrop_done(); })}));
        else
            piece->runAction(drop);
    }
    if (dealIndex < n) return false;
    dealing = false;
    dealOrder.clear();
    dealOrder.shrink_to_fit();
    return true;
}

void GameLayer::cb_piecedrop_done() {
    const size_t n = pieces.size();
    for (size_t k = 0; k < n; ++k) {
        engine::FadeOut* fade = engine::FadeOut::create(kFadeOutSeconds);
        if (k + 1 == n)
            pieces[k]->runAction(
                engine::Sequence::create({fade, engine::CallFunc::create([this] { cb_piecefadeout_done(); })}));
        else
            pieces[k]->runAction(fade);
    }
}

void GameLayer::cb_piecefadeout_done() {
    // 1. and 2. Tray size, and the turned pieces of the rotation option.
    seedFromClock();
    trayGap = kTrayGap;
    trayScale = trayScaleFor(maxPieceWidth);
    const int side = g_cPicRowCol[ex_cPicCount];
    for (SpritePtr& piece : pieces) {
        piece->setScale(trayScale);
        if (ex_cSpin == 1) piece->setRotation(static_cast<float>(startRotation(cRand, spinDivisorFor(side))));
    }

    // 3. and 4. The tray order; the tutorial borrows the piece of slot 2.
    const int n = static_cast<int>(pieces.size());
    const std::vector<int16_t> order = drawPermutation(n, cRand);
    trayPieces.clear();
    for (int j = 0; j < n; ++j) {
        const int t = order[static_cast<size_t>(j)];
        const SpritePtr& piece = pieces[static_cast<size_t>(t)];
        piece->setTag(t * 1000 + j);
        piece->setPosition(traySlotX(j, 0, visibleOrigin.x, trayGap), tray_line_y());
        trayPieces.push_back(piece);
        engine::FadeIn* fade = engine::FadeIn::create(kFadeInSeconds);
        if (j == n - 1)
            piece->runAction(
                engine::Sequence::create({fade, engine::CallFunc::create([this] { cb_piecefadein_done(); })}));
        else
            piece->runAction(fade);
        if (j == kTutorialSlot) tutorial_prepare(piece.get());
    }

    // 5. The tray and the layer hold the pieces from now on.
    pieces.clear();
    pieces.shrink_to_fit();

    // 6. The tray's width and its indicator.
    trayContentWidth = trayContentWidthFor(n, trayGap);
    scrollX = 0;
    outOfBoundaryDirty = true;
    tray_indicator_setup();
}

void GameLayer::cb_piecefadein_done() {
    dealHolding = false;
    if (keyListener) keyListener->setEnabled(true);
    tray_indicator_enable(true);
    // A popup opened during the deal keeps the game frozen under it: its closing gives the
    // touches and the buttons back.
    const bool popupOpen = ex_cPopup != 0;
    if (touchListener && !popupOpen) touchListener->setEnabled(true);
    if (tutorialFinger) {
        tutorial_start();
    } else if (!popupOpen) {
        if (mainMenu) mainMenu->setEnabled(true);
        if (previewMenu) previewMenu->setEnabled(true);
    }
}

// --- the finger tutorial of the first games ------------------------------------------------------

void GameLayer::tutorial_prepare(engine::Sprite* piece) {
    if (ex_cPlayType == 2 || ex_cInfo[kInfoTutorial] >= kTutorialGames) return;
    ++ex_cInfo[kInfoTutorial];
    infoWrite();

    const float x = traySlotX(kTutorialSlot, 0, visibleOrigin.x, trayGap);
    const float y = tray_line_y();
    tutorialFinger = engine::Sprite::create("ingame/point.webp");
    tutorialFinger->setPosition(x, y);
    tutorialFinger->setVisible(false);
    tutorialFinger->setRotation(180);
    tutorialFinger->setScale(1.2f);
    addChild(tutorialFinger.get(), kTutorialZ);

    tutorialGhost = engine::Sprite::createWithTexture(piece->texture());
    tutorialLift = tutorialGhost->contentSize().height * 0.5f + 60;
    tutorialGhost->setPosition(x, y + tutorialLift);
    tutorialGhost->setVisible(false);
    addChild(tutorialGhost.get(), kTutorialZ);

    const PieceHome& home = pieceHome(ex_cPicCount, ex_cPicType, piece->tag() / 1000);
    tutorialTarget = engine::Vec2(home.x, home.y);
}

void GameLayer::tutorial_start() {
    tutorialFinger->setVisible(true);
    if (mainMenu) mainMenu->setEnabled(false);
    if (previewMenu) previewMenu->setEnabled(false);
    // One cycle of 1.4 s: press on the piece in the tray, carry it home, let go.
    const engine::Vec2 fingerTarget = tutorialTarget - engine::Vec2(0, tutorialLift) + visibleOrigin;
    engine::Sequence* cycle = engine::Sequence::create({
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([this] { cb_fingermove_done_1(); }),
        engine::ScaleTo::create(0.3f, 1.0f),
        engine::CallFunc::create([this] { cb_fingermove_done_2(); }),
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([this] { cb_fingermove_done_3(); }),
        engine::MoveTo::create(0.6f, fingerTarget),
        engine::ScaleTo::create(0.3f, 1.2f),
    });
    tutorialFinger->runAction(engine::RepeatForever::create(cycle));
}

void GameLayer::tutorial_end() {
    if (mainMenu) mainMenu->setEnabled(true);
    if (previewMenu) previewMenu->setEnabled(true);
    for (SpritePtr* sprite : {&tutorialFinger, &tutorialGhost}) {
        if (!*sprite) continue;
        (*sprite)->stopAllActions();
        (*sprite)->removeFromParent();
        sprite->reset();
    }
}

void GameLayer::cb_fingermove_done_1() {
    const float x = traySlotX(kTutorialSlot, 0, visibleOrigin.x, trayGap);
    tutorialFinger->setPosition(x, tray_line_y());
    tutorialFinger->setVisible(true);
    tutorialFinger->setScale(1.2f);
    tutorialGhost->setPosition(x, tray_line_y() + tutorialLift);
    tutorialGhost->setVisible(false);
}

void GameLayer::cb_fingermove_done_2() {
    tutorialGhost->setVisible(true);
}

void GameLayer::cb_fingermove_done_3() {
    tutorialGhost->runAction(engine::MoveTo::create(0.6f, tutorialTarget + visibleOrigin));
}

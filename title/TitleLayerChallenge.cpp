// The challenge popup on the title's shared board: the best time, the start button with its
// pulse, the random choice of the picture behind a cover, and the hand-over to the game scene.

#include "title/TitleLayer.h"

#include "app/GameGlobals.h"
#include "app/ImageLabels.h"
#include "app/Sound.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "game/DigitCells.h"
#include "game/GameLayer.h"
#include "game/PieceCutAhead.h"
#include "game/PuzzlePrefetch.h"
#include "title/TitleButtons.h"
#include "title/TitleLabels.h"
#include "title/TitleRules.h"

#include <cstdlib>

namespace {

// Cells of the "resultnum.webp" strip: the digits 0..9 and then the colon.
constexpr float kResultDigitW = 17;
constexpr float kResultDigitH = 25;
constexpr int kColonCell = 10;

engine::Sprite* resultGlyph(int cell) {
    engine::Sprite* glyph = engine::Sprite::createWithSpriteFrameName("resultnum.webp");
    if (engine::SpriteFrame* frame = glyph->spriteFrame()) {
        const engine::Rect r = frame->rect();
        glyph->setTextureRect(engine::Rect(r.origin.x + kResultDigitW * static_cast<float>(cell), r.origin.y,
                                           kResultDigitW, kResultDigitH));
    }
    return glyph;
}

}  // namespace

void TitleLayer::load_challengePopup() {
    engine::Sprite* board = sharedPopup.get();
    const engine::Size size = board->contentSize();
    const float mx = size.width / 2, my = size.height / 2;

    engine::Sprite* title = engine::Sprite::create("popup/225piece.webp");
    title->setPosition(mx, size.height - 68);
    board->addChild(title, 0);
    engine::Sprite* frame = engine::Sprite::create("popup/picturebg.webp");
    frame->setPosition(mx, my + 78);
    board->addChild(frame, 0);
    engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("line.webp");
    line->setPosition(mx, 160);
    board->addChild(line, 0);
    engine::Sprite* best = engine::Sprite::create("popup/best.webp");
    best->setPosition(235, 220);
    // Right of the trophy up to just before the minutes digits (x 340 of the board, 8.5 wide).
    addImageLabel(best, GameLabel::BestTime, {56, 172, 26, 24}, {45, 38, 56, 255});
    board->addChild(best, 0);

    // The best time as mm:ss; the minutes stop at 99.
    const std::array<int, 4> digits = clockDigits(ex_nChallengeBestTime);
    const float xs[4] = {340, 357, 391, 408};
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* glyph = resultGlyph(digits[static_cast<size_t>(i)]);
        glyph->setPosition(xs[i], 220);
        board->addChild(glyph, 0);
    }
    engine::Sprite* colon = resultGlyph(kColonCell);
    colon->setPosition(374, 220);
    board->addChild(colon, 0);

    auto touched = [this](engine::MenuItem* item) { cb_TitleChallengePopupBtn_touched(item); };
    challengeStartItem =
        labelledButton(titleImageButton("popup/btn_next_1.webp", kChallengeStartButton, touched), GameLabel::Start);
    challengeStartItem->setPosition(mx, 79);
    challengeStartItem->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.4f, 0.9f), engine::ScaleTo::create(0.4f, 1.0f)})));
    engine::MenuItem* close = titleFrameButton("btn_x.webp", kCloseButton, touched, 105, 105);
    close->setPosition(size.width, size.height);
    board->addChild(titleMenu({challengeStartItem.get(), close}), 0);
}

void TitleLayer::viewChallenge() {
    std::srand(static_cast<unsigned>(engine::Clock::instance().wallSeconds()));
    ex_nSelectIdx = -1;
    ex_nSelectIdx = static_cast<int16_t>(challengePicture(ex_cStarInfo, [] { return std::rand(); }));
    // While the player reads the popup, the challenge's images decode and its 225 pieces are cut
    // along all three shape sets on the workers, so the frame that builds the game only makes the
    // sprites.
    if (ex_nSelectIdx > 0) {
        prefetchPuzzleImages(ex_nSelectIdx, 3);
        cutPuzzleAhead(ex_nSelectIdx, 3, kEveryShapeSet);
    }

    // A cover left by a challenge dismissed with the back key is replaced, not stacked.
    sharedPopup->removeChildByTag(kChallengeCoverTag);
    const engine::Size size = sharedPopup->contentSize();
    engine::Sprite* cover = engine::Sprite::create("popup/popup2/random.webp");
    cover->setPosition(size.width / 2, size.height / 2 + 78);
    sharedPopup->addChild(cover, 1, kChallengeCoverTag);
    popup_visible(sharedPopup.get(), kChallengePopup);
}

void TitleLayer::cb_TitleChallengePopupBtn_touched(engine::Ref* sender) {
    switch (static_cast<engine::Node*>(sender)->tag()) {
        case kCloseButton:
            playEffect("snd/button.ogg");
            popup_invisible(sharedPopup.get());
            sharedPopup->removeChildByTag(kChallengeCoverTag);
            // The next opening draws another picture: what was cut for this one goes.
            dropCutAhead();
            break;
        case kChallengeStartButton:
            playEffect("snd/button.ogg");
            ex_cPlayType = 1;
            ex_cSpin = 1;
            ex_cGrid = 1;
            ex_cPicCount = 3;
            ex_cPicType = static_cast<signed char>(std::rand() % 3);
            pre_replaceScene(true);
            // The selection's images, decoded in case the player chose Play, go before the game's
            // are made: the two scenes' pictures never add up in memory. The challenge's own
            // images are held by its prefetch and the title's by its nodes.
            engine::TextureCache::instance().removeUnusedTextures();
            engine::SceneManager::instance().replaceScene(GameLayer::scene());
            break;
        default:
            break;
    }
}

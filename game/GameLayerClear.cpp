// The end of a play: the rewards and stars of a single game, the best time and time bonus of a
// challenge, the reports to the host, the whole picture fading in, the review request of the
// first good clear, the result popup with its time, stamps and best time, and the fireworks.

#include "game/GameLayer.h"

#include "app/GameGlobals.h"
#include "app/RubyCount.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/particles/ParticleSystem.h"
#include "game/ClearRewards.h"
#include "game/ClearSaves.h"
#include "game/DigitCells.h"
#include "game/RubyDigits.h"

#include <cstdlib>

namespace {

constexpr float kPictureFadeSeconds = 1.0f;
constexpr int kClearPictureZ = 32001;
constexpr int kFireworkZ = 32004;
constexpr float kStampSeconds = 0.1f;

// A stamp: after `delay`, the star drops by `by` while shrinking to its size, then `done`.
engine::FiniteTimeAction* stampLanding(engine::Vec2 by) {
    return engine::Spawn::create(
        {engine::MoveBy::create(kStampSeconds, by), engine::ScaleTo::create(kStampSeconds, 1.0f)});
}

}  // namespace

void GameLayer::gameclear_proc() {
    hintBlocked = true;
    // A cleared puzzle has nothing left to continue.
    resume_forget();
    if (ex_cPlayType == 0) {
        unscheduleUpdate();
        const int i = levelByteIndex(ex_nSelectIdx, ex_cPicCount);
        if (i >= 0) {
            const SingleClear clear = storeSingleClear(i, ex_cSpin == 1, ex_cGrid == 1);
            if (clear.starGain > 0) {
                ex_nStar = static_cast<int16_t>(ex_nStar + clear.starGain);
                doSinglePlayResult();
            } else if (ex_bChanged == 1) {
                doSinglePlayResult();
            }
        }
    } else if (ex_cPlayType == 1) {
        unscheduleUpdate();
        const ChallengeClear clear =
            challengeClear(gameTime, ex_nChallengeBestTime, ex_cInfo[kInfoChallengeBonus] != 0);
        if (clear.bestTime != ex_nChallengeBestTime) {
            ex_nChallengeBestTime = clear.bestTime;
            cleartimeWrite();
        }
        if (clear.removeNotice) resultPopup->removeChildByTag(kChallengeRewardTag);
        if (clear.grantBonus) {
            ex_cInfo[kInfoChallengeBonus] = 1;
            infoWrite();
            const float mid = resultPopup->contentSize().width * 0.5f;
            engine::Sprite* ruby = engine::Sprite::create("popup/ruby_0.webp");
            ruby->setPosition(mid - 25, 180);
            resultPopup->addChild(ruby, 2);
            engine::Label* label = engine::Label::createWithTTF("+30", "fonts/arial.ttf", 20);
            label->setTextColor({45, 38, 56, 255});
            label->setPosition(mid + 10, 180);
            resultPopup->addChild(label, 2);
            ex_nRuby = addRubies(ex_nRuby, kChallengeBonusRubies);
            rubyhintWrite();
        }
        doChallengePlayResult(clear.seconds * 1000);
    } else {
        // The update keeps running: it still takes the host's messages.
        matchRunning = false;
        playerWon = 1;
        idleTime = 0;
        ex_nRuby += 1;
        rubyhintWrite();
        doMultiPlayResult();
    }

    // Nothing answers while the picture fades in over the board.
    if (touchListener) touchListener->setEnabled(false);
    if (keyListener) keyListener->setEnabled(false);
    if (mainMenu) mainMenu->setEnabled(false);
    if (previewMenu) previewMenu->setEnabled(false);
    fullPicture->stopAllActions();
    fullPicture->setOpacity(0);
    fullPicture->setVisible(true);
    reorderChild(fullPicture.get(), kClearPictureZ);
    fullPicture->runAction(engine::Sequence::create(
        {engine::FadeIn::create(kPictureFadeSeconds), engine::CallFunc::create([this] { cb_game_cleardone(); })}));
}

void GameLayer::cb_game_cleardone() {
    if (keyListener) keyListener->setEnabled(true);
    if (reviewRequestDue(ex_cInfo[kInfoReviewShown] != 0, ex_cPlayType, ex_nStar)) {
        // Asked once per installation; the answer leads on to the result.
        ex_cInfo[kInfoReviewShown] = 1;
        infoWrite();
        message_popup_show(kReviewPopup);
    } else if (ex_cPopup != kMatchErrorPopup) {
        popup_visible(resultPopup.get(), kResultPopup);
        leaving = false;
        cb_result_effect();
    }
}

void GameLayer::result_show() {
    view_resulttime(resultTimeDigits, gameTime);
    if (ex_cPlayType == 0) {
        playEffect("snd/result.ogg");
        // The back key waits for the first stamp.
        if (keyListener) keyListener->setEnabled(false);
        auto done = [this] { return engine::CallFunc::create([this] { cb_resultstar_done(); }); };
        float lastDelay = 0;
        if (spinStar) {
            lastDelay = 0.2f;
            spinStar->runAction(
                engine::Sequence::create({engine::DelayTime::create(lastDelay), stampLanding({0, -100}), done()}));
        }
        if (gridStar) {
            lastDelay = spinStar ? 0.4f : 0.2f;
            gridStar->runAction(
                engine::Sequence::create({engine::DelayTime::create(lastDelay), stampLanding({-100, -100}), done()}));
        }
        if (resultStar) {
            if (lastDelay > 0)
                resultStar->runAction(engine::Sequence::create(
                    {stampLanding({100, -100}), engine::DelayTime::create(lastDelay), done()}));
            else
                resultStar->runAction(engine::Sequence::create({stampLanding({100, -100}), done()}));
        }
    } else if (ex_cPlayType == 1) {
        playEffect("snd/result.ogg");
        view_resulttime(bestTimeDigits, static_cast<float>(ex_nChallengeBestTime));
    } else {
        netgame_result_show();
    }
}

void GameLayer::cb_resultstar_done() {
    if (keyListener) keyListener->setEnabled(true);
}

void GameLayer::cb_result_effect() {
    if (leaving) return;
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    engine::ParticleSystem* firework = engine::ParticleSystem::create("effect/result.plist");
    const float x = centre.x - 150 + static_cast<float>(std::rand() % 300);
    const float y = centre.y - (ex_cPlayType == 2 ? 120 : 40) + static_cast<float>(std::rand() % 300);
    firework->setPosition(x, y);
    firework->setAutoRemoveOnFinish(true);
    addChild(firework, kFireworkZ);
    // The next firework is timed by the layer: a firework can burn out and leave the scene
    // before the longest pause between two has passed, and would take its timer with it.
    const float pause = static_cast<float>(std::rand() % 10) / 10.0f + 0.5f;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(pause), engine::CallFunc::create([this] { cb_result_effect(); })}));
}

void GameLayer::view_resulttime(const std::vector<SpritePtr>& digits, float seconds) {
    if (digits.size() < 4) return;
    const std::array<int, 4> cells = clockDigits(static_cast<int>(seconds));
    const float y = digits[0]->textureRect().origin.y;
    for (size_t i = 0; i < 4; ++i) digits[i]->setTextureRect(engine::Rect(cells[i] * 17 + resultDigitX, y, 17, 25));
}

void GameLayer::viewRubyView(const std::vector<SpritePtr>& digits) {
    if (digits.size() < 6) return;
    const std::array<int, 6> cells = rubyCountDigits(ex_nRuby);
    const float y = digits[0]->textureRect().origin.y;
    for (size_t i = 0; i < 6; ++i) {
        digits[i]->setVisible(cells[i] >= 0);
        if (cells[i] >= 0) digits[i]->setTextureRect(engine::Rect(cells[i] * 16 + timeDigitX, y, 16, 21));
    }
}

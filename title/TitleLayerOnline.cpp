// The title's part of the online match: the wait for a match that the host sets up, the
// time-out poll while waiting, and the host messages the title answers.

#include "title/TitleLayer.h"

#include "app/GameGlobals.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "bridge/MessageQueue.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/core/SceneManager.h"
#include "game/GameLayer.h"
#include "game/PieceCutAhead.h"
#include "game/PuzzlePrefetch.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Host message codes the title answers.
enum TitleMessage : signed char {
    kServiceError = 98,
    kMatchBegins = 99,
    kConnectFailed = 100,
    kNetworkError = 101,
    kSigninChanged = 103,
    kOpponentLeft = 111,
    kMatchSetup = 119,
};

// The match wait's bar runs as long as the host's connection time-out.
constexpr float kWaitSeconds = 20;

}  // namespace

void TitleLayer::multiplay_start() {
    connectTicks = 0;
    doBannerAdOff();
    // Messages left from an earlier attempt must not end this one.
    messageClear();
    std::memset(ex_szPlayer2Flag, 0, sizeof ex_szPlayer2Flag);
    multiplay_wait();
    doMultiQuickStart();
}

void TitleLayer::multiplay_wait() {
    dimLayer->setVisible(true);
    touchListener->setEnabled(false);
    mainMenu->setEnabled(false);
    padMenu->setEnabled(false);
    slideMenu->setEnabled(false);
    waitLabel->setVisible(true);
    waitProgress->setVisible(true);
    waitProgress->stopAllActions();
    waitProgress->runAction(engine::ProgressFromTo::create(kWaitSeconds, 0, 100));
}

void TitleLayer::start_online_game() {
    if (matchStarting) return;
    matchStarting = true;
    // The matched picture, the mask of the race's shape set and the puzzle scene's images decode
    // on the texture workers first, and the workers cut the pieces along that one mask and paint
    // the board ground from those decodes, so that the frame that builds the race only turns
    // finished bitmaps into sprites. The race begins once both have arrived. The host's messages
    // wait in their queue meanwhile: the race reads them from its first frame.
    auto waiting = std::make_shared<int>(2);
    auto arrived = [alive = m_alive, waiting] {
        if (--*waiting > 0) return;
        TitleLayer* self = *alive;
        if (!self || !self->isRunning()) return;
        self->pre_replaceScene(true);
        engine::SceneManager::instance().replaceScene(GameLayer::scene());
    };
    prefetchRaceImages(ex_nSelectIdx, ex_cPicCount, ex_cPicType, arrived);
    cutPuzzleAhead(ex_nSelectIdx, ex_cPicCount, ex_cPicType, arrived);
}

void TitleLayer::exception_proc() {
    if (!waitLabel->isVisible()) return;
    dimLayer->setVisible(false);
    waitLabel->setVisible(false);
    waitProgress->setVisible(false);
    if (!isPanelOpen()) {
        mainMenu->setEnabled(true);
        padMenu->setEnabled(true);
    } else {
        slideMenu->setEnabled(true);
        touchListener->setEnabled(true);
    }
    doBannerAdOn();
}

void TitleLayer::title_message() {
    switch (ex_cMultiPlayMsg.cCode) {
        case kServiceError:
            exception_proc();
            break;
        case kMatchBegins:
            connectTicks = 0;
            ex_cPlayType = 2;
            ex_cPicCount = 1;
            ex_cSpin = 0;
            ex_cGrid = 0;
            ex_cPicType = static_cast<signed char>(std::rand() % 3);
            // A match found while the exit question is open must not carry its advertisement over
            // the puzzle.
            if (ex_cPopup == kExitPopup) doMiddleAdOff();
            start_online_game();
            break;
        case kConnectFailed:
            if (waitLabel->isVisible()) doToastMessage(langText(15));
            exception_proc();
            break;
        case kNetworkError:
            if (waitLabel->isVisible()) doToastMessage(langText(16));
            exception_proc();
            break;
        case kSigninChanged:
            ex_cLogin = ex_cMultiPlayMsg.cParam;
            if (ex_cLogin == 1) {
                logoutItem->setVisible(true);
                loginItem->setVisible(false);
                break;
            }
            logoutItem->setVisible(false);
            loginItem->setVisible(true);
            // Signed out while waiting: the wait ends as after an error, the pad button included.
            exception_proc();
            break;
        case kOpponentLeft:
            doToastMessage(langText(13));
            break;
        case kMatchSetup:
            if (!waitLabel->isVisible()) {
                connectTicks = 0;
                doBannerAdOff();
                // The host stores the opponent's country just before it queues the match, so a
                // message behind this one may be that match: its country stays. With nothing
                // queued, the country is the last match's and goes.
                if (getMessageCount() == 0) std::memset(ex_szPlayer2Flag, 0, sizeof ex_szPlayer2Flag);
                multiplay_wait();
            }
            break;
        default:
            break;
    }
}

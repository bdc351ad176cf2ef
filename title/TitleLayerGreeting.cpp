// What greets the player when the title is entered (the attendance calendar, the sign-in request
// or the challenge board, and a retried challenge), and the 0.1 s title timer that applies what
// the host delivered in the meantime.

#include "title/TitleLayer.h"

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "bridge/HostCalls.h"
#include "bridge/MessageQueue.h"
#include "title/TitleRules.h"

#include <cstdlib>
#include <string>

namespace {

// The launch counter stops at 10; once the sign-in request was offered it stands at 100 for good.
constexpr signed char kSigninLaunch = 10;
constexpr signed char kSigninOffered = 100;
// Effects start during the first three minutes on the title.
constexpr int kEffectTicks = 1800;

}  // namespace

void TitleLayer::checkPopupProcess() {
    dimLayer->setVisible(false);
    mainMenu->setEnabled(true);
    padMenu->setEnabled(true);
    doMiddleAdOff();
    if (ex_cAttendance == 1) {
        load_attendance();
    } else if (ex_cInfo[kInfoLaunchCount] == kSigninLaunch && ex_cInfo[kInfoPopupsDone] == 0) {
        signinPending = 1;
        load_challengePopup();
    } else {
        load_challengePopup();
    }
    if (ex_cRetry == 1) {
        ex_cRetry = 0;
        viewChallenge();
    }
    // The start-up popups of this run are done; later title entries report to analytics.
    ex_cInfo[kInfoPopupsDone] = 1;
}

void TitleLayer::cb_TitleTimer(float /*dt*/) {
    // 1. Progress restored from the host's saved game; the host already has it, so no report.
    if (ex_cSaveFlag == 1) {
        ex_cSaveFlag = 0;
        if (mergeSavedStars(ex_cStarInfo, ex_cSavedStarInfo)) {
            starinfoWrite();
            ex_bChanged = 0;
        }
        viewRubyView(rubyDigits);
    }
    // 2. Changed progress goes to the host.
    if (ex_bChanged) doInfoChange();
    // 3. Rubies of a rewarded advertisement.
    if (ex_nRewardRuby != 0) viewRubyReward();
    // 4. The match wait: the host is polled every 201 ticks until one of its messages ends it.
    if (waitLabel->isVisible() && ++connectTicks > 200) {
        connectTicks = 0;
        doConnectTimeOut();
    }
    // 5. One host message a tick; none once a match is starting, whose race reads them.
    if (!matchStarting && getMessageCount() > 0) {
        getMessage();
        title_message();
    }
    // 6. The sign-in request, offered once per installation.
    if (signinPending) {
        signinPending = 0;
        ex_cInfo[kInfoLaunchCount] = kSigninOffered;
        infoWrite();
        if (ex_cLogin == 0) viewSigninRequest();
    }
    // 7. Decorative effects.
    if (effectTicks < kEffectTicks) {
        ++effectTicks;
        if (effectTicks < kEffectTicks) {
            if (effectTicks % 10 == 0 && (std::rand() & 3) == 0) star_effect();
            if (effectTicks % 11 == 0 && (std::rand() & 3) == 0) falling_effect();
        }
    }
}

void TitleLayer::viewRubyReward() {
    // The reward takes the place of an open exit question, whose advertisement goes with it.
    if (ex_cPopup == kExitPopup) doMiddleAdOff();
    popup_visible(commonPopup.get(), kRewardPopup);
    commonPopup->setPosition(centre());
    const engine::Size size = commonPopup->contentSize();
    commonPopup->getChildByTag(kRubyBackgroundTag)->setVisible(true);
    auto* label = static_cast<engine::Label*>(commonPopup->getChildByTag(kMessageLabelTag));
    label->setVisible(true);
    if (ex_nRewardRuby < 1) {
        label->setString("No Reward.");
    } else {
        label->setString("Reward: " + std::to_string(ex_nRewardRuby));
        viewRubyView(rubyDigits);
    }
    label->setPosition(size.width / 2, size.height / 2 + 10);
    ex_nRewardRuby = 0;
    okItem->setVisible(true);
    yesItem->setVisible(false);
    noItem->setVisible(false);
    moreGameItem->setVisible(false);
}

void TitleLayer::viewSigninRequest() {
    popup_visible(commonPopup.get(), kSigninPopup);
    const engine::Vec2 c = centre();
    commonPopup->setPosition(c.x, c.y - 250);
    const engine::Size size = commonPopup->contentSize();
    commonPopup->getChildByTag(kRubyBackgroundTag)->setVisible(false);
    auto* label = static_cast<engine::Label*>(commonPopup->getChildByTag(kMessageLabelTag));
    label->setString(langText(17));
    label->setPosition(size.width / 2, size.height / 2 + 70);
    yesItem->setVisible(true);
    noItem->setVisible(true);
    okItem->setVisible(false);
    moreGameItem->setVisible(false);
}

// What greets the player when the title is entered, and the title timer that applies what the
// host delivered in the meantime.

#include "title/TitleLayer.h"

#include "app/GameGlobals.h"
#include "bridge/HostCalls.h"
#include "bridge/MessageQueue.h"

void TitleLayer::checkPopupProcess() {
    dimLayer->setVisible(false);
    mainMenu->setEnabled(true);
    padMenu->setEnabled(true);
    doMiddleAdOff();
    load_challengePopup();
    // The start-up popups of this run are done; later title entries report to analytics.
    ex_cInfo[kInfoPopupsDone] = 1;
}

void TitleLayer::cb_TitleTimer(float /*dt*/) {
    // The match wait: the host is polled every 201 ticks until one of its messages ends it.
    if (waitLabel->isVisible() && ++connectTicks > 200) {
        connectTicks = 0;
        doConnectTimeOut();
    }
    // One host message a tick.
    if (getMessageCount() > 0) {
        getMessage();
        title_message();
    }
}

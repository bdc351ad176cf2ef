// The title's slide panel (opening, closing, its buttons, swipes and touches outside it) and the
// back key.

#include "title/TitleLayer.h"

#include "app/GameGlobals.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"
#include "game/PieceCutAhead.h"
#include "title/TitleButtons.h"
#include "title/TitleLabels.h"
#include "title/TitleRules.h"

#include <cstring>

// Builds the panel parked and closed, then moves it in and out by a fixed travel. Whether it is
// open is read from its x position instead of a flag. The pad button, the panel's buttons, a
// swipe, a touch outside and the back key all lead to slide_action, which blocks input and ends in
// cb_slidemove_done, where the input that fits the new state returns. The panel and its menu must
// exist before any of this runs. The back key also serves the popups: it collects what is showing
// and lets titleBackAction choose one step.
void TitleLayer::build_slide_panel() {
    slidePanel = engine::Sprite::create("title/slide.webp");
    slidePanel->setPosition(panelParked());
    addChild(slidePanel.get(), kPopupZ);
    const engine::Size size = slidePanel->contentSize();
    const float mx = size.width / 2, my = size.height / 2;
    auto touched = [this](engine::MenuItem* item) {
        const int tag = item->tag();
        playEffect("snd/button.ogg");
        switch (tag) {
            case kSlideMultiButton:
                multiplay_start();
                slide_close();
                break;
            case kSlideAchieveButton:
                doAchievement();
                slide_close();
                break;
            case kSlideLeaderButton:
                doLeaderboards();
                slide_close();
                break;
            case kSlideFriendButton:
                // Clears the last opponent's country before new players are chosen, so that it
                // can't show up in the next match.
                std::memset(ex_szPlayer2Flag, 0, sizeof ex_szPlayer2Flag);
                doSelectPlayers();
                slide_close();
                break;
            case kSlideInvitationButton:
                std::memset(ex_szPlayer2Flag, 0, sizeof ex_szPlayer2Flag);
                doInvitationInbox();
                slide_close();
                break;
            // Signing in leaves the panel open and the buttons as they are; title_message swaps
            // them when the host reports the new state.
            case kLoginButton:
                doMultiPlayLogin();
                break;
            case kLogoutButton:
                doMultiPlayLogout();
                slide_close();
                // Signing out doesn't wait for the host's message: the state and both buttons
                // change at once.
                ex_cLogin = 0;
                logoutItem->setVisible(false);
                loginItem->setVisible(true);
                break;
            default:
                break;
        }
    };
    struct Row {
        const char* stem;
        int tag;
        float dy;
    };
    const Row rows[] = {{"multi", kSlideMultiButton, 340},
                        {"achieve", kSlideAchieveButton, 200},
                        {"leader", kSlideLeaderButton, 60},
                        {"friend", kSlideFriendButton, -80},
                        {"invitation", kSlideInvitationButton, -220}};
    std::vector<engine::MenuItem*> items;
    // The rows stand 140 apart, from 340 above the panel's middle to 220 below it, and each
    // picture is picked for the current language.
    for (const Row& row : rows) {
        engine::MenuItem* item = titleImageButton(slideButtonFile(row.stem, ex_cLanguage), row.tag, touched);
        item->setPosition(mx, my + row.dy);
        items.push_back(item);
    }
    loginItem = labelledButton(titleImageButton("title/slide_in.webp", kLoginButton, touched), GameLabel::SignIn);
    logoutItem = labelledButton(titleImageButton("title/slide_out.webp", kLogoutButton, touched), GameLabel::SignOut);
    // Both buttons share one place under the rows, so exactly one of them may be visible. Any
    // ex_cLogin value other than 1 counts as signed out.
    for (engine::MenuItem* item : {loginItem.get(), logoutItem.get()}) {
        item->setPosition(mx, my - 400);
        items.push_back(item);
    }
    logoutItem->setVisible(ex_cLogin == 1);
    loginItem->setVisible(ex_cLogin != 1);
    slideMenu = titleMenu(items);
    // A parked panel takes no touches; cb_slidemove_done enables the menu once the panel has
    // arrived.
    slideMenu->setEnabled(false);
    slidePanel->addChild(slideMenu.get(), 1, kSlideMenuTag);
}

// During a slide the answer follows the panel's momentary x, so it is dependable only before a
// slide starts or after it has ended.
bool TitleLayer::isPanelOpen() const {
    return !panelClosedAt(slidePanel->positionX(), visibleOrigin.x + visibleSize.width);
}

// A negative dx opens the panel and a positive one closes it. The target is counted from the
// present position, so a second slide begun halfway would end in the wrong place; the pad button
// and the back key are therefore off until the callback.
void TitleLayer::slide_action(float dx) {
    slideMenu->setEnabled(false);
    padMenu->setEnabled(false);
    keyListener->setEnabled(false);
    const engine::Vec2 to(slidePanel->positionX() + dx, slidePanel->positionY());
    // The callback comes after 0.5 s in all: 0.4 s of movement and a 0.1 s pause.
    slidePanel->runAction(engine::Sequence::create({engine::MoveTo::create(0.4f, to), engine::DelayTime::create(0.1f),
                                                    engine::CallFunc::create([this] { cb_slidemove_done(); })}));
}

void TitleLayer::cb_slidemove_done() {
    // A negative start means that no swipe is under way, and onTouchMoved then ignores moves.
    touchStartX = -1;
    padMenu->setEnabled(true);
    keyListener->setEnabled(true);
    if (!isPanelOpen()) {
        dimLayer->setVisible(false);
        mainMenu->setEnabled(true);
        // Puts the panel exactly on its parked place, so that rounding in the relative moves can't
        // add up over many openings.
        slidePanel->setPosition(panelParked());
        // A wait that ended while the panel was closing handed the panel its touches back; the
        // closed panel takes none.
        slideMenu->setEnabled(false);
        touchListener->setEnabled(false);
    } else {
        // The pad button takes its open-panel order only after the slide has ended; slide_close
        // gives it back before the slide out begins.
        reorderChild(padMenu.get(), kPadOpenZ);
        slideMenu->setEnabled(true);
        touchListener->setEnabled(true);
    }
}

void TitleLayer::pad_touched() {
    if (!isPanelOpen()) {
        // The title is dimmed and its menu blocked before the panel moves; on closing, both are
        // undone only when the panel has arrived.
        dimLayer->setVisible(true);
        mainMenu->setEnabled(false);
        slide_action(-kPanelTravel);
    } else {
        slide_close();
    }
}

// The listener goes off first, since slide_action itself leaves it alone.
void TitleLayer::slide_close() {
    reorderChild(padMenu.get(), kPadClosedZ);
    touchListener->setEnabled(false);
    slide_action(kPanelTravel);
}

bool TitleLayer::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    const float x = touch->location().x;
    // Returning false leaves the touch unclaimed, so no moves follow for a touch that has already
    // closed the panel.
    if (touchOutsidePanel(x, visibleOrigin.x + visibleSize.width)) {
        slide_close();
        return false;
    }
    touchStartX = x;
    return true;
}

void TitleLayer::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    // A swipe closes the panel once; the moves that follow find the listener off.
    if (!touchListener->isEnabled() || touchStartX < 0) return;
    if (swipeClosesPanel(touchStartX, touch->location().x)) slide_close();
}

// --- the back key --------------------------------------------------------------------------------

void TitleLayer::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    if (key != engine::KeyCode::Back) return;
    TitleBackState state;
    state.commonShown = commonPopup->isVisible();
    state.getItemShown = getItemPopup->isVisible();
    state.setupShown = setupPopup->isVisible();
    state.sharedShown = sharedPopup->isVisible();
    // The consent popups are told by their code in ex_cPopup, and the null tests cover a title
    // where they were never made.
    state.consentOpen =
        (gdprPopup && ex_cPopup == kConsentPopup) || (gdprNoticePopup && ex_cPopup == kConsentNoticePopup);
    state.panelOpen = isPanelOpen();
    state.mainMenuEnabled = mainMenu->isEnabled();
    switch (titleBackAction(state)) {
        case TitleBack::CloseCommon:
            popup_invisible(commonPopup.get());
            break;
        case TitleBack::GetItemToSetup:
            popup_invisible(getItemPopup.get());
            popup_visible(setupPopup.get(), kSetupPopup);
            break;
        case TitleBack::CloseSetup:
            popup_invisible(setupPopup.get());
            break;
        case TitleBack::HideShared:
            // Undoes the dimming and the blocked menus by hand, as this popup isn't closed through
            // popup_invisible.
            sharedPopup->setVisible(false);
            dimLayer->setVisible(false);
            mainMenu->setEnabled(true);
            padMenu->setEnabled(true);
            if (ex_cPopup == kChallengePopup) {
                // The challenge stays built for the next opening, which draws a new picture; the
                // pieces cut for this one go.
                ex_cPopup = 0;
                dropCutAhead();
            } else {
                // Any popup code but the challenge's means the calendar: its contents are removed
                // first, and the challenge popup is loaded next.
                sharedPopup->removeAllChildren();
                load_challengePopup();
                // Left during the ninth day's fade-in, the calendar never showed its rubies.
                viewRubyView(rubyDigits);
            }
            break;
        case TitleBack::ConsentToSetup: {
            // This action concerns only the two consent popups, so a code other than kConsentPopup
            // means the notice. Leaving it this way withdraws nothing.
            engine::Sprite* open = ex_cPopup == kConsentPopup ? gdprPopup.get() : gdprNoticePopup.get();
            popup_invisible(open);
            popup_visible(setupPopup.get(), kSetupPopup);
            break;
        }
        case TitleBack::ClosePanel:
            slide_close();
            break;
        case TitleBack::OpenExit:
            viewExit();
            break;
        case TitleBack::Ignore:
            break;
    }
}

// The title's consent popups for players to whom consent applies: the consent board reached from
// the settings, and the notice that withdrawing ends the game so that the next start asks again.

#include "title/TitleLayer.h"

#include "app/GameGlobals.h"
#include "app/Sound.h"
#include "consent/GdprBoard.h"
#include "consent/GdprManager.h"
#include "title/TitleButtons.h"
#include "title/TitleLabels.h"

namespace {

// A consent board with its title and paragraph, centred and hidden.
engine::Sprite* consentBoard(engine::Vec2 centre, const char* title, const char* content, ConsentText titleText,
                             ConsentText bodyText) {
    // The board starts hidden and is shown by popup_visible with its popup code, from the settings
    // popup or from the other consent popup.
    engine::Sprite* board = makeGdprBoard(title, content, titleText, bodyText);
    board->setPosition(centre);
    board->setVisible(false);
    return board;
}

// Returns the item it has just positioned, so that a button can be made, captioned and placed
// within one expression of a menu's item list.
engine::MenuItem* placed(engine::MenuItem* item, float x, float y) {
    item->setPosition(x, y);
    return item;
}

}  // namespace

// Builds both boards up front and gives each one handler for its whole menu; the handler tells the
// buttons apart by their tags. Until this has run, both popup members are null, which is why the
// settings' consent button and the back key test them before use. Button positions count from the
// board's corner, not from the screen's, since the menus are children of the boards.
void TitleLayer::makeGdprPopup() {
    gdprPopup =
        consentBoard(centre(), "gdpr/title_gdpr.webp", "gdpr/content_gdpr.webp", kConsentTitleText, kConsentBodyText);
    addChild(gdprPopup.get(), kPopupZ);
    auto agreeTouched = [this](engine::MenuItem* item) { cb_TitleGdprAgreePopupBtn_Touched(item); };
    gdprPopup->addChild(
        titleMenu(
            {placed(labelledButton(titleImageButton("gdpr/bt_agree_b.webp", kConsentAgreeButton, agreeTouched),
                                   GameLabel::Agree),
                    188.5f, 120),
             placed(labelledButton(titleImageButton("gdpr/bt_disagree.webp", kConsentDisagreeButton, agreeTouched),
                                   GameLabel::Disagree),
                    488.5f, 120),
             placed(addLearnMoreCaption(titleImageButton("gdpr/learnmore.webp", kConsentDetailButton, agreeTouched)),
                    562, 290),
             // The close button keeps the consent as it is, like agreeing.
             placed(titleImageButton("gdpr/bt_close.webp", kConsentAgreeButton, agreeTouched), 610, 610)}),
        2);

    // The notice has no close button: its ways out are Yes, No and the back key, and the back key
    // leads to the settings just as No does.
    gdprNoticePopup =
        consentBoard(centre(), "gdpr/title_notice.webp", "gdpr/content_notice.webp", kNoticeTitleText, kNoticeBodyText);
    addChild(gdprNoticePopup.get(), kPopupZ);
    auto noticeTouched = [this](engine::MenuItem* item) { cb_TitleGdprNoticePopupBtn_Touched(item); };
    gdprNoticePopup->addChild(
        titleMenu(
            {placed(
                 labelledButton(titleImageButton("gdpr/bt_yes.webp", kNoticeYesButton, noticeTouched), GameLabel::Yes),
                 188.5f, 120),
             placed(labelledButton(titleImageButton("gdpr/bt_no.webp", kNoticeNoButton, noticeTouched), GameLabel::No),
                    488.5f, 120),
             placed(addLearnMoreCaption(titleImageButton("gdpr/learnmore.webp", kConsentDetailButton, noticeTouched)),
                    562, 290)}),
        2);
}

// Agreeing makes no call to GdprManager; it only swaps this board for the settings.
void TitleLayer::cb_TitleGdprAgreePopupBtn_Touched(engine::Ref* sender) {
    switch (static_cast<engine::Node*>(sender)->tag()) {
        case kConsentAgreeButton:
            popup_invisible(gdprPopup.get());
            popup_visible(setupPopup.get(), kSetupPopup);
            break;
        // Nothing is withdrawn at this point. The choice only opens the notice, and setDisAgree
        // waits for its Yes.
        case kConsentDisagreeButton:
            popup_invisible(gdprPopup.get());
            popup_visible(gdprNoticePopup.get(), kConsentNoticePopup);
            break;
        // The board stays open behind the detail view, so the choice can still be made afterwards.
        case kConsentDetailButton:
            playEffect("snd/button.ogg");
            GdprManager::getInstance()->goDetailView();
            break;
        default:
            break;
    }
}

void TitleLayer::cb_TitleGdprNoticePopupBtn_Touched(engine::Ref* sender) {
    // Once the withdrawal has started the exit, nothing else may happen.
    if (exitPending) return;
    switch (static_cast<engine::Node*>(sender)->tag()) {
        case kNoticeYesButton:
            // Set before the other two calls, so that a second touch on any of the notice's
            // buttons is turned away by the check above.
            exitPending = 1;
            GdprManager::getInstance()->setDisAgree();
            exit_application(0.3f);
            break;
        // Leads to the settings rather than one step back to the consent board, and leaves the
        // consent untouched.
        case kNoticeNoButton:
            popup_invisible(gdprNoticePopup.get());
            popup_visible(setupPopup.get(), kSetupPopup);
            break;
        case kConsentDetailButton:
            playEffect("snd/button.ogg");
            GdprManager::getInstance()->goDetailView();
            break;
        default:
            break;
    }
}

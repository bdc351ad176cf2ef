// The title's settings popup (sound, review, rewarded advertisement, social page, consent, the
// device identifier and the version), the shared message popup (exit, reward, sign-in request)
// and the social-page bonus popup: their contents and their buttons.

#include "title/TitleLayer.h"

#include "app/GameGlobals.h"
#include "app/ImageLabels.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "consent/GdprManager.h"
#include "engine/render/SpriteFrame.h"
#include "title/TitleButtons.h"
#include "title/TitleLabels.h"
#include "title/TitleRules.h"

#include <cstring>

namespace {

// The dark text colour shared by the settings' small labels and the message popup.
const engine::Color4B kInk{45, 38, 56, 255};

}  // namespace

// Builds the settings once and leaves them hidden; the other popups' handlers return to this same
// board. The button rows stand 100 apart, from 170 above the middle to 130 below it, and the
// consent row, where it applies, comes next at 230 below.
void TitleLayer::build_setup_popup() {
    setupPopup = engine::Sprite::create("popup/setupbg.webp");
    setupPopup->setPosition(centre());
    setupPopup->setVisible(false);
    addChild(setupPopup.get(), kPopupZ);
    const engine::Size size = setupPopup->contentSize();
    const float mx = size.width / 2, my = size.height / 2;
    auto touched = [this](engine::MenuItem* item) { cb_TilteSetPopupBtn_touched(item); };
    // The title beside the gear of the board's header.
    addImageLabel(setupPopup.get(), GameLabel::Settings, {110, size.width - 110, size.height - 56, 44});

    soundOnItem = titleImagesButton("common/soundon_0.webp", "common/soundon_1.webp", kSoundOnButton, touched);
    soundOffItem = titleImagesButton("common/soundoff_0.webp", "common/soundoff_1.webp", kSoundOffButton, touched);
    for (engine::MenuItem* item : {soundOnItem.get(), soundOffItem.get()}) item->setPosition(mx, my + 170);
    // The two sound buttons lie on the same spot, so exactly one is visible at a time. A stored
    // value other than 1 counts as off.
    soundOnItem->setVisible(ex_cInfo[kInfoSound] == 1);
    soundOffItem->setVisible(ex_cInfo[kInfoSound] != 1);
    labelledSettingsButton(soundOnItem.get(), GameLabel::SoundOn);
    labelledSettingsButton(soundOffItem.get(), GameLabel::SoundOff);

    engine::MenuItem* review = labelledSettingsButton(
        titleImagesButton("common/review_0.webp", "common/review_1.webp", kReviewButton, touched), GameLabel::RateGame);
    review->setPosition(mx, my + 70);
    engine::MenuItem* reward = labelledSettingsButton(
        titleImagesButton("common/reward_0.webp", "common/reward_1.webp", kRewardButton, touched),
        GameLabel::FreeRubies);
    reward->setPosition(mx, my - 30);
    engine::MenuItem* social = labelledSettingsButton(
        titleImagesButton("common/facebook_0.webp", "common/facebook_1.webp", kSocialButton, touched),
        GameLabel::FacebookPage);
    social->setPosition(mx, my - 130);
    engine::MenuItem* close = titleFrameButton("btn_x.webp", kSetupCloseButton, touched, 105, 105);
    close->setPosition(size.width, size.height);
    std::vector<engine::MenuItem*> items = {soundOnItem.get(), soundOffItem.get(), review, reward, social, close};
    // Decided once, while the popup is built: a later change of consentApplies doesn't add or
    // remove the row.
    if (GdprManager::getInstance()->consentApplies) {
        engine::MenuItem* consent = labelledSettingsButton(
            titleImagesButton("popup/bt_option_gdpr.webp", "popup/bt_option_gdpr_light.webp", kConsentButton, touched),
            GameLabel::PrivacyOptions);
        consent->setPosition(mx, my - 230);
        items.push_back(consent);
    }
    setupPopup->addChild(titleMenu(items), 1);

    // Without an identifier no label is made and uuidLabel stays as it was, so code that uses it
    // has to allow for that.
    if (ex_szUuid[0] != 0) {
        uuidLabel = engine::Label::createWithTTF(uuidTail(ex_szUuid), "fonts/arial.ttf", 24);
        uuidLabel->setTextColor(kInk);
        uuidLabel->setPosition(mx + 40, my - 60);
        setupPopup->addChild(uuidLabel.get(), 1, kUuidLabelTag);
    }
    if (ex_cVername[0] != 0) {
        // strnlen stops at the end of the array, so a version text that fills it without a closing
        // zero is still read within bounds.
        const std::string version(ex_cVername, strnlen(ex_cVername, sizeof ex_cVername));
        engine::Label* label = engine::Label::createWithTTF("Ver " + version, "fonts/arial.ttf", 24);
        label->setTextColor(kInk);
        label->setPosition(mx, 30);
        setupPopup->addChild(label, 1, kVersionLabelTag);
    }
}

// One board serves the exit question, the reward and the sign-in request. All buttons, the ruby
// picture and the text are made here, and whoever opens the popup chooses among them. Visibility,
// text and positions stay as the last use left them, so each opener has to set everything it
// depends on, as viewRubyReward and viewSigninRequest do with all four buttons.
void TitleLayer::build_common_popup() {
    commonPopup = engine::Sprite::createWithSpriteFrameName("popupbg_4.webp");
    commonPopup->setPosition(centre());
    commonPopup->setVisible(false);
    addChild(commonPopup.get(), kPopupZ);
    const engine::Size size = commonPopup->contentSize();

    engine::Sprite* rubies = engine::Sprite::create("popup/popup4/rubybg_0.webp");
    rubies->setPosition(size.width / 2, size.height - 120);
    commonPopup->addChild(rubies, 1, kRubyBackgroundTag);
    // The text starts empty and is filled in by the opener. Its width leaves 40 free on either
    // side: a board 600 wide gives lines of up to 520.
    engine::Label* label =
        engine::Label::createWithSystemFont("", "Arial", 28, {size.width - 80, 0}, engine::TextAlign::Center);
    label->setTextColor(kInk);
    label->setPosition(size.width / 2, size.height / 2 + 50);
    commonPopup->addChild(label, 1, kMessageLabelTag);

    auto touched = [this](engine::MenuItem* item) { cb_TitleCommonPopupBtn_touched(item); };
    yesItem = labelledButton(titleFrameButton("yes.webp", kYesButton, touched, 177, 90), GameLabel::Yes);
    // Yes stands to the right and No to the left, 202 from the middle each.
    yesItem->setPosition(size.width / 2 + 202, 60);
    noItem = labelledButton(titleFrameButton("no.webp", kNoButton, touched, 177, 90), GameLabel::No);
    noItem->setPosition(size.width / 2 - 202, 60);
    moreGameItem = titleImageButton("common/moregame.webp", kMoreGameButton, touched);
    // Shares its place with the OK button below, so an opener may show only one of the two.
    moreGameItem->setPosition(size.width / 2, 60);
    okItem = titleImageButton("common/ok.webp", kOkButton, touched);
    okItem->setPosition(size.width / 2, 60);
    commonPopup->addChild(titleMenu({yesItem.get(), noItem.get(), moreGameItem.get(), okItem.get()}), 2);
}

// Offers the social page's bonus. Its two buttons share a handler that takes both back to the
// settings, and only OK goes on to the page.
void TitleLayer::build_get_item_popup() {
    getItemPopup = engine::Sprite::createWithSpriteFrameName("popupbg_3.webp");
    getItemPopup->setPosition(centre());
    getItemPopup->setVisible(false);
    addChild(getItemPopup.get(), kPopupZ);
    const engine::Size size = getItemPopup->contentSize();

    engine::Sprite* header = engine::Sprite::create("popup/popup3/getitem.webp");
    header->setPosition(size.width / 2, size.height - 80);
    addImageLabel(header, GameLabel::FreeRubies, roomBesideLead(header->contentSize()));
    getItemPopup->addChild(header, 1);
    engine::Sprite* gift = engine::Sprite::create("popup/popup3/get.webp");
    gift->setPosition(size.width / 2, size.height / 2);
    getItemPopup->addChild(gift, 1);
    engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("line.webp");
    // Keeps the frame's origin in its texture and sets the size to 606 by 1, which gives a thin
    // rule across the board. If the sprite has no frame, it keeps its own size.
    if (engine::SpriteFrame* frame = line->spriteFrame()) {
        const engine::Rect r = frame->rect();
        line->setTextureRect(engine::Rect(r.origin.x, r.origin.y, 606, 1));
    }
    line->setPosition(size.width / 2, 160);
    getItemPopup->addChild(line, 1);

    auto touched = [this](engine::MenuItem* item) { cb_TitleFacePopupBtn_touched(item); };
    engine::MenuItem* close = titleFrameButton("btn_x.webp", kCloseButton, touched, 105, 105);
    close->setPosition(size.width, size.height);
    engine::MenuItem* ok = titleImageButton("common/ok.webp", kOkButton, touched);
    ok->setPosition(size.width / 2, 79);
    getItemPopup->addChild(titleMenu({close, ok}), 2);
}

// --- buttons -------------------------------------------------------------------------------------

void TitleLayer::cb_TilteSetPopupBtn_touched(engine::Ref* sender) {
    switch (static_cast<engine::Node*>(sender)->tag()) {
        // The button shows the present state, not the action: touching "sound on" turns the sound
        // off and brings up the other button.
        case kSoundOnButton:
            soundOnItem->setVisible(false);
            soundOffItem->setVisible(true);
            setSoundOn(false, "snd/bgm.ogg");
            break;
        case kSoundOffButton:
            soundOffItem->setVisible(false);
            soundOnItem->setVisible(true);
            setSoundOn(true, "snd/bgm.ogg");
            break;
        case kReviewButton:
            playEffect("snd/button.ogg");
            // The settings close before the host is called, so the player comes back to the plain
            // title and not to an open popup.
            popup_invisible(setupPopup.get());
            doGameCall("com.quorvel.tilvanor");
            break;
        case kRewardButton:
            playEffect("snd/button.ogg");
            popup_invisible(setupPopup.get());
            doReward();
            break;
        case kSocialButton:
            // Once the bonus has been taken, the button closes the settings and goes straight to
            // the page. Before that, the bonus popup takes the settings' place. It is shown
            // directly here and not through popup_visible, so ex_cPopup has to be set by hand.
            setupPopup->setVisible(false);
            if (ex_cInfo[kInfoSocialBonus] == 1) {
                popup_invisible(setupPopup.get());
                doFacebookQuorvel();
                playEffect("snd/button.ogg");
            } else {
                ex_cPopup = kGetItemPopup;
                getItemPopup->setVisible(true);
                playEffect("snd/popup.ogg");
            }
            break;
        case kConsentButton:
            // Where the consent popups were never made, the touch has no effect and the settings
            // stay open.
            if (!gdprPopup) break;
            setupPopup->setVisible(false);
            popup_visible(gdprPopup.get(), kConsentPopup);
            break;
        case kSetupCloseButton:
            playEffect("snd/button.ogg");
            popup_invisible(setupPopup.get());
            break;
        default:
            break;
    }
}

void TitleLayer::cb_TitleCommonPopupBtn_touched(engine::Ref* sender) {
    switch (static_cast<engine::Node*>(sender)->tag()) {
        case kYesButton:
            playEffect("snd/button.ogg");
            // Yes answers two different questions, and ex_cPopup tells them apart: under the exit
            // question it ends the game, and otherwise it accepts the sign-in request. A further
            // use of this popup with a Yes button needs its own case here, or it would sign the
            // player in.
            if (ex_cPopup == kExitPopup) {
                exit_application(0.1f);
            } else {
                popup_invisible(commonPopup.get());
                doMultiPlayLogin();
            }
            break;
        // No and OK both just close the popup, whichever message it shows.
        case kNoButton:
        case kOkButton:
            playEffect("snd/button.ogg");
            popup_invisible(commonPopup.get());
            break;
        // Leaves the popup open, so an exit question can still be answered afterwards.
        case kMoreGameButton:
            playEffect("snd/button.ogg");
            more_games();
            break;
        default:
            break;
    }
}

// Handles the buttons of the bonus popup. The settings are restored first for both, so they are
// already in place when the player returns from the page.
void TitleLayer::cb_TitleFacePopupBtn_touched(engine::Ref* sender) {
    const int tag = static_cast<engine::Node*>(sender)->tag();
    // Other tags are dropped before the sound plays or a popup changes.
    if (tag != kCloseButton && tag != kOkButton) return;
    playEffect("snd/button.ogg");
    popup_invisible(getItemPopup.get());
    popup_visible(setupPopup.get(), kSetupPopup);
    if (tag != kOkButton) return;
    // The first visit of the social page from the title earns its bonus, once.
    if (ex_cInfo[kInfoSocialBonus] == 0) {
        // The mark and the rubies change together, and both are saved before the page opens, so
        // leaving the game for the page can't lose either. With 12 rubies, the first visit makes
        // 17; on the next one the mark is 1, this block is skipped and the count stays 17.
        ex_cInfo[kInfoSocialBonus] = 1;
        ex_nRuby += 5;
        infoWrite();
        rubyhintWrite();
        // Redraws the title's ruby digits, which would otherwise go on showing the old count.
        viewRubyView(rubyDigits);
    }
    // Reached on every OK, whether or not a bonus was due.
    doFacebookQuorvel();
}

// The puzzle scene's popups: built once, hidden, with the scene (pause, result, hint purchase
// and message); opening and closing them; their buttons; the back key; the restart; and leaving
// the scene for the title or the picture selection.

#include "game/GameLayer.h"

#include "app/GameGlobals.h"
#include "app/GameLabels.h"
#include "app/ImageLabels.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/NineSliceSprite.h"
#include "game/DealRules.h"
#include "game/TrayLayout.h"
#include "select/SelectLayer.h"
#include "title/TitleLayer.h"
#include "widgets/UIXScrollView.h"

#include <cstdlib>
#include <string>

namespace {

const engine::Color4B kInk{45, 38, 56, 255};
constexpr float kButtonW = 340;
constexpr float kButtonH = 68;
constexpr float kSmallButtonW = 180;
constexpr float kSmallButtonH = 76;
// Ten hints cost twenty rubies.
constexpr int kHintPrice = 20;
constexpr int kHintsBought = 10;
// Seconds between starting to leave and the next scene.
constexpr float kLeaveDelay = 0.3f;
// The message popup's two buttons stand this far left and right of its middle.
constexpr float kMessageButtonSpread = 150;
// The words on the message popup's "no" button, which the notice of too few rubies changes.
constexpr int kButtonWordsTag = 7302;

// Shrinks a label to fit the width, for the languages whose words run long.
void fitWidth(engine::Label* label, float width) {
    const float w = label->contentSize().width;
    if (w > width && w > 0) label->setScale(width / w);
}

// A label of the game's own words in ink, centred on `at` and no wider than `width`.
engine::Label* inkCaption(engine::Node* parent, GameLabel text, engine::Vec2 at, float size, float width) {
    engine::Label* label = engine::Label::createWithSystemFont(gameLabel(text), "Arial-Bold", size);
    label->setTextColor(kInk);
    fitWidth(label, width);
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

// A popup board from the popup sheet or an image file, centred on the screen and hidden.
engine::Sprite* popupBoard(engine::Sprite* board, engine::Vec2 centre) {
    board->setPosition(centre);
    board->setVisible(false);
    return board;
}

// One face of a labelled button: a round plate stretched to w x h with white text on it.
engine::Node* labelFace(const std::string& plate, GameLabel text, float w, float h, engine::Color3B tint) {
    // The plates are 82..100 points with rounded corners of about a third of their size.
    engine::NineSliceSprite* face = engine::NineSliceSprite::create(plate, engine::Rect(0, 0, 0, 0));
    face->setContentSize({w, h});
    face->setColor(tint);
    engine::Label* label = createCaptionLabel(gameLabel(text), h * 0.44f, w - 28);
    // The plate's lip is at its bottom, so its face centre lies a little above the middle.
    label->setPosition(w / 2, h / 2 + 3);
    face->addChild(label);
    return face;
}

// A button of plate and text with a greyed pressed face.
engine::MenuItem* labelButton(const std::string& plate, GameLabel text, float w, float h, int tag,
                              engine::MenuItem::Callback callback) {
    engine::MenuItem* item = engine::MenuItem::create(labelFace(plate, text, w, h, {255, 255, 255}),
                                                      labelFace(plate, text, w, h, engine::MenuItem::kPressedGrey),
                                                      nullptr, std::move(callback));
    item->setTag(tag);
    return item;
}

engine::MenuItem* frameButton(const std::string& frame, int tag, engine::MenuItem::Callback callback) {
    engine::MenuItem* item =
        engine::MenuItem::createWithFrame(frame, engine::MenuItem::kPressedGrey, std::move(callback));
    item->setTag(tag);
    return item;
}

engine::MenuItem* imageButton(const std::string& normal, const std::string& pressed, int tag,
                              engine::MenuItem::Callback callback) {
    engine::MenuItem* item = engine::MenuItem::createWithImages(normal, pressed, "", std::move(callback));
    item->setTag(tag);
    return item;
}

engine::Menu* menuOf(const std::vector<engine::MenuItem*>& items) {
    engine::Menu* menu = engine::Menu::create(items);
    menu->setPosition(0, 0);
    return menu;
}

// The title ribbon of a piece level, as the selection scene's popups show it.
const char* levelTitle(int level) {
    static const char* const kTitles[4] = {"popup/9piece.webp", "popup/25piece.webp", "popup/100piece.webp",
                                           "popup/225piece.webp"};
    return kTitles[level >= 0 && level < 4 ? level : 0];
}

// The label of an image button that has a pictogram at its left end and room for words on the
// rest of its face.
void labelOverImage(engine::MenuItem* item, GameLabel text) {
    // The sound buttons' plate fills the top 48 points of their 68-point image.
    constexpr float kPlateHeight = 48;
    const engine::Size size = item->contentSize();
    // Right of the pictogram's badge (about 55 points), centred on what is left of the face.
    engine::Label* label = createCaptionLabel(gameLabel(text), 24, size.width - 80);
    label->setPosition((55 + size.width - 14) / 2, size.height - kPlateHeight / 2 + 2);
    item->addChild(label, 1);
}

// The first, filled star of the three-star rating: the stamp of the result popup.
// A star stamp, 38 points square. Its art is made at the scale the stamp starts at, four times
// that, so that it is sharp while it is largest and shrinks smoothly to rest.
engine::Sprite* starStamp() {
    constexpr float kStarSide = 38;
    constexpr float kStampScale = 4.0f;
    engine::Sprite* star = engine::Sprite::create("popup/resultstar.webp");
    star->setTextureRect(engine::Rect(0, 0, kStarSide * kStampScale, kStarSide * kStampScale), {kStarSide, kStarSide});
    star->setScale(kStampScale);
    return star;
}

// A ruby with its count, as the result popup shows a bonus still to be earned.
void addRubyMark(engine::Node* popup, engine::Vec2 at, const std::string& text) {
    engine::Sprite* ruby = engine::Sprite::create("popup/ruby_0.webp");
    ruby->setPosition(at.x - 18, at.y);
    popup->addChild(ruby, 2);
    engine::Label* label = engine::Label::createWithTTF(text, "fonts/arial.ttf", 26);
    label->setTextColor(kInk);
    label->setPosition(at.x + 20, at.y);
    popup->addChild(label, 2);
}

}  // namespace

void GameLayer::build_popups() {
    // The whole picture exists before the pieces so that the result popup can show a copy.
    fullPicture = engine::Sprite::create(picture_file());
    build_pause_popup();
    build_result_popup();
    build_hint_buy_popup();
    build_message_popup();
}

void GameLayer::build_pause_popup() {
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    pausePopup = popupBoard(engine::Sprite::create("popup/setupbg2.webp"), centre);
    addChild(pausePopup.get(), kPopupZ);
    const engine::Size size = pausePopup->contentSize();
    auto touched = [this](engine::MenuItem* item) { cb_GamePausePopupBtn_touched(item); };

    soundOnItem = imageButton("common/soundon_0.webp", "common/soundon_1.webp", kSoundOffButton, touched);
    soundOffItem = imageButton("common/soundoff_0.webp", "common/soundoff_1.webp", kSoundOnButton, touched);
    for (engine::MenuItem* item : {soundOnItem.get(), soundOffItem.get()}) item->setPosition(size.width / 2, 452);
    soundOnItem->setVisible(isSoundOn());
    soundOffItem->setVisible(!isSoundOn());
    labelOverImage(soundOnItem.get(), GameLabel::SoundOn);
    labelOverImage(soundOffItem.get(), GameLabel::SoundOff);

    // The title beside the pause glyph of the board's header.
    engine::Label* title = createCaptionLabel(gameLabel(GameLabel::Paused), 44, size.width - 220);
    title->setPosition(size.width / 2 + 20, size.height - 56);
    pausePopup->addChild(title, 1);

    engine::MenuItem* quit =
        labelButton("common/topbar_0.webp", GameLabel::Quit, kButtonW, kButtonH, kQuitButton, touched);
    quit->setPosition(size.width / 2, 352);
    engine::MenuItem* restart =
        labelButton("common/topbar_0.webp", GameLabel::Restart, kButtonW, kButtonH, kRestartButton, touched);
    restart->setPosition(size.width / 2, 252);
    engine::MenuItem* resume =
        labelButton("common/topbar_2.webp", GameLabel::Continue, kButtonW, kButtonH + 12, kContinueButton, touched);
    resume->setPosition(size.width / 2, 120);
    pausePopup->addChild(menuOf({soundOnItem.get(), soundOffItem.get(), quit, restart, resume}), 1);
}

// One time row of the result popup at height y: the colon of the result strip and four digit
// sprites (minutes, minutes, seconds, seconds), which `digits` then holds.
void GameLayer::add_result_time_row(float y, std::vector<SpritePtr>& digits) {
    const float mid = resultPopup->contentSize().width / 2;
    SpritePtr colon = digit_sprite("resultnum.webp", resultDigitX, 10, 17, 25);
    colon->setPosition(mid + 80, y);
    resultPopup->addChild(colon.get(), 2);
    digits.clear();
    for (float x : {46.0f, 63.0f, 97.0f, 114.0f}) {
        SpritePtr d = digit_sprite("resultnum.webp", resultDigitX, 0, 17, 25);
        d->setPosition(mid + x, y);
        resultPopup->addChild(d.get(), 2);
        digits.push_back(d);
    }
}

void GameLayer::build_result_popup() {
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    resultPopup = popupBoard(engine::Sprite::createWithSpriteFrameName("popupbg_1.webp"), centre);
    addChild(resultPopup.get(), kPopupZ);
    const engine::Size size = resultPopup->contentSize();
    const float mid = size.width / 2;

    engine::Sprite* title = engine::Sprite::create(levelTitle(ex_cPicCount));
    title->setPosition(mid, size.height - 75);
    resultPopup->addChild(title, 1);
    engine::Sprite* glow = engine::Sprite::create("popup/picturebg.webp");
    glow->setPosition(mid, size.height / 2 + 110);
    resultPopup->addChild(glow, 0);
    engine::Sprite* copy = engine::Sprite::createWithTexture(fullPicture->texture());
    copy->setScale(0.5f);
    copy->setPosition(mid, size.height / 2 + 110);
    resultPopup->addChild(copy, 1);

    // The clear time: the colon and four digits of the result strip, on the clock plate, with
    // its caption to the left.
    if (ex_cPlayType == 0) {
        engine::Sprite* plate = engine::Sprite::create("ingame/timebg.webp");
        plate->setPosition(mid + 70, 200);
        resultPopup->addChild(plate, 1);
    }
    engine::Label* timeCaption = inkCaption(resultPopup.get(), GameLabel::Time, {mid - 24, 200}, 28, 220);
    timeCaption->setAnchorPoint({1, 0.5f});
    add_result_time_row(200, resultTimeDigits);

    auto touched = [this](engine::MenuItem* item) { cb_GmaePopup1Btn_touched(item); };
    const int record = starRecordOfPicture(ex_nSelectIdx);
    const int bonus = record >= 0 && record < kStarRecords ? ex_cGameRubyInfo[record * 4 + ex_cPicCount] : 0;
    if (ex_cPlayType == 0) {
        // Three boxes the stars are stamped into: the clear, the rotation and the missing guide.
        const float boxY = 330;
        const GameLabel captions[3] = {GameLabel::Clear, GameLabel::Rotation, GameLabel::NoGuide};
        for (int i = 0; i < 3; ++i) {
            const float x = mid + (i - 1) * 180.0f;
            engine::Sprite* box = engine::Sprite::create("popup/popup1/box.webp");
            box->setPosition(x, boxY);
            resultPopup->addChild(box, 1);
            inkCaption(resultPopup.get(), captions[i], {x, boxY + 68}, 24, 170);
        }
        resultStar = starStamp();
        resultStar->setPosition(mid - 180 - 100, boxY + 100);
        resultPopup->addChild(resultStar.get(), 3);
        if ((bonus & 1) == 0) addRubyMark(resultPopup.get(), {mid - 180, boxY - 72}, "+1");
        if (ex_cSpin == 1) {
            spinStar = starStamp();
            spinStar->setPosition(mid, boxY + 100);
            resultPopup->addChild(spinStar.get(), 3);
            if ((bonus & 2) == 0) addRubyMark(resultPopup.get(), {mid, boxY - 72}, "+2");
        }
        if (ex_cGrid == 1) {
            gridStar = starStamp();
            gridStar->setPosition(mid + 180 + 100, boxY + 100);
            resultPopup->addChild(gridStar.get(), 3);
            if ((bonus & 4) == 0) addRubyMark(resultPopup.get(), {mid + 180, boxY - 72}, "+2");
        }
        engine::MenuItem* menu =
            labelButton("common/topbar_0.webp", GameLabel::Menu, kSmallButtonW, kSmallButtonH, kMenuButton, touched);
        menu->setPosition(mid - 200, 80);
        engine::MenuItem* retry =
            labelButton("common/topbar_0.webp", GameLabel::Retry, kSmallButtonW, kSmallButtonH, kRetryButton, touched);
        retry->setPosition(mid, 80);
        engine::MenuItem* next =
            labelButton("common/topbar_2.webp", GameLabel::Next, kSmallButtonW, kSmallButtonH, kNextButton, touched);
        next->setPosition(mid + 200, 80);
        resultPopup->addChild(menuOf({menu, retry, next}), 4);
    } else {
        // Challenge: the time, the best challenge time and the notice of the time bonus.
        if (ex_nChallengeBestTime > 2999) {
            engine::Sprite* notice = engine::Sprite::create("popup/popup1/reward.webp");
            notice->setPosition(mid, 300);
            resultPopup->addChild(notice, 1, kChallengeRewardTag);
        }
        engine::Sprite* best = engine::Sprite::create("popup/best.webp");
        best->setPosition(mid - 40, 130);
        resultPopup->addChild(best, 1);
        // The caption right of the trophy, on the rest of the image.
        inkCaption(resultPopup.get(), GameLabel::BestTime, {mid - 12, 130}, 24, 96);
        add_result_time_row(130, bestTimeDigits);
        engine::MenuItem* menu =
            labelButton("common/topbar_0.webp", GameLabel::Menu, kSmallButtonW, kSmallButtonH, kMenuButton, touched);
        menu->setPosition(mid - 110, 58);
        engine::MenuItem* retry =
            labelButton("common/topbar_2.webp", GameLabel::Retry, kSmallButtonW, kSmallButtonH, kRetryButton, touched);
        retry->setPosition(mid + 110, 58);
        resultPopup->addChild(menuOf({menu, retry}), 4);
    }
}

void GameLayer::build_hint_buy_popup() {
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    hintBuyPopup = popupBoard(engine::Sprite::createWithSpriteFrameName("popupbg_3.webp"), centre);
    addChild(hintBuyPopup.get(), kPopupZ);
    const engine::Size size = hintBuyPopup->contentSize();
    const float mid = size.width / 2;

    // The player's rubies on the bar in the header, right-aligned in six digit places.
    engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("rubybar.webp");
    bar->setPosition(mid, size.height - 41);
    hintBuyPopup->addChild(bar, 1);
    rubyDigits.clear();
    for (int i = 0; i < 6; ++i) {
        SpritePtr d = digit_sprite("timenum.webp", timeDigitX, 0, 16, 21);
        d->setPosition(mid + 80 - 16.0f * (5 - i), size.height - 41);
        hintBuyPopup->addChild(d.get(), 2);
        rubyDigits.push_back(d);
    }

    engine::Label* label =
        engine::Label::createWithSystemFont(langText(6), "Arial", 28, {size.width - 80, 0}, engine::TextAlign::Center);
    label->setTextColor(kInk);
    label->setPosition(mid, size.height - 140);
    hintBuyPopup->addChild(label, 1, 14);

    // Ten hints: the hint picture with "x10" in the large digits.
    engine::Sprite* hint = engine::Sprite::create("popup/popup3/hintbuy.webp");
    hint->setPosition(mid - 50, size.height / 2 - 10);
    hintBuyPopup->addChild(hint, 1, 5);
    float amountX = 0;
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName("buynum.webp"))
        amountX = frame->rect().origin.x;
    const int amount[3] = {11, 1, 0};
    for (int i = 0; i < 3; ++i) {
        SpritePtr d = digit_sprite("buynum.webp", amountX, amount[i], 34, 42);
        d->setPosition(mid + 10 + 34.0f * i, size.height / 2 - 60);
        hintBuyPopup->addChild(d.get(), 2);
    }

    engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("line.webp");
    line->setPosition(mid, 160);
    hintBuyPopup->addChild(line, 1);

    auto touched = [this](engine::MenuItem* item) { cb_GamePopup2Btn_touched(item); };
    engine::MenuItem* buy = frameButton("btn.webp", kBuyButton, touched);
    buy->setPosition(mid, 80);
    engine::MenuItem* close = frameButton("btn_x.webp", kNoButton, touched);
    close->setPosition(size.width - 20, size.height - 20);
    hintBuyPopup->addChild(menuOf({buy, close}), 3);
    // The price on the buy button: a ruby and 20.
    engine::Sprite* ruby = engine::Sprite::create("popup/ruby_0.webp");
    ruby->setPosition(mid - 40, 84);
    hintBuyPopup->addChild(ruby, 4, 8);
    const int price[2] = {2, 0};
    for (int i = 0; i < 2; ++i) {
        SpritePtr d = digit_sprite("timenum.webp", timeDigitX, price[i], 16, 21);
        d->setPosition(mid + 16.0f * i, 84);
        hintBuyPopup->addChild(d.get(), 4);
    }
}

void GameLayer::build_message_popup() {
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2 - 20);
    messagePopup = popupBoard(engine::Sprite::createWithSpriteFrameName("popupbg_4.webp"), centre);
    addChild(messagePopup.get(), kPopupZ);
    const engine::Size size = messagePopup->contentSize();

    engine::Sprite* rubies = engine::Sprite::create("popup/popup4/rubybg_1.webp");
    rubies->setPosition(size.width / 2, size.height - 100);
    rubies->setVisible(false);
    messagePopup->addChild(rubies, 1, kRubyBackgroundTag);
    engine::Label* label =
        engine::Label::createWithSystemFont("", "Arial", 28, {size.width - 80, 0}, engine::TextAlign::Center);
    label->setTextColor(kInk);
    label->setPosition(size.width / 2, size.height / 2 + 50);
    messagePopup->addChild(label, 1, kMessageLabelTag);

    auto touched = [this](engine::MenuItem* item) { cb_GamePopup3Btn_touched(item); };
    engine::MenuItem* yes = frameButton("yes.webp", kYesButton, touched);
    addImageLabel(yes, GameLabel::Yes, roomBesideBadge(yes->contentSize()));
    yes->setPosition(size.width / 2 + kMessageButtonSpread, 70);
    engine::MenuItem* no = frameButton("no.webp", kNoButton, touched);
    addImageLabel(no, GameLabel::No, roomBesideBadge(no->contentSize()))->setTag(kButtonWordsTag);
    no->setPosition(size.width / 2 - kMessageButtonSpread, 70);
    messagePopup->addChild(menuOf({yes, no}), 2);
}

void GameLayer::popup_visible(engine::Sprite* popup, signed char id) {
    if (!popup) return;
    ex_cPopup = id;
    popup->setVisible(true);
    if (dimmer) dimmer->setVisible(true);
    // Outside online matches an open popup freezes the game and its clock.
    if (ex_cPlayType != 2) unscheduleUpdate();
    if (mainMenu) mainMenu->setEnabled(false);
    if (previewMenu) previewMenu->setEnabled(false);
    if (touchListener) touchListener->setEnabled(false);
    if (id == kResultPopup) {
        result_show();
    } else if (id == kLeavePopup) {
        playEffect("snd/popup.ogg");
        if (ex_cPlayType == 2)
            netgame_leave_confirm();
        else
            doMiddleAdOn();
    } else {
        playEffect("snd/popup.ogg");
    }
}

void GameLayer::popup_invisible(engine::Sprite* popup) {
    if (ex_cPopup == kLeavePopup && ex_cPlayType != 2) doMiddleAdOff();
    ex_cPopup = 0;
    if (popup) popup->setVisible(false);
    if (dimmer) dimmer->setVisible(false);
    if (ex_cPlayType != 2) scheduleUpdate();
    // A popup closed before the tray is filled gives back only what the deal allows: no button
    // until its end, and touches only while it waits to start (the first touch starts it).
    if (!dealHolding) {
        if (mainMenu) mainMenu->setEnabled(true);
        if (previewMenu) previewMenu->setEnabled(true);
    }
    if (touchListener) touchListener->setEnabled(!(dealHolding && started));
}

void GameLayer::message_popup_show(signed char id) {
    if (!messagePopup) return;
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    const float height = messagePopup->contentSize().height;
    // The leave confirmation stands high so that the medium advertisement fits below it.
    messagePopup->setPosition(centre.x, centre.y + (id == kLeavePopup ? -250 : -20));
    if (engine::Node* rubies = messagePopup->getChildByTag(kRubyBackgroundTag)) rubies->setVisible(id == kNoRubyPopup);
    if (auto* label = dynamic_cast<engine::Label*>(messagePopup->getChildByTag(kMessageLabelTag))) {
        label->setPositionY(height * 0.5f + (id == kNoRubyPopup ? 10 : 50));
        label->setString(langText(id == kReviewPopup ? 0 : id == kNoRubyPopup ? 7 : 1));
    }
    // Too few rubies is only acknowledged: "no" is its one button, centred.
    const float mid = messagePopup->contentSize().width / 2;
    for (engine::Node* child : messagePopup->children())
        if (auto* menu = dynamic_cast<engine::Menu*>(child))
            for (engine::Node* item : menu->children()) {
                if (item->tag() == kYesButton) item->setVisible(id != kNoRubyPopup);
                if (item->tag() != kNoButton) continue;
                item->setPositionX(id == kNoRubyPopup ? mid : mid - kMessageButtonSpread);
                // Alone it only closes the notice.
                if (auto* words = dynamic_cast<engine::Label*>(item->getChildByTag(kButtonWordsTag)))
                    words->setString(gameLabel(id == kNoRubyPopup ? GameLabel::Close : GameLabel::No));
            }
    popup_visible(messagePopup.get(), id);
}

// --- buttons -------------------------------------------------------------------------------------

void GameLayer::cb_GmaePopup1Btn_touched(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    playEffect("snd/button.ogg");
    switch (item->tag()) {
        case kMenuButton:
            pre_replaceScene();
            break;
        case kRetryButton:
            if (ex_cPlayType == 2) {
                netgame_rematch();
                break;
            }
            ex_cRetry = 1;
            // A single game reopens the picture from the selection; a challenge from the title.
            if (ex_cPlayType == 0) returnToTitle = false;
            pre_replaceScene();
            break;
        case kNextButton:
            returnToTitle = false;
            pre_replaceScene();
            break;
        default:
            break;
    }
}

void GameLayer::cb_GamePopup2Btn_touched(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->tag()) {
        case kBuyButton:
            if (ex_nRuby >= kHintPrice) {
                playEffect("snd/button.ogg");
                ex_nRuby -= kHintPrice;
                ex_nHint += kHintsBought;
                rubyhintWrite();
                popup_invisible(hintBuyPopup.get());
                view_hintNumber();
            } else {
                hintBuyPopup->setVisible(false);
                message_popup_show(kNoRubyPopup);
            }
            break;
        case kNoButton:
            playEffect("snd/button.ogg");
            popup_invisible(hintBuyPopup.get());
            break;
        case kYesButton:
            // Giving up an online match: the opponent learns it before the scene is left.
            if (ex_cPlayType != 2) break;
            playEffect("snd/button.ogg");
            matchRunning = false;
            doMultiMatchCnt(100);
            hintBuyPopup->setVisible(false);
            pre_replaceScene();
            break;
        case kOkButton:
            playEffect("snd/button.ogg");
            hintBuyPopup->setVisible(false);
            pre_replaceScene();
            break;
        default:
            break;
    }
}

void GameLayer::cb_GamePopup3Btn_touched(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const bool yes = item->tag() == kYesButton;
    if (ex_cPopup == kReviewPopup) {
        // Either answer to the review request leads on to the result.
        if (yes) doGameCall("com.quorvel.tilvanor");
        messagePopup->setVisible(false);
        popup_visible(resultPopup.get(), kResultPopup);
        return;
    }
    playEffect("snd/button.ogg");
    if (yes && ex_cPopup == kLeavePopup) {
        doBannerAdOff();
        pre_replaceScene();
    } else if (!yes) {
        popup_invisible(messagePopup.get());
    }
}

void GameLayer::cb_GamePausePopupBtn_touched(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->tag()) {
        case kSoundOffButton:
            soundOnItem->setVisible(false);
            soundOffItem->setVisible(true);
            setSoundOn(false, "snd/ingame_bgm.ogg");
            break;
        case kSoundOnButton:
            soundOnItem->setVisible(true);
            soundOffItem->setVisible(false);
            setSoundOn(true, "snd/ingame_bgm.ogg");
            break;
        case kQuitButton:
            // The pause popup gives way to the confirmation without closing: the game stays frozen.
            pausePopup->setVisible(false);
            message_popup_show(kLeavePopup);
            break;
        case kRestartButton:
            restart_game();
            break;
        case kContinueButton:
            playEffect("snd/button.ogg");
            popup_invisible(pausePopup.get());
            break;
        default:
            break;
    }
}

void GameLayer::restart_game() {
    playEffect("snd/button.ogg");
    resume_forget();
    selectedPiece.reset();
    if (spinHandle) spinHandle->setVisible(false);
    topZOrder = kPieceZ;

    // Every piece by its index, placed or not; a tray move still running would carry a piece
    // away from its new slot, so their actions stop.
    const int side = g_cPicRowCol[ex_cPicCount];
    const int n = side * side;
    std::vector<SpritePtr> byIndex(static_cast<size_t>(n));
    for (std::vector<SpritePtr>* list : {&trayPieces, &boardPieces}) {
        for (SpritePtr& piece : *list) {
            const int k = piece->tag() / 1000;
            if (k < 0 || k >= n) continue;
            if (list == &boardPieces) piece->setScale(trayScale);
            piece->stopAllActions();
            byIndex[static_cast<size_t>(k)] = piece;
        }
        list->clear();
    }

    std::srand(static_cast<unsigned>(engine::Clock::instance().wallSeconds()));
    const std::vector<int16_t> order = drawPermutation(n, [] { return std::rand(); });
    for (int j = 0; j < n; ++j) {
        const SpritePtr& piece = byIndex[static_cast<size_t>(order[static_cast<size_t>(j)])];
        if (!piece) continue;
        const int slot = static_cast<int>(trayPieces.size());
        piece->setTag(piece->tag() / 1000 * 1000 + slot);
        piece->setPosition(traySlotX(slot, 0, visibleOrigin.x, trayGap), tray_line_y());
        reorderChild(piece.get(), kPieceZ);
        trayPieces.push_back(piece);
    }

    setInnerContainerPosition(engine::Vec2(0, 0));
    autoScrolling = false;
    traySliding = false;
    trayContentWidth = trayContentWidthFor(static_cast<int>(trayPieces.size()), trayGap);
    if (trayScrollBar) {
        trayScrollBar->setInnerContainerSize({trayContentWidth, 40});
        trayScrollBar->setPosition(visibleOrigin.x + 10, visibleOrigin.y + 70);
        trayScrollBar->setInnerContainerPosition({0, 0});
    }
    gameTime = 0;
    view_gametime();
    popup_invisible(pausePopup.get());
}

// --- the back key --------------------------------------------------------------------------------

void GameLayer::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    if (key != engine::KeyCode::Back) return;
    if (resume_back_key()) return;
    if (ex_cPlayType == 2) {
        if (resultPopup->isVisible()) {
            resultPopup->setVisible(false);
            pre_replaceScene();
        } else if (!hintBuyPopup->isVisible()) {
            popup_visible(hintBuyPopup.get(), kLeavePopup);
        } else if (ex_cPopup == kLeavePopup) {
            popup_invisible(hintBuyPopup.get());
        } else {
            hintBuyPopup->setVisible(false);
            pre_replaceScene();
        }
        return;
    }

    if (tutorialFinger && tutorialFinger->isVisible()) tutorial_end();
    if (pausePopup && pausePopup->isVisible()) {
        popup_invisible(pausePopup.get());
    } else if (resultPopup && resultPopup->isVisible()) {
        resultPopup->setVisible(false);
        pre_replaceScene();
    } else if (hintBuyPopup && hintBuyPopup->isVisible()) {
        popup_invisible(hintBuyPopup.get());
    } else if (messagePopup && messagePopup->isVisible()) {
        if (ex_cPopup == kReviewPopup) {
            messagePopup->setVisible(false);
            popup_visible(resultPopup.get(), kResultPopup);
        } else {
            popup_invisible(messagePopup.get());
        }
    } else if (fullPicture && fullPicture->isVisible()) {
        preview_fadeout();
    } else {
        popup_visible(pausePopup.get(), kPausePopup);
    }
}

// --- leaving the scene ---------------------------------------------------------------------------

void GameLayer::pre_replaceScene() {
    // A single game left before its clear is kept for another time.
    resume_save();
    stopBackgroundMusic();
    unscheduleUpdate();
    // No touch or key reaches the scene any more, the popups' menus included.
    engine::EventDispatcher::instance().removeAllEventListeners();
    leaving = true;
    if (ex_cPlayType == 2) doMultiPlayEnd();
    hintAnimation.reset();
    if (ex_cInfo[kInfoReviewShown] == 1) doFullAdOn();
    // The next scene's images decode on the workers during the 0.3 s before it is made, so the
    // frame that builds it finds them cached.
    engine::TextureCache::instance().prefetch(returnToTitle ? TitleLayer::buildImages() : SelectLayer::buildImages());
    scheduleOnce([this](float delta) { cb_replaceTimer(delta); }, kLeaveDelay, "replace");
}

void GameLayer::cb_replaceTimer(float /*delta*/) {
    engine::SceneManager::instance().replaceScene(returnToTitle ? TitleLayer::scene() : SelectLayer::scene());
}

// The selection scene's popups: built once, hidden, with the scene (piece count and options,
// piece choice or picture purchase, hint purchase and the photo-slot modes, too few rubies);
// opening and closing them; their buttons; the back key; the launch of a game and the way back
// to the title.

#include "select/SelectLayer.h"

#include "app/GameGlobals.h"
#include "app/ImageLabels.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneManager.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Label.h"
#include "engine/widgets/Layout.h"
#include "game/DigitCells.h"
#include "game/GameLayer.h"
#include "game/PieceCutAhead.h"
#include "game/PuzzlePrefetch.h"
#include "game/RubyDigits.h"
#include "select/Catalogue.h"
#include "select/PreviewSpin.h"
#include "title/TitleLayer.h"
#include "widgets/UIXListView.h"
#include "widgets/UIXPageView.h"

#include <array>
#include <cstdlib>
#include <string>

namespace {

const engine::Color4B kInk{45, 38, 56, 255};
constexpr float kLabelSize = 28;
// Time for one half of the start button's pulse, so a full beat takes 0.8 seconds.
constexpr float kPulseSeconds = 0.4f;
// Levels of the piece-choice buttons of popup 2.
const engine::Vec2 kChoiceAt[4] = {{-125, 195}, {125, 195}, {-125, 85}, {125, 85}};
const char* const kLevelIcons[4] = {"ingame/piece9.webp", "ingame/piece25.webp", "ingame/piece100.webp",
                                    "ingame/piece225.webp"};
const char* const kLevelTitles[4] = {"popup/9piece.webp", "popup/25piece.webp", "popup/100piece.webp",
                                     "popup/225piece.webp"};

// For pictures that are frames of a sheet, where imageButton takes a file of its own. The tag is
// what the popup's shared handler goes by to tell its buttons apart.
engine::MenuItem* frameButton(const std::string& frame, int tag, engine::MenuItem::Callback callback) {
    engine::MenuItem* item =
        engine::MenuItem::createWithFrame(frame, engine::MenuItem::kPressedGrey, std::move(callback));
    item->setTag(tag);
    return item;
}

engine::MenuItem* imageButton(const std::string& file, int tag, engine::MenuItem::Callback callback) {
    engine::MenuItem* item =
        engine::MenuItem::createWithImage(file, engine::MenuItem::kPressedGrey, std::move(callback));
    item->setTag(tag);
    return item;
}

engine::Menu* menuOf(const std::vector<engine::MenuItem*>& items) {
    engine::Menu* menu = engine::Menu::create(items);
    // With the menu at the origin, the item positions can be given in the popup's own coordinates.
    menu->setPosition(0, 0);
    return menu;
}

engine::Sprite* spriteAt(const std::string& file, engine::Vec2 at) {
    engine::Sprite* s = engine::Sprite::create(file);
    s->setPosition(at);
    return s;
}

engine::Sprite* frameAt(const std::string& frame, engine::Vec2 at) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    s->setPosition(at);
    return s;
}

// A null sender or one that is not a node gives -1, which the handlers treat as no button of
// theirs.
int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->tag() : -1;
}

void setShown(engine::Node* parent, int tag, bool shown) {
    // A child that is not there is skipped, so parts that are removed and added again, such as the
    // grid overlay, need no check by the caller.
    if (engine::Node* n = parent->getChildByTag(tag)) n->setVisible(shown);
}

void showAll(const std::vector<engine::RefPtr<engine::Sprite>>& sprites, bool shown) {
    for (const auto& s : sprites) s->setVisible(shown);
}

}  // namespace

// The texts lie in one flat table, language after language: language 2 with text 4 is entry 2 *
// kLangTextCount + 4. A language out of range falls back to 1. k must stay below kLangTextCount,
// or it reaches into the next language.
std::string SelectLayer::lang_text(int k) {
    const int language = ex_cLanguage >= 0 && ex_cLanguage < kLanguageCount ? ex_cLanguage : 1;
    return ex_cLangDesc[language * kLangTextCount + k];
}

engine::Label* SelectLayer::popup_label(const std::string& text) {
    engine::Label* label =
        engine::Label::createWithSystemFont(text, "Arial", kLabelSize, {560, 0}, engine::TextAlign::Center);
    label->setTextColor(kInk);
    return label;
}

// --- building ------------------------------------------------------------------------------------

void SelectLayer::build_popups() {
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    dimLayer = engine::Sprite::createWithSpriteFrameName("pop_back.webp");
    dimLayer->setScale(22.5f, 40.0f);
    // 204 of 255 is 80 percent, so the scene stays faintly visible behind the popup.
    dimLayer->setOpacity(204);
    dimLayer->setPosition(centre);
    dimLayer->setVisible(false);
    addChild(dimLayer.get(), kDimZ);
    build_popup1();
    build_popup2();
    build_popup3();
    build_popup4();
}

// Builds what stays the same between openings. The picture, the grid overlay and the level title
// depend on the selection, so popup1_visible replaces them by tag each time.
void SelectLayer::build_popup1() {
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    popup1 = engine::Sprite::createWithSpriteFrameName("popupbg_1.webp");
    popup1->setPosition(centre.x, centre.y - 50);
    popup1->setVisible(false);
    addChild(popup1.get(), kPopupZ);
    const float w = popup1->contentSize().width, h = popup1->contentSize().height;
    auto touched = [this](engine::MenuItem* item) { cb_SelectPopup1Btn_touched(item); };

    popup1->addChild(spriteAt("popup/picturebg.webp", {w / 2, h / 2 + 100}), 0);
    // The caption, box and mark of an option share one x, 180 apart, so they stay in line when
    // these numbers change.
    const float optionX[3] = {w / 2 - 180, w / 2, w / 2 + 180};
    const GameLabel optionLabels[3] = {GameLabel::Hints, GameLabel::Rotation, GameLabel::NoGuide};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* caption =
            spriteAt("popup/popup1/boxtext_" + std::to_string(i) + ".webp", {optionX[i], h / 2 - 120});
        // The words right of the option's pictogram, in ink on the popup's paper.
        const engine::Size size = caption->contentSize();
        addImageLabel(caption, optionLabels[i], {36, size.width - 2, size.height / 2, 24}, kInk);
        popup1->addChild(caption, 3);
    }
    std::vector<engine::MenuItem*> items;
    // In the order of optionX and optionLabels; the three arrays have to be changed together.
    const int boxTags[3] = {kHintsButton, kRotationButton, kNoGridButton};
    for (int i = 0; i < 3; ++i) {
        engine::MenuItem* box = imageButton("popup/popup1/box.webp", boxTags[i], touched);
        box->setPosition(optionX[i], h / 2 - 180);
        items.push_back(box);
    }
    // Shares its tag with the first option's box, so touching either one opens the hint purchase.
    engine::MenuItem* hint = imageButton("popup/popup1/hint_1.webp", kHintsButton, touched);
    hint->setPosition(w / 2 - 138.5f, h / 2 - 221.5f);
    items.push_back(hint);
    startItem = imageButton("popup/btn_next_1.webp", kStartButton, touched);
    addImageLabel(startItem.get(), GameLabel::Start, roomBesideBadge(startItem->contentSize()));
    startItem->setPosition(w / 2, 90);
    // Shrinks to 0.9 and grows back without end, to draw the eye to the button.
    startItem->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(kPulseSeconds, 0.9f), engine::ScaleTo::create(kPulseSeconds, 1.0f)})));
    items.push_back(startItem.get());
    engine::MenuItem* close = frameButton("btn_x.webp", kCloseButton, touched);
    close->setPosition(w, h);
    items.push_back(close);
    popup1->addChild(menuOf(items), 3);

    // Drawn on the boxes: the hint item, the two check marks, the hint count.
    popup1->addChild(spriteAt("ingame/hintitem.webp", {optionX[0], h / 2 - 180}), 4);
    engine::Sprite* spinCheck = spriteAt("popup/popup1/check.webp", {optionX[1], h / 2 - 180});
    // Both marks start hidden; popup1_visible sets them from ex_cSpin and ex_cGrid at every
    // opening.
    spinCheck->setVisible(false);
    popup1->addChild(spinCheck, 4, kSpinCheckTag);
    engine::Sprite* gridCheck = spriteAt("popup/popup1/check.webp", {optionX[2], h / 2 - 180});
    gridCheck->setVisible(false);
    popup1->addChild(gridCheck, 4, kGridCheckTag);
    // Cell 10 of the sheet stands in front of the count. The cells are 11 wide, so the two digits
    // follow at +11 and +22 without a gap.
    SpritePtr sign = digit_sprite("hintnum.webp", hintDigitX, 10, 11, 15);
    sign->setPosition(w / 2 - 168, h / 2 - 150);
    popup1->addChild(sign.get(), 5);
    hintDigits.clear();
    for (float dx : {11.0f, 22.0f}) {
        SpritePtr d = digit_sprite("hintnum.webp", hintDigitX, 0, 11, 15);
        d->setPosition(w / 2 - 168 + dx, h / 2 - 150);
        popup1->addChild(d.get(), 5);
        hintDigits.push_back(d);
    }
    for (float y : {180.0f, 481.0f}) popup1->addChild(frameAt("line.webp", {w / 2, y}), 3);
    engine::Label* label = popup_label("");
    label->setPosition(w / 2, 440);
    label->setVisible(false);
    popup1->addChild(label, 3, kLabelTag);
}

// Holds the parts of both modes, piece choice and picture purchase, on top of each other;
// popup2_visible shows one set and hides the other. The four level buttons are made there, since
// their stars change.
void SelectLayer::build_popup2() {
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    popup2 = engine::Sprite::createWithSpriteFrameName("popupbg_2.webp");
    popup2->setPosition(centre.x, centre.y - 50);
    popup2->setVisible(false);
    addChild(popup2.get(), kPopupZ);
    const float w = popup2->contentSize().width, h = popup2->contentSize().height;
    auto touched = [this](engine::MenuItem* item) { cb_SelectPopup2Btn_touched(item); };

    popup2->addChild(spriteAt("popup/picturebg.webp", {w / 2, h / 2 + 80}), 0);
    popup2->addChild(frameAt("rubybar.webp", {w / 2, h - 60}), 3, kRubyBarTag);
    popup2RubyDigits.clear();
    for (int i = 0; i < 6; ++i) {
        SpritePtr d = digit_sprite("timenum.webp", digitRectX, 0, 16, 21);
        // The six cells are 16 apart, from w / 2 - 25 to w / 2 + 55.
        d->setPosition(w / 2 - 25 + 16.0f * static_cast<float>(i), h - 60);
        popup2->addChild(d.get(), 4);
        popup2RubyDigits.push_back(d);
    }
    // Lies at the same point as the ruby bar, so the two must not be visible together.
    engine::Sprite* title2 = spriteAt("popup/popup2/selectpiece.webp", {w / 2, h - 60});
    addImageLabel(title2, GameLabel::ChoosePieces, roomBesideLead(title2->contentSize()));
    popup2->addChild(title2, 3, kTitleTag);
    popup2->addChild(frameAt("line.webp", {w / 2, 161}), 3, kSeparatorTag);
    engine::Label* label = popup_label(lang_text(4));
    label->setPosition(w / 2, 226);
    popup2->addChild(label, 3, kLabelTag);

    // Kept as a member because it shares its menu with the close button: hiding the whole menu for
    // the piece choice would take the close button away too.
    popup2BuyItem = frameButton("btn.webp", kBuyButton, touched);
    popup2BuyItem->setPosition(w / 2, 80);
    engine::MenuItem* close = frameButton("btn_x.webp", kCloseButton, touched);
    close->setPosition(w, h);
    popup2->addChild(menuOf({popup2BuyItem.get(), close}), 3, kButtonMenuTag);
    // At z 4, above the menu at z 3, so that the ruby and the price are drawn on the buy button.
    popup2->addChild(spriteAt("popup/ruby_0.webp", {w / 2 - 40, 80}), 4, kRubyIconTag);
    popup2PriceDigits.clear();
    for (int i = 0; i < 3; ++i) {
        SpritePtr d = digit_sprite("timenum.webp", digitRectX, 0, 16, 21);
        d->setPosition(w / 2 + 16.0f * static_cast<float>(i), 80);
        popup2->addChild(d.get(), 4);
        popup2PriceDigits.push_back(d);
    }
    // The picture price is the one price this popup shows, so it is written once. Popup 3 sells
    // two things and writes its price at every opening.
    view_price(popup2PriceDigits, kPicturePrice);
}

// One popup for three modes: buying hints, buying a photo slot, and choosing where a photo comes
// from. The parts are all made here, and popup3_visible or popup3_photo_mode picks those to show.
void SelectLayer::build_popup3() {
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    popup3 = engine::Sprite::createWithSpriteFrameName("popupbg_3.webp");
    popup3->setPosition(centre.x, centre.y - 80);
    popup3->setVisible(false);
    addChild(popup3.get(), kPopupZ);
    const float w = popup3->contentSize().width, h = popup3->contentSize().height;
    auto touched = [this](engine::MenuItem* item) { cb_SelectPopup3Btn_touched(item); };

    popup3->addChild(spriteAt("popup/popup3/hintbuy.webp", {w / 2 - 50, h / 2 - 10}), 3, kHintIconTag);
    hintAmountDigits.clear();
    // The amount is fixed as cells 11, 1 and 0 and is not worked out from kHintsBought, so a
    // change to that constant needs a change here.
    const int amountCells[3] = {11, 1, 0};
    for (int i = 0; i < 3; ++i) {
        SpritePtr d = digit_sprite("buynum.webp", buyDigitX, amountCells[i], 34, 42);
        d->setPosition(w / 2 + 10 + 34.0f * static_cast<float>(i), h / 2 - 60);
        popup3->addChild(d.get(), 4);
        hintAmountDigits.push_back(d);
    }
    popup3->addChild(spriteAt("popup/popup3/sloticon.webp", {w / 2 + 18, h / 2 - 10}), 3, kSlotIconTag);
    popup3->addChild(frameAt("rubybar.webp", {w / 2, h - 60}), 3, kRubyBarTag);
    popup3RubyDigits.clear();
    for (int i = 0; i < 6; ++i) {
        SpritePtr d = digit_sprite("timenum.webp", digitRectX, 0, 16, 21);
        d->setPosition(w / 2 - 25 + 16.0f * static_cast<float>(i), h - 60);
        popup3->addChild(d.get(), 4);
        popup3RubyDigits.push_back(d);
    }
    const float separatorY[3] = {h - 108, h - 183, 160};
    // The tags count up from kSeparatorTag. The first line stays in all modes; the modes switch
    // the second and third through kSeparatorTag + 1 and + 2.
    for (int i = 0; i < 3; ++i) popup3->addChild(frameAt("line.webp", {w / 2, separatorY[i]}), 3, kSeparatorTag + i);
    engine::Label* label = popup_label("");
    label->setPosition(w / 2, h - 144);
    popup3->addChild(label, 3, kLabelTag);

    popup3BuyItem = frameButton("btn.webp", kBuyButton, touched);
    popup3BuyItem->setPosition(w / 2, 80);
    cameraItem = imageButton("popup/popup3/takephoto.webp", kCameraButton, touched);
    cameraItem->setPosition(w / 4, 200);
    galleryItem = imageButton("popup/popup3/fromgallery.webp", kGalleryButton, touched);
    galleryItem->setPosition(3 * w / 4, 200);
    addImageLabel(cameraItem.get(), GameLabel::Camera, roomUnderIcon(cameraItem->contentSize()));
    addImageLabel(galleryItem.get(), GameLabel::Gallery, roomUnderIcon(galleryItem->contentSize()));
    engine::MenuItem* close = frameButton("btn_x.webp", kCloseButton, touched);
    close->setPosition(w, h);
    popup3->addChild(menuOf({popup3BuyItem.get(), cameraItem.get(), galleryItem.get(), close}), 3, kButtonMenuTag);
    popup3->addChild(spriteAt("popup/ruby_0.webp", {w / 2 - 40, 80}), 4, kRubyIconTag);
    popup3PriceDigits.clear();
    for (int i = 0; i < 3; ++i) {
        SpritePtr d = digit_sprite("timenum.webp", digitRectX, 0, 16, 21);
        d->setPosition(w / 2 + 16.0f * static_cast<float>(i), 80);
        popup3->addChild(d.get(), 4);
        popup3PriceDigits.push_back(d);
    }
    // Takes the place of the ruby bar while a photo source is chosen; the two purchase modes hide
    // it.
    engine::Sprite* title3 = spriteAt("popup/popup3/select.webp", {w / 2, h - 60});
    addImageLabel(title3, GameLabel::AddPhoto, roomBesideLead(title3->contentSize()));
    popup3->addChild(title3, 3, kTitleTag);
}

// Reached from the purchases when the rubies do not suffice. It has one button, which closes it
// and leads back to the lists.
void SelectLayer::build_popup4() {
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    popup4 = engine::Sprite::createWithSpriteFrameName("popupbg_4.webp");
    popup4->setPosition(centre.x, centre.y - 20);
    popup4->setVisible(false);
    addChild(popup4.get(), kPopupZ);
    const float w = popup4->contentSize().width, h = popup4->contentSize().height;
    popup4->addChild(spriteAt("popup/popup4/rubybg_1.webp", {w / 2, h - 100}), 1);
    engine::Label* label = popup_label(lang_text(7));
    label->setPosition(w / 2, h / 2 + 10);
    popup4->addChild(label, 1, kLabelTag);
    engine::MenuItem* no =
        frameButton("no.webp", kCloseButton, [this](engine::MenuItem* item) { cb_SelectPopup4Btn_touched(item); });
    no->setPosition(w / 2 - 150, 70);
    popup4->addChild(menuOf({no}), 1, kButtonMenuTag);
}

// --- digits --------------------------------------------------------------------------------------

void SelectLayer::viewRubyView(const std::vector<SpritePtr>& digits) {
    // A row not yet built is skipped, which also keeps the loop within the vector.
    if (digits.size() < 6) return;
    const std::array<int, 6> cells = rubyCountDigits(ex_nRuby);
    for (size_t i = 0; i < 6; ++i) {
        // A negative cell is a blank place and its sprite is hidden. As this sets the visibility
        // of all six, it has to run after showAll, which would bring the blanks back.
        digits[i]->setVisible(cells[i] >= 0);
        // Just the x of the cut moves, 16 per cell: cell 3 starts at digitRectX + 48. The y is
        // read back from the sprite so that it keeps the line of the sheet it was made with.
        const float y = digits[i]->textureRect().origin.y;
        if (cells[i] >= 0) digits[i]->setTextureRect(engine::Rect(digitRectX + 16.0f * cells[i], y, 16, 21));
    }
}

void SelectLayer::view_hint_digits() {
    if (hintDigits.size() < 2) return;
    const std::array<int, 2> cells = hintCountDigits(ex_nHint);
    for (size_t i = 0; i < 2; ++i) {
        const float y = hintDigits[i]->textureRect().origin.y;
        // The cells here are 11 wide, so a 7 is cut at hintDigitX + 77. Both places are drawn,
        // with no blanks.
        hintDigits[i]->setTextureRect(engine::Rect(hintDigitX + 11.0f * cells[i], y, 11, 15));
    }
}

void SelectLayer::view_price(const std::vector<SpritePtr>& digits, int price) {
    if (digits.size() < 3) return;
    // Cell 11 comes first, then the tens and units: a price of 45 gives 11, 4 and 5, cut at
    // offsets 176, 64 and 80. Prices have to stay below 100, as a hundreds digit has no place.
    const int cells[3] = {11, price / 10 % 10, price % 10};
    for (size_t i = 0; i < 3; ++i) {
        const float y = digits[i]->textureRect().origin.y;
        digits[i]->setTextureRect(engine::Rect(digitRectX + 16.0f * cells[i], y, 16, 21));
    }
}

// --- opening and closing -------------------------------------------------------------------------

void SelectLayer::popup_visible(engine::Sprite* popup, signed char id) {
    // The id in ex_cPopup tells handlers which mode a shared popup is in. Everything behind the
    // popup is switched off here and stays off until popup_invisible. When one popup gives way to
    // another, the first is merely hidden, so the dimming and the block carry over.
    playEffect("snd/popup.ogg");
    ex_cPopup = id;
    popup->setVisible(true);
    dimLayer->setVisible(true);
    topMenu->setEnabled(false);
    touchListener->setEnabled(false);
    if (pageView) pageView->setEnabled(false);
}

// Undoes popup_visible completely and gives input back to the lists, so it must not be called on
// the old popup after a new one has been opened.
void SelectLayer::popup_invisible(engine::Sprite* popup) {
    ex_cPopup = 0;
    popup->setVisible(false);
    dimLayer->setVisible(false);
    topMenu->setEnabled(true);
    touchListener->setEnabled(true);
    if (pageView) pageView->setEnabled(true);
}

void SelectLayer::popup1_visible(engine::Sprite* sprite, int level) {
    // A level outside 0 to 3 becomes 0, which keeps the title table in range. The level is stored
    // in ex_cPicCount, from which popup3_back_to_popup1 reopens the same one.
    const int shownLevel = level >= 0 && level < 4 ? level : 0;
    ex_cPicCount = static_cast<signed char>(shownLevel);
    popup_visible(popup1.get(), kPieceCountPopup);
    // While the player picks the options, the puzzle's images decode and its pieces are cut on
    // the workers, so the frame that builds the game only makes the sprites.
    prefetchPuzzleImages(pictureNumber(currentTab, ex_nSelectIdx), shownLevel);
    cutPuzzleAhead(pictureNumber(currentTab, ex_nSelectIdx), shownLevel, kEveryShapeSet);
    const float w = popup1->contentSize().width, h = popup1->contentSize().height;
    // Removed before the new ones are added, so that reopening does not pile up pictures under the
    // same tag.
    popup1->removeChildByTag(kPictureTag);
    popup1->removeChildByTag(kGridOverlayTag);
    // The sprite is null when the picture did not load; the popup then opens without it and stays
    // usable.
    if (sprite) {
        sprite->setPosition(w / 2, h / 2 + 142);
        sprite->setScale(0.42f);
        // The rotation option turns the picture, so it starts upright at each opening.
        sprite->setRotation(0);
        popup1->addChild(sprite, 1, kPictureTag);
    }
    engine::Sprite* grid = spriteAt("popup/popup1/grid.webp", {w / 2, h / 2 + 142});
    // Same place and scale as the picture, so that the grid lies exactly over it.
    grid->setScale(0.42f);
    // The option is "no grid": ex_cGrid at 1 means the overlay is hidden and the mark is shown.
    grid->setVisible(ex_cGrid != 1);
    popup1->addChild(grid, 2, kGridOverlayTag);

    setShown(popup1.get(), kSpinCheckTag, ex_cSpin == 1);
    setShown(popup1.get(), kGridCheckTag, ex_cGrid == 1);
    if (auto* label = dynamic_cast<engine::Label*>(popup1->getChildByTag(kLabelTag))) {
        // Reopened with an option still on, the label names the harder one that is on.
        if (ex_cGrid == 1)
            label->setString(lang_text(10));
        else if (ex_cSpin == 1)
            label->setString(lang_text(9));
        label->setVisible(ex_cSpin == 1 || ex_cGrid == 1);
    }
    popup1->removeChildByTag(kLevelTitleTag);
    popup1->addChild(spriteAt(kLevelTitles[shownLevel], {w / 2, h - 105}), 3, kLevelTitleTag);
    // Written at each opening because the count may have grown in popup 3 in the meantime.
    view_hint_digits();
}

// mode is kPictureBuyPopup or kPieceChoicePopup and is stored as the popup id. The parts are set
// both ways each time, since the previous opening may have been in the other mode.
void SelectLayer::popup2_visible(int mode, engine::Sprite* sprite) {
    popup_visible(popup2.get(), static_cast<signed char>(mode));
    const float w = popup2->contentSize().width, h = popup2->contentSize().height;
    const bool buying = mode == kPictureBuyPopup;
    for (int tag : {kRubyBarTag, kRubyIconTag, kLabelTag, kSeparatorTag}) setShown(popup2.get(), tag, buying);
    popup2BuyItem->setVisible(buying);
    setShown(popup2.get(), kTitleTag, !buying);
    showAll(popup2RubyDigits, buying);
    showAll(popup2PriceDigits, buying);
    // The level menu is built anew for the piece choice, since the stars may have changed, and is
    // absent while a picture is being bought.
    popup2->removeChildByTag(kLevelMenuTag);
    if (!buying) {
        auto touched = [this](engine::MenuItem* item) { cb_SelectPopup2Btn_touched(item); };
        const int record = starByteIndex(currentTab, ex_nSelectIdx);
        std::vector<engine::MenuItem*> levels;
        for (int level = 0; level < 4; ++level) {
            engine::Sprite* face = engine::Sprite::create("select/btn_piece.webp");
            face->addChild(spriteAt(kLevelIcons[level], {43, 46.5f}));
            // Levels lie side by side in the record, so level 2 is read from record + 2. Without a
            // record the buttons show zero stars.
            const signed char v = record >= 0 ? ex_cStarInfo[record + level] : 0;
            // Star files exist for 0 to 3 in the row templates too; another value gets a button
            // without stars.
            if (v >= 0 && v <= 3)
                face->addChild(spriteAt("select/selectstar_" + std::to_string(v) + ".webp", {143, 46.5f}));
            engine::MenuItem* item = engine::MenuItem::create(face, nullptr, nullptr, touched);
            // The handler subtracts kLevelButton again to get the level, so the four tags from
            // kLevelButton on must not be used by other buttons.
            item->setTag(kLevelButton + level);
            // x counts from the middle of the popup and y from its bottom: at a width of 600,
            // level 0 sits at (175, 195) and level 1 at (425, 195).
            item->setPosition(w / 2 + kChoiceAt[level].x, kChoiceAt[level].y);
            levels.push_back(item);
        }
        popup2->addChild(menuOf(levels), 3, kLevelMenuTag);
    } else {
        // Has to follow showAll above, which made all six digits visible, the blank places
        // included.
        viewRubyView(popup2RubyDigits);
    }
    popup2->removeChildByTag(kPictureTag);
    if (sprite) {
        sprite->setPosition(w / 2, h / 2 + 80);
        sprite->setScale(0.5f);
        popup2->addChild(sprite, 1, kPictureTag);
    }
}

void SelectLayer::popup3_visible(int mode) {
    popup_visible(popup3.get(), static_cast<signed char>(mode));
    // The two photo modes are laid out in the photo file. What one side shows the other has to
    // hide, because both work on the same children.
    if (mode != kHintBuyPopup) {
        popup3_photo_mode(mode);
        return;
    }
    setShown(popup3.get(), kTitleTag, false);
    cameraItem->setVisible(false);
    galleryItem->setVisible(false);
    for (int tag : {int{kRubyIconTag}, int{kRubyBarTag}, kSeparatorTag + 1, kSeparatorTag + 2, int{kHintIconTag}})
        setShown(popup3.get(), tag, true);
    showAll(hintAmountDigits, true);
    setShown(popup3.get(), kSlotIconTag, false);
    if (auto* label = dynamic_cast<engine::Label*>(popup3->getChildByTag(kLabelTag))) {
        label->setString(lang_text(6));
        label->setPositionY(popup3->contentSize().height - 144);
        label->setVisible(true);
    }
    popup3BuyItem->setVisible(true);
    showAll(popup3PriceDigits, true);
    // The slot purchase writes its own price into the same digits, so the hint price is written
    // again here.
    view_price(popup3PriceDigits, kHintPrice);
    viewRubyView(popup3RubyDigits);
}

// --- buttons -------------------------------------------------------------------------------------

void SelectLayer::popup1_close() {
    // The puzzle's images decoded for this popup are not needed unless a game starts.
    engine::TextureCache::instance().releasePrefetch();
    dropCutAhead();
    spinTicks = kSpinIdle;
    ex_cSpin = 0;
    ex_cGrid = 0;
    popup1->removeChildByTag(kPictureTag);
    popup1->removeChildByTag(kGridOverlayTag);
    popup_invisible(popup1.get());
}

void SelectLayer::cb_SelectPopup1Btn_touched(engine::Ref* sender) {
    auto* label = dynamic_cast<engine::Label*>(popup1->getChildByTag(kLabelTag));
    switch (tagOf(sender)) {
        case kCloseButton:
            playEffect("snd/button.ogg");
            popup1_close();
            break;
        case kHintsButton:
            // Hidden directly and not through popup1_close: the options, the level and the
            // prepared puzzle are kept for the return, and the dimming stays for popup 3.
            popup1->setVisible(false);
            popup1->removeChildByTag(kPictureTag);
            popup1->removeChildByTag(kGridOverlayTag);
            popup3_visible(kHintBuyPopup);
            spinTicks = kSpinIdle;
            break;
        case kRotationButton:
            playEffect("snd/option_select.ogg");
            if (ex_cSpin == 1) {
                ex_cSpin = 0;
                setShown(popup1.get(), kSpinCheckTag, false);
                spinTicks = kSpinIdle;
                // The rotation may be stopped at any angle, so the picture is set upright at once.
                if (engine::Node* picture = popup1->getChildByTag(kPictureTag)) picture->setRotation(0);
                if (label) {
                    // The one label serves both options. When rotation goes off while "no grid" is
                    // on, it names that one; with neither on it disappears.
                    if (ex_cGrid == 1) label->setString(lang_text(10));
                    label->setVisible(ex_cGrid == 1);
                }
            } else {
                ex_cSpin = 1;
                setShown(popup1.get(), kSpinCheckTag, true);
                // Leaves kSpinIdle and starts the turning from its beginning.
                spinTicks = 0;
                if (label) {
                    label->setString(lang_text(9));
                    label->setVisible(true);
                }
            }
            break;
        case kNoGridButton:
            playEffect("snd/option_select.ogg");
            // Mirrors the rotation case, and also switches the overlay, which is visible exactly
            // when the option is off.
            if (ex_cGrid == 1) {
                ex_cGrid = 0;
                setShown(popup1.get(), kGridCheckTag, false);
                if (label) {
                    if (ex_cSpin == 1) label->setString(lang_text(9));
                    label->setVisible(ex_cSpin == 1);
                }
                setShown(popup1.get(), kGridOverlayTag, true);
            } else {
                ex_cGrid = 1;
                setShown(popup1.get(), kGridCheckTag, true);
                if (label) {
                    label->setString(lang_text(10));
                    label->setVisible(true);
                }
                setShown(popup1.get(), kGridOverlayTag, false);
            }
            break;
        case kStartButton:
            game_start();
            break;
        default:
            break;
    }
}

void SelectLayer::cb_SelectPopup2Btn_touched(engine::Ref* sender) {
    // Read once at the start, because the level branch removes the menu that holds the sender and
    // needs the number afterwards.
    const int tag = tagOf(sender);
    if (tag == kCloseButton) {
        playEffect("snd/button.ogg");
        popup2->removeChildByTag(kPictureTag);
        // The level menu exists just in the piece choice; the purchase mode is opened without one.
        if (ex_cPopup == kPieceChoicePopup) popup2->removeChildByTag(kLevelMenuTag);
        popup_invisible(popup2.get());
    } else if (tag >= kLevelButton && tag < kLevelButton + 4) {
        ex_cPicCount = static_cast<signed char>(tag - kLevelButton);
        popup2->removeChildByTag(kPictureTag);
        popup2->removeChildByTag(kLevelMenuTag);
        // Closing comes before opening popup 1: the other way round would reset ex_cPopup to 0 and
        // switch input back on behind the open popup.
        popup_invisible(popup2.get());
        // Popup 2's picture was removed with its tag, so a new sprite is made for popup 1.
        popup1_visible(getSelectedSprite(), tag - kLevelButton);
    } else if (tag == kBuyButton) {
        popup2->removeChildByTag(kPictureTag);
        if (ex_nRuby < kPicturePrice) {
            // Hidden without popup_invisible, so that the dimming and the input block pass on to
            // popup 4.
            popup2->setVisible(false);
            popup_visible(popup4.get(), kNoRubyPopup);
            return;
        }
        playEffect("snd/button.ogg");
        // Without a selected row nothing is spent and the popup just closes.
        if (engine::Widget* row = selected_row()) {
            // The row already has its thumbnail and buttons under the lock, so it becomes playable
            // without rebuilding the list.
            row->removeChildByTag(kLockTag);
            ex_nRuby -= kPicturePrice;
            rubyhintWrite();
            viewRubyView(rubyDigits);
            // Tab 1 is fixed here because the item callback opens this purchase on that tab alone.
            const int record = starByteIndex(1, ex_nSelectIdx);
            // All four levels go from locked to zero stars before the star file is written, so the
            // purchase is saved whole.
            for (int level = 0; level < 4; ++level) ex_cStarInfo[record + level] = 0;
            doAchieveUnlock();
            starinfoWrite();
        }
        popup_invisible(popup2.get());
    }
}

// Returns from the hint purchase to the options with the level kept in ex_cPicCount. False means
// that no row is selected and nothing was changed, so the caller has to close popup 3 itself.
bool SelectLayer::popup3_back_to_popup1() {
    if (!selected_row()) return false;
    popup3->setVisible(false);
    popup1_visible(getSelectedSprite(), ex_cPicCount);
    return true;
}

void SelectLayer::cb_SelectPopup3Btn_touched(engine::Ref* sender) {
    const int tag = tagOf(sender);
    // The mode is checked before the tag, since the close and buy tags are shared by all three
    // modes of this popup.
    if (ex_cPopup != kHintBuyPopup) {
        photo_popup3_touched(sender);
        return;
    }
    if (tag == kCloseButton) {
        playEffect("snd/button.ogg");
        if (!popup3_back_to_popup1()) popup_invisible(popup3.get());
    } else if (tag == kBuyButton) {
        // Having exactly the price is enough and leaves 0 rubies.
        if (ex_nRuby >= kHintPrice) {
            // Checked before paying, because the way back to popup 1 needs the row.
            if (!selected_row()) {
                popup_invisible(popup3.get());
                return;
            }
            ex_nRuby -= kHintPrice;
            ex_nHint += kHintsBought;
            rubyhintWrite();
            viewRubyView(rubyDigits);
            // Comes after ex_nHint is raised, as reopening popup 1 is what redraws the hint count.
            popup3_back_to_popup1();
        } else {
            // Popup 4 closes to the lists and not to popup 1, so the options are reset here, as
            // popup1_close would do.
            spinTicks = kSpinIdle;
            ex_cGrid = 0;
            ex_cSpin = 0;
            popup3->setVisible(false);
            popup_visible(popup4.get(), kNoRubyPopup);
        }
    }
}

void SelectLayer::cb_SelectPopup4Btn_touched(engine::Ref* sender) {
    if (tagOf(sender) != kCloseButton) return;
    playEffect("snd/button.ogg");
    popup_invisible(popup4.get());
}

void SelectLayer::cb_SelectMainBtn_touched(engine::Ref* sender) {
    if (tagOf(sender) == kBackButton) title_return();
}

void SelectLayer::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    // Once the scene is being left, the key is ignored, so a second press cannot replace the scene
    // again.
    if (key != engine::KeyCode::Back || leaving) return;
    // The visible popup takes the key and does what its close button does, without the sound; the
    // title is reached just when none is open.
    if (popup1->isVisible()) {
        popup1_close();
    } else if (popup2->isVisible()) {
        popup2->removeChildByTag(kPictureTag);
        if (ex_cPopup == kPieceChoicePopup) popup2->removeChildByTag(kLevelMenuTag);
        popup_invisible(popup2.get());
    } else if (popup3->isVisible()) {
        // The order of the test matters: a photo mode closes at once, while the hint purchase
        // first tries to go back to popup 1 and closes if no row is selected.
        if (ex_cPopup != kHintBuyPopup || !popup3_back_to_popup1()) popup_invisible(popup3.get());
    } else if (popup4->isVisible()) {
        popup_invisible(popup4.get());
    } else {
        title_return();
    }
}

// --- leaving -------------------------------------------------------------------------------------

void SelectLayer::game_start() {
    playEffect("snd/button.ogg");
    popup1->setVisible(false);
    // Runs while ex_nSelectIdx is still the row index, before it is turned into a picture number
    // below.
    pre_replaceScene(true);
    // The seed is in whole seconds, so two starts within the same second draw the same number.
    std::srand(static_cast<unsigned>(engine::Clock::instance().wallSeconds()));
    const int r = std::rand();
    // From here on the global holds a picture number counted from 1, with 100 numbers per tab: row
    // 0 of tab 0 gives 1, and row 4 of tab 1 gives 4 + 100 + 1 = 105. It can no longer be used to
    // find a row or a star record.
    ex_nSelectIdx = static_cast<int16_t>(ex_nSelectIdx + currentTab * 100 + 1);
    // Draws one of 0, 1 and 2 for the game to come.
    ex_cPicType = static_cast<signed char>(r % 3);
    // The fixed screen's pixels are not held through the game: leaving it decodes them again on
    // the workers while its exit runs, and the game has the memory meanwhile.
    engine::TextureCache::instance().unkeep(buildImages());
    engine::SceneManager::instance().replaceScene(GameLayer::scene());
}

// Leaves without touching the selection or the puzzle options, and passes false where game_start
// passes true.
void SelectLayer::title_return() {
    pre_replaceScene(false);
    engine::SceneManager::instance().replaceScene(TitleLayer::scene());
}

// The daily attendance calendar on the title's shared board: a stamp for every day played, the
// newest blinking, and on the ninth day a locked picture of tab 1 unlocked or 10 rubies, granted
// and saved before any animation so that leaving the calendar early keeps it.

#include "title/TitleLayer.h"

#include "app/GameGlobals.h"
#include "app/ImageLabels.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Clock.h"
#include "engine/render/SpriteFrame.h"
#include "title/TitleButtons.h"
#include "title/TitleRules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Stamp positions of days 1..9 on the board.
const engine::Vec2 kStampAt[9] = {{187.5f, 436.5f}, {303.0f, 454.5f}, {418.5f, 454.5f},
                                  {169.5f, 303.5f}, {285.5f, 338.5f}, {418.5f, 321.0f},
                                  {169.5f, 187.5f}, {303.0f, 205.5f}, {436.5f, 187.5f}};
// The reward display spells this amount as fixed cells (times sign, 1, 0) in load_attendance, so a
// new value needs those cells changed as well.
constexpr int kAttendRubies = 10;
// Cells of the "buynum.webp" strip: the digits 0..9 and then the multiplication sign.
constexpr float kBuyDigitW = 34;
constexpr float kBuyDigitH = 42;
constexpr int kTimesCell = 10;

// Cuts one cell out of the strip by moving the texture rectangle right from the frame's own
// origin, so it works wherever the strip sits in its texture: cell 1 starts 34 in, the times sign
// 340 in. Without a frame the sprite keeps its full rectangle.
engine::Sprite* buyGlyph(int cell) {
    engine::Sprite* glyph = engine::Sprite::createWithSpriteFrameName("buynum.webp");
    if (engine::SpriteFrame* frame = glyph->spriteFrame()) {
        const engine::Rect r = frame->rect();
        glyph->setTextureRect(
            engine::Rect(r.origin.x + kBuyDigitW * static_cast<float>(cell), r.origin.y, kBuyDigitW, kBuyDigitH));
    }
    return glyph;
}

// Never ends by itself; the OK handler stops it on the node whose tag equals the saved day.
engine::Action* blinkForever() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f)}));
}

}  // namespace

// Fills sharedPopup without going through popup_visible, so it shows the dimmer and switches off
// the menus and panel touches itself. The challenge contents share this board; the OK handler puts
// them back.
void TitleLayer::load_attendance() {
    ex_cAttendance = 0;
    engine::Sprite* board = sharedPopup.get();
    board->setVisible(true);
    const engine::Size size = board->contentSize();
    const float mx = size.width / 2, my = size.height / 2;

    engine::Sprite* header = engine::Sprite::create("popup/popup2/everyday.webp");
    header->setPosition(mx, size.height - 60);
    addImageLabel(header, GameLabel::DailyBonus, roomBesideLead(header->contentSize()));
    board->addChild(header, 0);
    engine::Label* label =
        engine::Label::createWithSystemFont(langText(11), "Arial", 28, {size.width - 60, 0}, engine::TextAlign::Center);
    label->setTextColor({45, 38, 56, 255});
    label->setPosition(mx, size.height - 200);
    board->addChild(label, 0);
    engine::Sprite* glow = engine::Sprite::create("popup/picturebg.webp");
    glow->setScaleY(1.1f);
    // Glow, calendar, full calendar and prize picture share this centre, 70 below the board's
    // middle. The stamps have absolute positions in kStampAt, so moving one means moving all.
    glow->setPosition(mx, my - 70);
    board->addChild(glow, 0);
    engine::Sprite* calendar = engine::Sprite::create("popup/popup2/everyday_0.webp");
    calendar->setPosition(mx, my - 70);
    board->addChild(calendar, 1, kCalendarTag);

    // A damaged counter shows day 1 (the file keeps it until the next change).
    int day = ex_cInfo[kInfoAttendDay];
    if (attendanceShownDay(day) != day) {
        day = 1;
        ex_cInfo[kInfoAttendDay] = 1;
    }
    std::vector<engine::Sprite*> stamps;
    // Each stamp's tag is its day, which is how the later handlers find it. Day 3 gives c1 to c3
    // at kStampAt[0] to [2]; kStampAt has nine entries, so day must not pass 9 here.
    for (int i = 1; i <= day; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "popup/popup2/c%d.webp", i);
        engine::Sprite* stamp = engine::Sprite::create(name);
        stamp->setPosition(kStampAt[i - 1]);
        board->addChild(stamp, 2, i);
        stamps.push_back(stamp);
    }
    // 0 means no reward, 1 rubies, 2 a picture; cb_Attendance_done changes the board only for 1
    // and 2.
    attendReward = 0;
    attendRewardOffset = -1;

    if (day >= 1 && day <= 8) {
        stamps.back()->runAction(blinkForever());
    } else if (day == 9) {
        // The restarted counter is written before the reward is granted, so an interruption
        // between the two cannot leave a ninth day on file to be paid again. The local day stays 9
        // for the drawing below.
        ex_cInfo[kInfoAttendDay] = 0;
        infoWrite();
        std::srand(static_cast<unsigned>(engine::Clock::instance().wallSeconds()));
        const int record = attendanceRewardRecord(ex_cStarInfo, [] { return std::rand(); });
        // A negative record means there is no picture to give, and rubies take its place.
        if (record < 0) {
            attendReward = 1;
            ex_nRuby += kAttendRubies;
            rubyhintWrite();
        } else {
            attendReward = 2;
            // Records are 4 bytes long and zeroing one unlocks its picture. Record 5 gives offset
            // 20, clears bytes 20 to 23, and later shows picture/46.webp (20 / 4 + 41).
            attendRewardOffset = static_cast<int16_t>(record * 4);
            std::memset(ex_cStarInfo + attendRewardOffset, 0, 4);
            starinfoWrite();
        }
        engine::Sprite* ninth = stamps.back();
        ninth->setOpacity(0);
        ninth->runAction(engine::Sequence::create(
            {engine::FadeIn::create(0.4f), engine::CallFunc::create([this] { cb_Attendance_done(); })}));

        // The reward display, hidden until the stamp is in.
        engine::Sprite* ruby = engine::Sprite::create("popup/ruby_0.webp");
        ruby->setScale(2.0f);
        ruby->setPosition(mx - 55, my - 220);
        ruby->setVisible(false);
        board->addChild(ruby, 3, kRewardRubyTag);
        const int cells[3] = {kTimesCell, 1, 0};
        const float xs[3] = {mx + 5, mx + 34, mx + 68};
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* glyph = buyGlyph(cells[i]);
            glyph->setPosition(xs[i], my - 220);
            glyph->setVisible(false);
            // Tags 21 to 23 follow the ruby's 20, so one loop can reveal the whole row; the
            // picture's 24 stays outside it.
            board->addChild(glyph, 3, kRewardRubyTag + 1 + i);
        }
        if (attendReward == 2) {
            char name[64];
            std::snprintf(name, sizeof name, "picture/%d.webp", attendRewardOffset / 4 + 41);
            engine::Sprite* picture = engine::Sprite::create(name);
            picture->setScale(0.55f);
            picture->setPosition(mx, my - 70);
            picture->setVisible(false);
            board->addChild(picture, 3, kRewardPictureTag);
        }
    } else {
        // With day 0 the loop adds no stamp, so there is no last one to blink and the calendar
        // itself does.
        calendar->runAction(blinkForever());
    }

    engine::MenuItem* ok = titleImageButton("common/ok.webp", kOkButton,
                                            [this](engine::MenuItem* item) { cb_TitleAttendPopupBtn_touched(item); });
    ok->setPosition(mx, 58);
    board->addChild(titleMenu({ok}), 3);
    dimLayer->setVisible(true);
    mainMenu->setEnabled(false);
    padMenu->setEnabled(false);
    touchListener->setEnabled(false);
}

void TitleLayer::cb_Attendance_done() {
    playEffect("snd/button.ogg");
    keyListener->setEnabled(true);
    if (attendReward != 1 && attendReward != 2) return;
    engine::Sprite* board = sharedPopup.get();
    const engine::Size size = board->contentSize();
    board->removeChildByTag(kCalendarTag);
    engine::Sprite* full = engine::Sprite::create("popup/popup2/everyday_1.webp");
    full->setPosition(size.width / 2, size.height / 2 - 70);
    board->addChild(full, 1);
    // The stamps are only hidden: this call runs from the ninth stamp's own action.
    for (int day = 1; day <= 9; ++day)
        if (engine::Node* stamp = board->getChildByTag(day)) stamp->setVisible(false);
    if (attendReward == 1) {
        for (int tag = kRewardRubyTag; tag <= kRewardRubyTag + 3; ++tag)
            if (engine::Node* node = board->getChildByTag(tag)) node->setVisible(true);
        // ex_nRuby was already raised in load_attendance; the title's count catches up only now,
        // together with the reward display.
        viewRubyView(rubyDigits);
    } else if (engine::Node* picture = board->getChildByTag(kRewardPictureTag)) {
        picture->setVisible(true);
    }
}

void TitleLayer::cb_TitleAttendPopupBtn_touched(engine::Ref* sender) {
    if (static_cast<engine::Node*>(sender)->tag() != kOkButton) return;
    playEffect("snd/button.ogg");
    dimLayer->setVisible(false);
    mainMenu->setEnabled(true);
    padMenu->setEnabled(true);
    keyListener->setEnabled(true);
    sharedPopup->setVisible(false);
    // Day 4 finds the stamp tagged 4. After the ninth day the counter is 0, which is the
    // calendar's tag, and the lookup gives null once the full calendar has replaced it.
    if (ex_cInfo[kInfoAttendDay] < 9)
        if (engine::Node* blinking = sharedPopup->getChildByTag(ex_cInfo[kInfoAttendDay])) blinking->stopAllActions();
    // The board is emptied before the challenge contents go in, so the two never stack, and it
    // stays hidden throughout. The sender is among the removed children and must not be used after
    // this.
    sharedPopup->removeAllChildren();
    load_challengePopup();
    // Closed during the ninth day's fade-in, the calendar never showed its rubies.
    viewRubyView(rubyDigits);
}

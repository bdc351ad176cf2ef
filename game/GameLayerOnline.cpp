// The online race in the puzzle scene: its layout (the two progress gauges with their flags, the
// result popup with win or lose, the leave and error popup, the rematch wait), the gauges, the
// match part of the per-frame update (clock, idle timeout, new-record blink, the host's
// messages), errors, the online result and the rematch.

#include "game/GameLayer.h"

#include "app/GameGlobals.h"
#include "app/GameLabels.h"
#include "app/ImageLabels.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "bridge/MessageQueue.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/storage/Files.h"
#include "engine/ui/Menu.h"
#include "engine/ui/NineSliceSprite.h"
#include "game/OnlineGauge.h"
#include "game/PieceCutAhead.h"
#include "game/PuzzlePrefetch.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

const engine::Color4B kInk{45, 38, 56, 255};
// Seconds the scene waits without a running match (result, rematch wait, error) before it
// returns to the title.
constexpr float kIdleSeconds = 10;
// The rematch bar fills in the same ten seconds.
constexpr float kRematchSeconds = 10;
// Frames of the new-record blink: shown up to 59, hidden from 60, round again after 119.
constexpr int kBlinkShownTicks = 59;
constexpr int kBlinkRoundTicks = 119;
// The alarm plays when the opponent has this many pieces in place.
constexpr int kAlarmCount = 20;
// A count of 100 says the opponent gave up.
constexpr int kGaveUpCount = 100;
// Children of the online result popup.
constexpr int kWinTag = 4;
constexpr int kLoseTag = 5;
constexpr int kRubyTag = 6;
constexpr int kRubyLabelTag = 7;
constexpr int kPictureCopyTag = 8;
// The gauge panel stands under the top bar; the player's gauge is its upper groove.
constexpr float kPanelBelowTop = 185;
constexpr float kGrooveOffset = 50;
// Host message codes of the match.
constexpr unsigned char kConnectionFailed = 100;
constexpr unsigned char kServiceError = 101;
constexpr unsigned char kOpponentCount = 109;
constexpr unsigned char kOpponentLeft = 111;
constexpr unsigned char kRematchStarts = 115;

engine::MenuItem* imageItem(const std::string& frameOrFile, bool frame, int tag, engine::MenuItem::Callback cb) {
    engine::MenuItem* item =
        frame ? engine::MenuItem::createWithFrame(frameOrFile, engine::MenuItem::kPressedGrey, std::move(cb))
              : engine::MenuItem::createWithImage(frameOrFile, engine::MenuItem::kPressedGrey, std::move(cb));
    item->setTag(tag);
    return item;
}

// One face of a result button: a plate stretched to 180 x 76 with white text on it.
engine::Node* plateFace(const std::string& text, bool highlighted, engine::Color3B tint) {
    engine::NineSliceSprite* face = engine::NineSliceSprite::create(
        highlighted ? "common/topbar_2.webp" : "common/topbar_0.webp", engine::Rect(0, 0, 0, 0));
    face->setContentSize({180, 76});
    face->setColor(tint);
    engine::Label* label = createCaptionLabel(text, 30, 180 - 28);
    label->setPosition(90, 41);
    face->addChild(label);
    return face;
}

engine::MenuItem* plateButton(const std::string& text, int tag, bool highlighted, engine::MenuItem::Callback cb) {
    engine::MenuItem* item =
        engine::MenuItem::create(plateFace(text, highlighted, {255, 255, 255}),
                                 plateFace(text, highlighted, engine::MenuItem::kPressedGrey), nullptr, std::move(cb));
    item->setTag(tag);
    return item;
}

}  // namespace

void GameLayer::build_online_layout() {
    doBannerAdOff();
    const float top = visibleOrigin.y + visibleSize.height;
    const float centreX = visibleOrigin.x + visibleSize.width / 2;
    const engine::Vec2 centre(centreX, visibleOrigin.y + visibleSize.height / 2);

    engine::Sprite* bar = engine::Sprite::create("ingame/multitopbar.webp");
    bar->setPosition(centreX, top - bar->contentSize().height / 2);
    addChild(bar, 1);
    const float panelY = top - kPanelBelowTop;
    engine::Sprite* panel = engine::Sprite::create("ingame/multiui.webp");
    panel->setPosition(centreX, panelY);
    addChild(panel, 2);

    char guide[64];
    std::snprintf(guide, sizeof guide, "%s%d_1.webp", g_szPicType[ex_cPicCount], ex_cPicType + 1);
    // The guide's pixels are decoded on a worker and shown from the next frame on.
    engine::Sprite* outline = engine::Sprite::createDeferred(guide);
    outline->setPosition(centre);
    addChild(outline, 2);

    const char* const marks[5] = {"ingame/multi0.webp", "ingame/multi5.webp", "ingame/multi10.webp",
                                  "ingame/multi15.webp", "ingame/multi20.webp"};
    const float markX[5] = {46, 165, 288, 412, 534};
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* mark = engine::Sprite::create(marks[i]);
        mark->setPosition(visibleOrigin.x + markX[i], panelY);
        addChild(mark, 3);
    }

    // Side 0 is the player, side 1 the opponent.
    const char* const bars[2] = {"ingame/multime_0.webp", "ingame/multiplayer_0.webp"};
    const char* const ends[2] = {"ingame/multime_1.webp", "ingame/multiplayer_1.webp"};
    const char* const heads[2] = {"ingame/multime_2.webp", "ingame/multiplayer_2.webp"};
    const char* countries[2] = {ex_szPlayer1Flag, ex_szPlayer2Flag};
    for (int side = 0; side < 2; ++side) {
        const float y = panelY + (side == 0 ? kGrooveOffset : -kGrooveOffset);
        gaugeBars[side] = engine::Sprite::create(bars[side]);
        gaugeEnds[side] = engine::Sprite::create(ends[side]);
        gaugeHeads[side] = engine::Sprite::create(heads[side]);
        playerFlags[side] = engine::Sprite::create(raceFlagFile(countries[side]));
        playerFlags[side]->setScale(0.8f);
        for (SpritePtr* s : {&gaugeBars[side], &gaugeEnds[side], &gaugeHeads[side], &playerFlags[side]}) {
            (*s)->setPositionY(y);
            addChild(s->get(), 3);
        }
    }

    build_online_result_popup();
    build_online_leave_popup();

    matchLabel = engine::Label::createWithSystemFont(langText(12), "Arial", 32, {visibleSize.width - 80, 0},
                                                     engine::TextAlign::Center);
    matchLabel->setTextColor({255, 255, 255, 255});
    matchLabel->setPosition(centre.x, centre.y + 60);
    matchLabel->setVisible(false);
    addChild(matchLabel.get(), kPopupZ);
    matchProgress = engine::ProgressBar::create(engine::Sprite::create("common/loading_1.webp"));
    matchProgress->setPosition(centre.x, centre.y - 10);
    matchProgress->setVisible(false);
    addChild(matchProgress.get(), kPopupZ + 1);

    netgame_init();
    matchRunning = true;
    netgame_gage(0, 0);
    netgame_gage(1, 0);
}

void GameLayer::build_online_result_popup() {
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    resultPopup = engine::Sprite::createWithSpriteFrameName("popupbg_2.webp");
    resultPopup->setPosition(centre);
    resultPopup->setVisible(false);
    addChild(resultPopup.get(), kPopupZ);
    const engine::Size size = resultPopup->contentSize();
    const float mid = size.width / 2;

    engine::Sprite* glow = engine::Sprite::create("popup/picturebg.webp");
    glow->setPosition(mid, size.height / 2 + 80);
    resultPopup->addChild(glow, 0);
    for (int tag : {kWinTag, kLoseTag}) {
        engine::Sprite* mark =
            engine::Sprite::create(tag == kWinTag ? "popup/popup2/win.webp" : "popup/popup2/lose.webp");
        mark->setPosition(mid, size.height - 72);
        resultPopup->addChild(mark, 3, tag);
    }
    engine::Sprite* plate = engine::Sprite::create("ingame/timebg.webp");
    plate->setPosition(mid + 70, 200);
    resultPopup->addChild(plate, 1);
    add_result_time_row(200, resultTimeDigits);
    newRecordMark = engine::Sprite::create("popup/popup2/new.webp");
    newRecordMark->setScale(0.7f);
    newRecordMark->setPosition(mid - 120, 200);
    newRecordMark->setVisible(false);
    resultPopup->addChild(newRecordMark.get(), 3);
    engine::Sprite* ruby = engine::Sprite::create("popup/ruby_0.webp");
    ruby->setPosition(mid - 20, 262);
    resultPopup->addChild(ruby, 2, kRubyTag);
    engine::Label* plus = engine::Label::createWithTTF("+1", "fonts/arial.ttf", 26);
    plus->setTextColor(kInk);
    plus->setPosition(mid + 20, 262);
    resultPopup->addChild(plus, 2, kRubyLabelTag);

    auto touched = [this](engine::MenuItem* item) { cb_GmaePopup1Btn_touched(item); };
    engine::MenuItem* menu = plateButton(gameLabel(GameLabel::Menu), kMenuButton, false, touched);
    menu->setPosition(mid - 110, 70);
    engine::MenuItem* retry = plateButton(gameLabel(GameLabel::Retry), kRetryButton, true, touched);
    retry->setPosition(mid + 110, 70);
    engine::Menu* buttons = engine::Menu::create({menu, retry});
    buttons->setPosition(0, 0);
    resultPopup->addChild(buttons, 4);
}

void GameLayer::build_online_leave_popup() {
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    hintBuyPopup = engine::Sprite::createWithSpriteFrameName("popupbg_4.webp");
    hintBuyPopup->setPosition(centre);
    hintBuyPopup->setVisible(false);
    addChild(hintBuyPopup.get(), kPopupZ);
    const engine::Size size = hintBuyPopup->contentSize();

    engine::Label* label =
        engine::Label::createWithSystemFont("", "Arial", 28, {size.width - 80, 0}, engine::TextAlign::Center);
    label->setTextColor(kInk);
    label->setPosition(size.width / 2, size.height / 2 + 50);
    hintBuyPopup->addChild(label, 1, kMessageLabelTag);

    auto touched = [this](engine::MenuItem* item) { cb_GamePopup2Btn_touched(item); };
    matchItems[kYesButton] = imageItem("yes.webp", true, kYesButton, touched);
    addImageLabel(matchItems[kYesButton].get(), GameLabel::Yes, roomBesideBadge(matchItems[kYesButton]->contentSize()));
    matchItems[kYesButton]->setPosition(size.width / 2 + 150, 70);
    matchItems[kNoButton] = imageItem("no.webp", true, kNoButton, touched);
    addImageLabel(matchItems[kNoButton].get(), GameLabel::No, roomBesideBadge(matchItems[kNoButton]->contentSize()));
    matchItems[kNoButton]->setPosition(size.width / 2 - 150, 70);
    matchItems[kOkButton] = imageItem("common/ok.webp", false, kOkButton, touched);
    matchItems[kOkButton]->setPosition(size.width / 2, 70);
    engine::Menu* buttons =
        engine::Menu::create({matchItems[kYesButton].get(), matchItems[kNoButton].get(), matchItems[kOkButton].get()});
    buttons->setPosition(0, 0);
    hintBuyPopup->addChild(buttons, 2);
}

void GameLayer::netgame_init() {
    blinkTicks = 0;
    newRecord = 0;
    playerWon = 0;
    idleTime = 0;
    gameTime = 0;
    if (matchLabel) matchLabel->setVisible(false);
    if (matchProgress) {
        matchProgress->stopAllActions();
        matchProgress->setVisible(false);
    }
}

void GameLayer::netgame_gage(char which, char count) {
    if (which < 0 || which > 1) return;
    const int side = which;
    if (!gaugeBars[side]) return;
    const float centreX = visibleOrigin.x + visibleSize.width / 2;
    const GaugePlacement g = gaugePlacement(centreX, count);
    gaugeBars[side]->setVisible(g.barShown);
    if (g.barShown) {
        gaugeBars[side]->setTextureRect(engine::Rect(0, 0, g.barWidth, kGaugeTrackHeight));
        gaugeBars[side]->setPositionX(g.barX);
    }
    gaugeEnds[side]->setPositionX(g.headX);
    gaugeHeads[side]->setPositionX(g.headX);
    playerFlags[side]->setPosition(g.flagX, gaugeHeads[side]->positionY());
}

void GameLayer::netgame_exception(const char* text) {
    playEffect("snd/popup.ogg");
    matchRunning = false;
    leaving = true;  // no more fireworks
    idleTime = 0;
    if (touchListener) touchListener->setEnabled(false);
    ex_cPopup = kMatchErrorPopup;
    if (matchLabel) matchLabel->setVisible(false);
    if (matchProgress) matchProgress->setVisible(false);
    if (resultPopup && resultPopup->isVisible()) resultPopup->setVisible(false);
    if (!hintBuyPopup) return;
    matchItems[kYesButton]->setVisible(false);
    matchItems[kNoButton]->setVisible(false);
    matchItems[kOkButton]->setVisible(true);
    if (auto* label = dynamic_cast<engine::Label*>(hintBuyPopup->getChildByTag(kMessageLabelTag)))
        label->setString(text);
    hintBuyPopup->setVisible(true);
    if (dimmer) dimmer->setVisible(true);
}

void GameLayer::netgame_leave_confirm() {
    matchItems[kYesButton]->setVisible(true);
    matchItems[kNoButton]->setVisible(true);
    matchItems[kOkButton]->setVisible(false);
    if (auto* label = dynamic_cast<engine::Label*>(hintBuyPopup->getChildByTag(kMessageLabelTag)))
        label->setString(langText(1));
}

void GameLayer::netgame_update(float dt) {
    // 2. and 3. The player's clock, or the idle time that returns to the title.
    if (matchRunning) {
        gameTime += dt;
    } else if (!rematchLoading) {
        idleTime += dt;
        if (idleTime > kIdleSeconds) {
            pre_replaceScene();
            return;
        }
        if (resultPopup && resultPopup->isVisible() && newRecord && newRecordMark) {
            blinkTicks = static_cast<signed char>(blinkTicks + 1 > kBlinkRoundTicks ? 0 : blinkTicks + 1);
            newRecordMark->setVisible(blinkTicks <= kBlinkShownTicks);
        }
    }

    // 4. One host message a frame; none while the agreed rematch is being made ready, so that
    // what the opponent sends in the new match comes after it has begun.
    if (rematchLoading || getMessageCount() < 1) return;
    getMessage();
    const auto code = static_cast<unsigned char>(ex_cMultiPlayMsg.cCode);
    const auto value = static_cast<unsigned char>(ex_cMultiPlayMsg.cParam);
    switch (code) {
        case kConnectionFailed:
        case kServiceError:
            netgame_exception(langText(14));
            break;
        case kOpponentCount:
            if (value <= kMatchPieces) {
                netgame_gage(1, static_cast<char>(value));
                if (value == kAlarmCount) playEffect("snd/net_alarm.ogg");
                // The opponent finished first; a player who already won (the picture is fading
                // in or the result shows), left or hit an error keeps that outcome.
                if (value == kMatchPieces && playerWon == 0 && !resultPopup->isVisible() &&
                    ex_cPopup != kMatchErrorPopup && ex_cPopup != kResultPopup) {
                    playerWon = 0;
                    matchRunning = false;
                    idleTime = 0;
                    popup_visible(resultPopup.get(), kResultPopup);
                }
            } else if (value == kGaveUpCount) {
                // The opponent gave up: a ruby now; their leaving follows as its own message.
                ex_nRuby += 1;
                rubyhintWrite();
                doMultiPlayResult();
            }
            break;
        case kOpponentLeft:
            netgame_exception(langText(13));
            break;
        case kRematchStarts:
            netgame_rematch_prepare();
            break;
        default:
            break;
    }
}

void GameLayer::netgame_result_show() {
    blinkTicks = 0;
    idleTime = 0;
    // Only a won match has a time of its own: a lost one ended on the opponent's clock.
    if (playerWon != 0 && static_cast<int>(gameTime) < ex_nNetworkBestTime) {
        ex_nNetworkBestTime = static_cast<int32_t>(gameTime);
        cleartimeWrite();
        newRecord = 1;
    }
    if (newRecordMark) newRecordMark->setVisible(newRecord != 0);
    if (engine::Node* old = resultPopup->getChildByTag(kPictureCopyTag)) resultPopup->removeChild(old);
    if (fullPicture) {
        engine::Sprite* copy = engine::Sprite::createWithTexture(fullPicture->texture());
        copy->setScale(0.5f);
        copy->setPosition(resultPopup->contentSize().width * 0.5f, resultPopup->contentSize().height * 0.5f + 80);
        resultPopup->addChild(copy, 1, kPictureCopyTag);
    }
    const bool won = playerWon != 0;
    playEffect(won ? "snd/net_win.ogg" : "snd/net_lose.ogg");
    for (int tag : {kWinTag, kRubyTag, kRubyLabelTag})
        if (engine::Node* n = resultPopup->getChildByTag(tag)) n->setVisible(won);
    if (engine::Node* n = resultPopup->getChildByTag(kLoseTag)) n->setVisible(!won);
}

void GameLayer::netgame_rematch() {
    leaving = true;
    doMultiPlayStart();
    ex_cPopup = 0;
    if (engine::Node* copy = resultPopup->getChildByTag(kPictureCopyTag)) resultPopup->removeChild(copy);
    resultPopup->setVisible(false);
    netgame_clear_board();
    if (matchLabel) matchLabel->setVisible(true);
    if (matchProgress) {
        matchProgress->setVisible(true);
        matchProgress->stopAllActions();
        matchProgress->runAction(engine::ProgressFromTo::create(kRematchSeconds, 0, 100));
    }
}

void GameLayer::netgame_rematch_prepare() {
    // Decoding the new picture and cutting it here would take a frame or two of their own; the
    // wait for the workers is a few frames at most. The rematch keeps this device's shape set, so
    // the picture is cut along that one mask.
    rematchLoading = true;
    cutPuzzleAhead(ex_nSelectIdx, ex_cPicCount, ex_cPicType, [self = engine::RefPtr<GameLayer>(this)] {
        if (!self->rematchLoading) return;
        self->rematchLoading = false;
        if (self->isRunning()) self->netgame_rematch_start();
    });
}

void GameLayer::netgame_rematch_start() {
    netgame_clear_board();
    netgame_init();
    matchRunning = true;
    netgame_gage(0, 0);
    netgame_gage(1, 0);
    ex_cPopup = 0;
    if (resultPopup) resultPopup->setVisible(false);
    if (hintBuyPopup) hintBuyPopup->setVisible(false);
    if (dimmer) dimmer->setVisible(false);
    if (touchListener) touchListener->setEnabled(true);
    // Nothing to let go of before the cut: the rematch decoded only its own set's mask, and the
    // scene's images are held by the scene since it was built.
    make_piece();
}

void GameLayer::netgame_clear_board() {
    selectedPiece.reset();
    draggingPiece = false;
    for (std::vector<SpritePtr>* list : {&trayPieces, &boardPieces, &pieces}) {
        for (SpritePtr& piece : *list)
            if (piece->parent() == this) removeChild(piece.get());
        list->clear();
    }
    // The whole picture shares its tag with a piece (piece 0 in tray slot 3), so it goes by
    // node, never by tag.
    if (fullPicture) {
        if (fullPicture->parent() == this) removeChild(fullPicture.get());
        fullPicture.reset();
    }
    dealOrder.clear();
    dealing = false;
    autoScrolling = false;
    traySliding = false;
}

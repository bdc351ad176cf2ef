#include "game/GameLayer.h"

#include "app/GameGlobals.h"
#include "app/LayerScene.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "engine/actions/Animate.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/DealRules.h"
#include "game/DigitCells.h"
#include "game/PuzzlePrefetch.h"

#include <array>
#include <cstdio>

namespace {

constexpr int kHintFrames = 6;
constexpr float kHintFrameSeconds = 0.07f;
constexpr float kHintFrameSize = 187;
constexpr float kPlayReportSeconds = 240;
constexpr float kDealWaitSeconds = 0.5f;

// Scale of the hint effect by pieces a side, so that it covers about one cell.
float hintEffectScale(int side) {
    switch (side) {
        case 3:
            return 2.0f;
        case 5:
            return 1.2f;
        case 10:
            return 0.8f;
        default:
            return 0.6f;
    }
}

// A button face with an icon centred on it; `tint` colours the icon (pressed looks).
engine::Sprite* faceWithIcon(const std::string& face, const std::string& icon, engine::Color3B tint) {
    engine::Sprite* plate = engine::Sprite::create(face);
    engine::Sprite* mark = engine::Sprite::create(icon);
    mark->setColor(tint);
    mark->setPosition(plate->contentSize().width / 2, plate->contentSize().height / 2);
    plate->addChild(mark);
    return plate;
}

}  // namespace

engine::Scene* GameLayer::scene() {
    return createLayerScene<GameLayer>();
}

GameLayer::GameLayer() = default;

GameLayer::~GameLayer() = default;

bool GameLayer::init() {
    // 1. A return from the background that happened before this scene does not pause it.
    ex_bCall = 0;
    if (!Layer::init()) return false;

    // 2. Geometry and starting state.
    auto& sm = engine::SceneManager::instance();
    visibleSize = sm.visibleSize();
    visibleOrigin = sm.visibleOrigin();
    dealing = false;
    dealIndex = 0;
    topZOrder = kPieceZ;
    topBoundary = 100;
    bottomBoundary = 0;
    leftBoundary = 0;
    rightBoundary = 700;
    trayRect = engine::Rect(visibleOrigin.x + 10, 25, 700, 175);
    scrollX = 0;
    hintBlocked = false;
    returnToTitle = true;
    ex_cRetry = 0;
    ex_cPopup = 0;
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    // A saved single game of this picture decides the shape set before anything is cut.
    resume_check();
    // The shape set is known now: the other two sets' masks and guides, decoded ahead in case,
    // go before this scene's images and pieces are made beside the last scene's.
    holdPuzzleSceneImages(ex_cPicCount, ex_cPicType);

    // 3. Backgrounds.
    engine::Sprite* background = engine::Sprite::create("bg/ingamebg.webp");
    background->setPosition(centre);
    addChild(background, 0);
    engine::Sprite* board = engine::Sprite::create("bg/imagebg.webp");
    board->setPosition(centre);
    addChild(board, 1);
    build_board_ground(board);

    // 4. Where the result digits start in their strip (the result popup shows them).
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName("resultnum.webp"))
        resultDigitX = frame->rect().origin.x;

    // 5. Pieces dropped a frame during the deal.
    const int side = g_cPicRowCol[ex_cPicCount];
    dealPerFrame = dealPerFrameFor(side);

    if (ex_cPlayType == 2) {
        build_online_layout();  // 6
    } else {
        build_status_row();   // 7
        build_buttons();      // 8
        build_digits();       // 9 and 10
        if (ex_cSpin == 1) {  // 11
            spinHandle = engine::Sprite::create("ingame/spin.webp");
            spinHandle->setVisible(false);
            addChild(spinHandle.get(), kEffectZ);
        }
        build_hint_effect();  // 12
        build_popups();       // 13
    }

    // 14. The pieces, at home first.
    make_piece();

    // 15. The dimmer behind every popup.
    dimmer = engine::Sprite::createWithSpriteFrameName("pop_back.webp");
    dimmer->setScale(22.5f);
    dimmer->setOpacity(204);
    dimmer->setPosition(centre);
    dimmer->setVisible(false);
    addChild(dimmer.get(), kEffectZ);

    // 16. Back key and touches.
    build_listeners();

    // 17. Clock, update, analytics and music.
    gameTime = 0;
    playReportTimer = 0;
    scheduleUpdate();
    doGooanalytics("GAMEPLAY");
    playBackgroundMusic("snd/ingame_bgm.ogg");
    // The offer to continue a saved game holds the deal until it is answered.
    resume_offer();
    return true;
}

std::string GameLayer::picture_file() const {
    char name[512];
    if (ex_nSelectIdx <= 200)
        std::snprintf(name, sizeof name, "picture/%d.webp", ex_nSelectIdx);
    else
        std::snprintf(name, sizeof name, "%s%s%d.png", getWritePath(), "pic_", ex_nSelectIdx - 200);
    return name;
}

float GameLayer::tray_line_y() const {
    return visibleOrigin.y + 150;
}

GameLayer::SpritePtr GameLayer::digit_sprite(const std::string& frame, float x0, int cell, float cellW, float cellH) {
    SpritePtr digit = engine::Sprite::createWithSpriteFrameName(frame);
    const float y = digit->spriteFrame() ? digit->spriteFrame()->rect().origin.y : 0;
    digit->setTextureRect(engine::Rect(x0 + cell * cellW, y, cellW, cellH));
    return digit;
}

void GameLayer::build_status_row() {
    const float top = visibleOrigin.y + visibleSize.height;
    const float rowY = top - 180;
    const float centreX = visibleOrigin.x + visibleSize.width / 2;

    engine::Sprite* bar = engine::Sprite::create("ingame/topbar.webp");
    bar->setPosition(centreX, rowY);
    addChild(bar, 1);

    if (ex_cGrid == 0) {
        char guide[64];
        std::snprintf(guide, sizeof guide, "%s%d_1.webp", g_szPicType[ex_cPicCount], ex_cPicType + 1);
        // The guide's pixels are decoded on a worker and shown from the next frame on.
        engine::Sprite* outline = engine::Sprite::createDeferred(guide);
        outline->setPosition(centreX, visibleOrigin.y + visibleSize.height / 2);
        addChild(outline, 2);
    }

    char icon[64];
    std::snprintf(icon, sizeof icon, "ingame/piece%d.webp", g_cPicRowCol[ex_cPicCount] * g_cPicRowCol[ex_cPicCount]);
    engine::Sprite* count = engine::Sprite::create(icon);
    count->setPosition(visibleOrigin.x + 55, rowY);
    addChild(count, 2);

    engine::Sprite* clock = engine::Sprite::create("ingame/timebg.webp");
    clock->setPosition(visibleOrigin.x + 220, rowY);
    addChild(clock, 2);
}

void GameLayer::build_buttons() {
    const float rowY = visibleOrigin.y + visibleSize.height - 180;
    const float centreX = visibleOrigin.x + visibleSize.width / 2;
    const engine::Color3B plain{255, 255, 255};
    auto touched = [this](engine::MenuItem* item) { cb_GameMainBtn_touched(item); };

    engine::MenuItem* preview =
        engine::MenuItem::create(faceWithIcon("common/topbar_2.webp", "ingame/viewon.webp", plain),
                                 faceWithIcon("common/topbar_2.webp", "ingame/viewoff.webp", plain), nullptr, touched);
    preview->setTag(kPreviewButton);
    preview->setPosition(centreX + 88, rowY);

    engine::MenuItem* hint = engine::MenuItem::create(
        faceWithIcon("common/topbar_2.webp", "ingame/hintitem.webp", plain),
        faceWithIcon("common/topbar_2.webp", "ingame/hintitem.webp", engine::MenuItem::kPressedGrey), nullptr, touched);
    hint->setTag(kHintButton);
    hint->setPosition(centreX + 174, rowY);

    engine::MenuItem* pause =
        engine::MenuItem::create(faceWithIcon("common/topbar_0.webp", "ingame/pauseoff.webp", plain),
                                 faceWithIcon("common/topbar_0.webp", "ingame/pauseon.webp", plain), nullptr, touched);
    pause->setTag(kPauseButton);
    pause->setPosition(visibleOrigin.x + visibleSize.width - 71.5f, rowY);

    mainMenu = engine::Menu::create({hint, pause});
    mainMenu->setPosition(0, 0);
    addChild(mainMenu.get(), 2);
    previewMenu = engine::Menu::create({preview});
    previewMenu->setPosition(0, 0);
    addChild(previewMenu.get(), 2);
}

void GameLayer::build_digits() {
    const float top = visibleOrigin.y + visibleSize.height;
    const float centreX = visibleOrigin.x + visibleSize.width / 2;

    // 9. Hint count: the sign cell and two digits.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName("hintnum.webp"))
        hintDigitX = frame->rect().origin.x;
    // The count sits on a badge of its own so that it reads over the bulb.
    engine::Sprite* badge = engine::Sprite::create("ingame/hintbadge.webp");
    badge->setPosition(centreX + 199, top - 195);
    addChild(badge, 2);
    SpritePtr sign = digit_sprite("hintnum.webp", hintDigitX, 10, 11, 15);
    sign->setPosition(centreX + 188, top - 195);
    addChild(sign.get(), 2);
    hintDigits.clear();
    for (float x : {199.0f, 210.0f}) {
        SpritePtr d = digit_sprite("hintnum.webp", hintDigitX, 0, 11, 15);
        d->setPosition(centreX + x, top - 195);
        addChild(d.get(), 2);
        hintDigits.push_back(d);
    }
    view_hintNumber();

    // 10. Play time mm:ss with its separator.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName("timenum.webp"))
        timeDigitX = frame->rect().origin.x;
    SpritePtr colon = digit_sprite("timenum.webp", timeDigitX, 10, 16, 21);
    colon->setPosition(visibleOrigin.x + 230, top - 181);
    addChild(colon.get(), 3);
    timeDigits.clear();
    for (float x : {198.0f, 214.0f, 246.0f, 262.0f}) {
        SpritePtr d = digit_sprite("timenum.webp", timeDigitX, 0, 16, 21);
        d->setPosition(visibleOrigin.x + x, top - 181);
        addChild(d.get(), 3);
        timeDigits.push_back(d);
    }
}

void GameLayer::build_hint_effect() {
    hintEffect = engine::Sprite::create();
    hintEffect->setVisible(false);
    hintEffect->setScale(hintEffectScale(g_cPicRowCol[ex_cPicCount]));
    addChild(hintEffect.get(), kEffectZ);

    std::vector<engine::RefPtr<engine::Ref>> frames;
    for (int i = 0; i < kHintFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "ingame/hint%d.webp", i);
        engine::Texture* texture = engine::TextureCache::instance().addImage(name);
        if (!texture) continue;
        if (engine::SpriteFrame* frame =
                engine::SpriteFrame::create(texture, engine::Rect(0, 0, kHintFrameSize, kHintFrameSize)))
            frames.emplace_back(frame);
    }
    if (!frames.empty()) hintAnimation = engine::Animation::create(std::move(frames), kHintFrameSeconds, 1);
}

void GameLayer::build_listeners() {
    auto& dispatcher = engine::EventDispatcher::instance();
    keyListener = engine::KeyListener::create();
    keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    dispatcher.addListenerWithSceneGraphPriority(keyListener.get(), this);

    touchListener = engine::TouchListener::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    dispatcher.addListenerWithSceneGraphPriority(touchListener.get(), this);
}

void GameLayer::update(float dt) {
    // 1. Waiting for the deal, then dropping pieces; the frame of the last drop ends there.
    if (!started) {
        startDelay += dt;
        if (startDelay > kDealWaitSeconds) deal_start();
    } else if (dealing) {
        if (deal_drop()) return;
    }

    // 2. Back from the background: pause, unless a popup, a hint or a snap holds the menus.
    if (ex_bCall) {
        ex_bCall = 0;
        // An online match cannot pause: the player's clock stops and the idle timeout begins.
        if (ex_cPlayType == 2)
            matchRunning = false;
        else if (mainMenu && mainMenu->isEnabled())
            popup_visible(pausePopup.get(), kPausePopup);
        return;
    }

    // 3. The tray's inertia or bounce-back.
    if (autoScrolling) processAutoScrolling(dt);

    if (ex_cPlayType != 2) {
        // 4. The play-time clock runs from the scene's start, through the deal.
        gameTime += dt;
        view_gametime();
        playReportTimer += dt;
        if (playReportTimer > kPlayReportSeconds) {
            playReportTimer = 0;
            doGooanalytics("GAMEPLAY");
        }
        if (ex_cPlayType == 0) resume_tick(dt);
    }
    // 5. The online match: its clock, idle timeout and host messages.
    if (ex_cPlayType == 2) netgame_update(dt);
}

void GameLayer::view_gametime() {
    if (timeDigits.size() < 4) return;
    const std::array<int, 4> digits = clockDigits(gameTime);
    const float y = timeDigits[0]->textureRect().origin.y;
    for (size_t i = 0; i < 4; ++i) timeDigits[i]->setTextureRect(engine::Rect(digits[i] * 16 + timeDigitX, y, 16, 21));
}

void GameLayer::view_hintNumber() {
    if (hintDigits.size() < 2) return;
    const std::array<int, 2> digits = hintCountDigits(ex_nHint);
    const float y = hintDigits[0]->textureRect().origin.y;
    for (size_t i = 0; i < 2; ++i) hintDigits[i]->setTextureRect(engine::Rect(digits[i] * 11 + hintDigitX, y, 11, 15));
}

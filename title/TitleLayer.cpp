/*
 * Builds the title screen and answers its main menu. init lays out the scene with its popups and
 * starts a repeating timer; after that, the main menu's taps arrive in one handler that branches
 * on the button's tag. Popups share one state, made of ex_cPopup, the dimmer and the two menus'
 * enabled flags, which popup_visible and popup_invisible change together. Leaving for another
 * scene goes through pre_replaceScene first, which stops the timer and drops the event listeners
 * before the next scene is built.
 */
#include "title/TitleLayer.h"

#include "app/GameGlobals.h"
#include "app/LayerScene.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "consent/GdprManager.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/RubyDigits.h"
#include "more/MoreLayer.h"
#include "more/MoreManager.h"
#include "select/SelectLayer.h"
#include "title/TitleButtons.h"
#include "title/TitleLabels.h"
#include "title/TitleRules.h"

#include <array>
#include <cstdlib>

namespace {

// Cells of the "timenum.webp" digit strip.
constexpr float kDigitW = 16;
constexpr float kDigitH = 21;

}  // namespace

engine::Scene* TitleLayer::scene() {
    return createLayerScene<TitleLayer>();
}

// The list depends on ex_cLanguage and on the consent flag, so both must be settled before the
// call. An image file newly used by the build methods belongs here too. Images such as
// "pop_back.webp" and "timenum.webp" are absent because they are fetched as sprite frames by name,
// not as files of their own.
std::vector<std::string> TitleLayer::buildImages() {
    std::vector<std::string> files = {
        // Background, top bar and the main menu.
        "bg/bg.webp", "title/topbar.webp", titleArtFile(ex_cLanguage), "common/topbar_0.webp", "common/back_0.webp",
        "common/back_1.webp", "common/set_0.webp", "common/set_1.webp", "title/play.webp", "title/challenge.webp",
        "title/multi.webp", "title/achieve.webp", "title/more.webp", "title/leader.webp", "title/bottommore.webp",
        "title/bottomshare.webp", "title/bottompad.webp",
        // The slide panel.
        "title/slide.webp", "title/slide_in.webp", "title/slide_out.webp",
        // The settings, message and social-bonus popups, the wait display and the challenge.
        "popup/setupbg.webp", "common/soundon_0.webp", "common/soundon_1.webp", "common/soundoff_0.webp",
        "common/soundoff_1.webp", "common/review_0.webp", "common/review_1.webp", "common/reward_0.webp",
        "common/reward_1.webp", "common/facebook_0.webp", "common/facebook_1.webp", "popup/popup4/rubybg_0.webp",
        "common/moregame.webp", "common/ok.webp", "popup/popup3/getitem.webp", "popup/popup3/get.webp",
        "common/loading_1.webp", "popup/225piece.webp", "popup/picturebg.webp", "popup/best.webp",
        "popup/btn_next_1.webp"};
    // Both social buttons (the entry's parity picks one), the challenge's cover and the daily
    // calendar: the entry may open either popup at once.
    for (const char* file :
         {"title/bottomface.webp", "title/bottomyoutube.webp", "popup/popup2/random.webp", "popup/popup2/everyday.webp",
          "popup/popup2/everyday_0.webp", "popup/popup2/everyday_1.webp"})
        files.push_back(file);
    // Gives c1.webp to c9.webp.
    for (int day = 1; day <= 9; ++day) files.push_back("popup/popup2/c" + std::to_string(day) + ".webp");
    for (const char* stem : {"multi", "achieve", "leader", "friend", "invitation"})
        files.push_back(slideButtonFile(stem, ex_cLanguage));
    // init makes the same test before it builds the consent popup, so the images and the popup
    // come together or not at all.
    if (GdprManager::getInstance()->consentApplies)
        for (const char* file :
             {"popup/bt_option_gdpr.webp", "popup/bt_option_gdpr_light.webp", "gdpr/board.webp", "gdpr/title_gdpr.webp",
              "gdpr/content_gdpr.webp", "gdpr/bt_agree_b.webp", "gdpr/bt_disagree.webp", "gdpr/learnmore.webp",
              "gdpr/bt_close.webp", "gdpr/title_notice.webp", "gdpr/content_notice.webp", "gdpr/bt_yes.webp",
              "gdpr/bt_no.webp"})
            files.push_back(file);
    return files;
}

TitleLayer::TitleLayer() = default;

// What m_alive points to is cleared first, so a holder of that pointer finds null from here on.
// The rest is an ordered release: children, then the members' own references, then the texture
// purge.
TitleLayer::~TitleLayer() {
    *m_alive = nullptr;
    // The nodes let go of their textures first, so that the cache can drop the title's images
    // now rather than hold them through the next scene.
    removeAllChildren();
    // These members hold references of their own, so removing the children does not free their
    // nodes. One left out of the resets would still keep its texture in use at the purge below.
    for (SpritePtr* s :
         {&dimLayer, &slidePanel, &setupPopup, &commonPopup, &getItemPopup, &sharedPopup, &gdprPopup, &gdprNoticePopup})
        s->reset();
    rubyDigits.clear();
    for (engine::RefPtr<engine::MenuItem>* item : {&soundOnItem, &soundOffItem, &loginItem, &logoutItem, &yesItem,
                                                   &noItem, &okItem, &moreGameItem, &challengeStartItem})
        item->reset();
    mainMenu.reset();
    padMenu.reset();
    slideMenu.reset();
    uuidLabel.reset();
    waitLabel.reset();
    waitProgress.reset();
    // Has to come last. The members' destructors run only after this body, too late for the purge,
    // which is why the references above are dropped by hand.
    engine::TextureCache::instance().removeUnusedTextures();
}

// Valid only once init has stored the visible area. For a 720 x 1280 area at (0, 0) it gives (360,
// 640).
engine::Vec2 TitleLayer::centre() const {
    return {visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2};
}

// The parked position lies 247.5 points past the right edge, at mid height: x 967.5 for a
// 720-point area starting at 0.
engine::Vec2 TitleLayer::panelParked() const {
    return {visibleOrigin.x + visibleSize.width + 247.5f, centre().y};
}

// The order matters: the visible area is read before anything is placed, the entry is counted
// before the menu is built, and the nodes and listeners exist before the entry popups are checked
// and the timer starts. If the base class fails, nothing has been created yet.
bool TitleLayer::init() {
    if (!Layer::init()) return false;

    // 1. Starting state; this entry is counted.
    std::srand(static_cast<unsigned>(engine::Clock::instance().wallSeconds()));
    touchStartX = -1;
    signinPending = 0;
    effectTicks = 0;
    // A global, so it outlives the layer: more_games can leave from the exit question without
    // clearing it, and the new title would otherwise start with a popup marked as open.
    ex_cPopup = 0;
    challengeStartItem.reset();
    exitPending = 0;
    // Must precede build_main_menu, which reads the parity: a count of 4 shows the social button,
    // 5 the video-channel button.
    ++ex_nYoutube;
    auto& sm = engine::SceneManager::instance();
    // centre() reads these two members, so they are set before its first call below.
    visibleSize = sm.visibleSize();
    visibleOrigin = sm.visibleOrigin();
    const engine::Vec2 c = centre();
    const float top = visibleOrigin.y + visibleSize.height;

    // 2. Background and top bar.
    engine::Sprite* background = engine::Sprite::create("bg/bg.webp");
    background->setPosition(c);
    addChild(background, 0);
    engine::Sprite* topBar = engine::Sprite::create("title/topbar.webp");
    topBar->setPosition(c.x, top - 180);
    addChild(topBar, 2);

    // 3. The title art in the player's language.
    engine::Sprite* art = engine::Sprite::create(titleArtFile(ex_cLanguage));
    art->setPosition(c.x, c.y + 230);
    addChild(art, 2, kTitleArtTag);

    // 4.-6. Menus and the ruby count.
    build_main_menu();
    build_ruby_digits();

    // 7. The dimmer and the slide panel.
    dimLayer = engine::Sprite::createWithSpriteFrameName("pop_back.webp");
    dimLayer->setScale(22.5f, 40.0f);
    // 204 of 255 is 80 percent opacity, so the title still shows faintly through it.
    dimLayer->setOpacity(204);
    dimLayer->setPosition(c);
    dimLayer->setVisible(false);
    addChild(dimLayer.get(), kDimZ);
    build_slide_panel();

    // 8. The popups, all hidden.
    build_setup_popup();
    build_common_popup();
    build_get_item_popup();
    sharedPopup = engine::Sprite::createWithSpriteFrameName("popupbg_2.webp");
    sharedPopup->setPosition(c.x, c.y - 50);
    sharedPopup->setVisible(false);
    addChild(sharedPopup.get(), kPopupZ);
    if (GdprManager::getInstance()->consentApplies) makeGdprPopup();

    // 9. The wait for an online match.
    build_wait();

    // 10. Touches (the open panel) and the back key.
    build_listeners();

    // 11. Analytics of every title entry after the first of a run.
    if (ex_cInfo[kInfoPopupsDone] != 0) doGooanalytics("MAINMENU");

    // 12. Entry popups, the timer and the music.
    mainMenu->setEnabled(false);
    padMenu->setEnabled(false);
    // Runs with both menus already off, the state an open popup needs; popup_invisible turns them
    // on again.
    checkPopupProcess();
    // Ten calls a second. The key is what pre_replaceScene uses to stop the timer.
    schedule([this](float dt) { cb_TitleTimer(dt); }, 0.1f, kTitleTimerKey);
    playBackgroundMusic("snd/bgm.ogg");

    // 13. The selection's fixed images decode on the workers while the title shows, so that Play
    // builds the selection from cached pixels.
    engine::TextureCache::instance().prefetch(SelectLayer::buildImages());

    // 14. The words shown from the start (the menu's, the calendar's) render on the text thread
    // while this frame ends, so that the title's first drawn frame has them and is not drawn over
    // again a frame later when they come.
    engine::requestShownLabelPixels(this);
    return true;
}

void TitleLayer::build_main_menu() {
    const engine::Vec2 c = centre();
    const float left = visibleOrigin.x;
    const float right = visibleOrigin.x + visibleSize.width;
    const float top = visibleOrigin.y + visibleSize.height;
    const float bottom = visibleOrigin.y;
    // Each button gets a copy of this one callback; the handler tells them apart by tag, so a new
    // button needs a tag and a case there.
    auto touched = [this](engine::MenuItem* item) { cb_TitleMainBtn_touched(item); };

    struct Placed {
        engine::MenuItem* item;
        float x, y;
    };
    // Items are paired with their places first because titleMenu takes bare items; the list stays
    // open for the social button appended below.
    std::vector<Placed> buttons = {
        {titlePlateButton("common/topbar_0.webp", "common/back_0.webp", "common/back_1.webp", kExitButton, touched),
         left + 71.5f, top - 180},
        {titlePlateButton("common/topbar_0.webp", "common/set_0.webp", "common/set_1.webp", kSetupButton, touched),
         right - 71.5f, top - 180},
        {labelledButton(titleImageButton("title/play.webp", kPlayButton, touched), GameLabel::Play), c.x, c.y},
        {labelledButton(titleImageButton("title/challenge.webp", kChallengeButton, touched), GameLabel::Challenge), c.x,
         c.y - 120},
        {labelledButton(titleImageButton("title/multi.webp", kMultiButton, touched), GameLabel::OnlineMatch), c.x,
         c.y - 240},
        {captionedButton(titleImageButton("title/achieve.webp", kAchieveButton, touched), GameLabel::Achievements),
         left + 100, c.y - 400},
        {captionedButton(titleImageButton("title/more.webp", kMoreButton, touched), GameLabel::MoreGames), c.x,
         c.y - 400},
        {captionedButton(titleImageButton("title/leader.webp", kLeaderButton, touched), GameLabel::Leaderboard),
         right - 100, c.y - 400},
        {titleImageButton("title/bottommore.webp", kBottomMoreButton, touched), c.x - 284, bottom + 59},
        {titleImageButton("title/bottomshare.webp", kShareButton, touched), c.x - 105, bottom + 56},
    };
    // The social button alternates with the video-channel button on successive title entries.
    if (ex_nYoutube % 2 == 0)
        buttons.push_back(
            {titleImageButton("title/bottomface.webp", kFacebookButton, touched), c.x + 105, bottom + 60});
    else
        buttons.push_back(
            {titleImageButton("title/bottomyoutube.webp", kYoutubeButton, touched), c.x + 105, bottom + 60});
    std::vector<engine::MenuItem*> items;
    for (const Placed& b : buttons) {
        // These are layer coordinates, since titleMenu puts the menu at the layer's origin.
        b.item->setPosition(b.x, b.y);
        items.push_back(b.item);
    }
    mainMenu = titleMenu(items);
    addChild(mainMenu.get(), 3, kMainMenuTag);

    // The pad button has a menu of its own, so code that blocks the title's buttons must switch
    // off both menus, as popup_visible does.
    engine::MenuItem* pad = titleImageButton("title/bottompad.webp", kPadButton, touched);
    pad->setPosition(c.x + 300, bottom + 58);
    padMenu = titleMenu({pad});
    addChild(padMenu.get(), 3, kPadMenuTag);
}

// Makes six digit sprites from one sheet texture, 16 points apart: x offsets 335, 351 and so on up
// to 415. The strip's left edge within the sheet is kept in digitRectX, because viewRubyView
// counts its cells from there.
void TitleLayer::build_ruby_digits() {
    const float y = visibleOrigin.y + visibleSize.height - 180;
    SpritePtr first = engine::Sprite::createWithSpriteFrameName("timenum.webp");
    float rectY = 0;
    // Read before the sprite is cut to one cell. Without a frame, digitRectX keeps its value and
    // the row starts at 0.
    if (engine::SpriteFrame* frame = first->spriteFrame()) {
        digitRectX = frame->rect().origin.x;
        rectY = frame->rect().origin.y;
    }
    rubyDigits.clear();
    for (int k = 0; k < 6; ++k) {
        SpritePtr digit = k == 0 ? first : SpritePtr(engine::Sprite::createWithTexture(first->texture()));
        digit->setTextureRect(engine::Rect(digitRectX, rectY, kDigitW, kDigitH));
        digit->setPosition(visibleOrigin.x + 335 + kDigitW * static_cast<float>(k), y);
        addChild(digit.get(), 4);
        rubyDigits.push_back(digit);
    }
    // Until this call each sprite shows the strip's first cell.
    viewRubyView(rubyDigits);
}

// Shows ex_nRuby on the given sprites by moving each one's texture window along the strip: digit 7
// starts 7 x 16 = 112 points right of digitRectX. The sprites must already be cut from that same
// strip, since the row's y is taken from their present rectangle. With fewer than six sprites the
// remaining places are dropped.
void TitleLayer::viewRubyView(const std::vector<SpritePtr>& digits) {
    const std::array<int, 6> places = rubyCountDigits(ex_nRuby);
    for (size_t i = 0; i < digits.size() && i < places.size(); ++i) {
        engine::Sprite* digit = digits[i].get();
        // A negative place stands for no digit here, so the sprite is hidden rather than moved.
        if (places[i] < 0) {
            digit->setVisible(false);
            continue;
        }
        const engine::Rect rect = digit->textureRect();
        digit->setTextureRect(
            engine::Rect(digitRectX + kDigitW * static_cast<float>(places[i]), rect.origin.y, kDigitW, kDigitH));
        // Needed because an earlier count may have hidden this sprite.
        digit->setVisible(true);
    }
}

void TitleLayer::build_wait() {
    const engine::Vec2 c = centre();
    waitLabel = engine::Label::createWithSystemFont(langText(12), "Arial", 32);
    waitLabel->setPosition(c.x, c.y - 40);
    waitLabel->setVisible(false);
    addChild(waitLabel.get(), kPopupZ);
    waitProgress = engine::ProgressBar::create(engine::Sprite::create("common/loading_1.webp"));
    // The midpoint at the left edge and a change rate of (1, 0) make the bar grow in width only,
    // from left to right.
    waitProgress->setMidpoint({0, 0.5f});
    waitProgress->setBarChangeRate({1, 0});
    waitProgress->setPosition(c);
    waitProgress->setVisible(false);
    addChild(waitProgress.get(), kPadOpenZ);
}

void TitleLayer::build_listeners() {
    auto& dispatcher = engine::EventDispatcher::instance();
    touchListener = engine::TouchListener::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    dispatcher.addListenerWithSceneGraphPriority(touchListener.get(), this);
    // Off at first: it swallows touches, so while enabled it can keep them from what lies below.
    // The key listener, by contrast, works from the start.
    touchListener->setEnabled(false);

    keyListener = engine::KeyListener::create();
    keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* e) { onKeyReleased(key, e); };
    dispatcher.addListenerWithSceneGraphPriority(keyListener.get(), this);
}

// --- opening and closing popups ----------------------------------------------------------------

void TitleLayer::popup_visible(engine::Sprite* popup, signed char id) {
    playEffect("snd/popup.ogg");
    // Kept for popup_invisible, which needs to know which popup it is closing.
    ex_cPopup = id;
    popup->setVisible(true);
    dimLayer->setVisible(true);
    // The dimmer is only a picture and stops no touch; disabling both menus is what keeps taps off
    // the buttons behind the popup.
    mainMenu->setEnabled(false);
    padMenu->setEnabled(false);
}

// The marker and the dimmer are shared, so only one popup may be open at a time: closing one
// clears them for another as well, and enables the menus.
void TitleLayer::popup_invisible(engine::Sprite* popup) {
    // Must come before the marker is cleared, as only the marker tells that the exit question,
    // with its advertisement, is closing.
    if (ex_cPopup == kExitPopup) doMiddleAdOff();
    ex_cPopup = 0;
    popup->setVisible(false);
    dimLayer->setVisible(false);
    mainMenu->setEnabled(true);
    padMenu->setEnabled(true);
}

void TitleLayer::viewExit() {
    // Paired with the doMiddleAdOff calls in popup_invisible and more_games; another way out of
    // the exit question has to make that call too.
    doMiddleAdOn();
    popup_visible(commonPopup.get(), kExitPopup);
    const engine::Vec2 c = centre();
    // commonPopup serves several messages, so its place, text and buttons are all set anew for
    // this one. It is already visible by now, but no frame is drawn before this method returns.
    commonPopup->setPosition(c.x, c.y - 250);
    const engine::Size size = commonPopup->contentSize();
    commonPopup->getChildByTag(kRubyBackgroundTag)->setVisible(false);
    auto* label = static_cast<engine::Label*>(commonPopup->getChildByTag(kMessageLabelTag));
    label->setString(langText(2));
    label->setPosition(size.width / 2, size.height / 2 + 70);
    yesItem->setVisible(true);
    noItem->setVisible(true);
    moreGameItem->setVisible(true);
    okItem->setVisible(false);
}

// --- the main menu -------------------------------------------------------------------------------

void TitleLayer::cb_TitleMainBtn_touched(engine::Ref* sender) {
    // The exit, setup and bonus cases play no button sound here because popup_visible plays its
    // own.
    switch (static_cast<engine::Node*>(sender)->tag()) {
        case kExitButton:
            viewExit();
            break;
        case kSetupButton:
            popup_visible(setupPopup.get(), kSetupPopup);
            break;
        case kPlayButton:
            playEffect("snd/button.ogg");
            ex_cPlayType = 0;
            // Comes before SelectLayer::scene(), which builds the next scene while this layer
            // still exists. Passing false lets the music play on.
            pre_replaceScene(false);
            engine::SceneManager::instance().replaceScene(SelectLayer::scene());
            break;
        case kChallengeButton:
            viewChallenge();
            break;
        case kMultiButton:
            playEffect("snd/button.ogg");
            multiplay_start();
            break;
        case kAchieveButton:
            playEffect("snd/button.ogg");
            doAchievement();
            break;
        case kMoreButton:
        case kBottomMoreButton:
            playEffect("snd/button.ogg");
            more_games();
            break;
        case kLeaderButton:
            playEffect("snd/button.ogg");
            doLeaderboards();
            break;
        case kShareButton:
            playEffect("snd/button.ogg");
            doEtcLink();
            break;
        case kFacebookButton:
            // While the bonus flag is 0 the tap opens the bonus popup; with any other value it
            // goes straight to the page.
            if (ex_cInfo[kInfoSocialBonus] == 0) {
                popup_visible(getItemPopup.get(), kGetItemPopup);
            } else {
                playEffect("snd/button.ogg");
                doFacebookQuorvel();
            }
            break;
        case kYoutubeButton:
            playEffect("snd/button.ogg");
            doYoutubeQuorvel();
            break;
        case kPadButton:
            pad_touched();
            break;
        default:
            break;
    }
}

void TitleLayer::more_games() {
    // Only this branch leaves the title, so only it takes down the timer and the listeners; after
    // doHomepageCall the title stays and still needs them.
    if (MoreManager::getInstance()->isMoreViewOk()) {
        // Leaving from the exit question takes its medium advertisement away with it.
        if (ex_cPopup == kExitPopup) doMiddleAdOff();
        pre_replaceScene(true);
        engine::SceneManager::instance().replaceScene(MoreLayer::scene());
    } else {
        doHomepageCall();
    }
}

// --- leaving ---------------------------------------------------------------------------------------

void TitleLayer::pre_replaceScene(bool stopMusic) {
    if (stopMusic) stopBackgroundMusic();
    // Null unless the start button has been built, as init resets it.
    if (challengeStartItem) challengeStartItem->stopAllActions();
    unschedule(kTitleTimerKey);
    // Clears the shared dispatcher, not just this layer's two listeners. Called after the next
    // scene was built, it would take that scene's listeners away as well.
    engine::EventDispatcher::instance().removeAllEventListeners();
}

// Quits in two steps: sound, timer and listeners go at once, while the engine itself ends `delay`
// seconds later in cb_ExitTimer.
void TitleLayer::exit_application(float delay) {
    doExit();
    stopBackgroundMusic();
    pre_replaceScene(true);
    releaseAllEffect();
    // Scheduled after pre_replaceScene, so the unscheduling there cannot touch it.
    scheduleOnce([this](float dt) { cb_ExitTimer(dt); }, delay, "exit");
}

// Reached through exit_application once its delay has passed.
void TitleLayer::cb_ExitTimer(float /*dt*/) {
    engine::SceneManager::instance().end();
}

/*
 * Runs the wait and the consent question as one scene driven by a repeating timer. init() starts
 * the image prefetch and the timer; each tick polls the consent manager's flags, and once nothing
 * is pending the timer stops and either the board is built or the logo scene takes over. The menu
 * and the key listener exist only from show_board() on. Each way out goes through
 * leave_menu_and_keys() first, so input is off before the scene is replaced or the application
 * ends.
 */
#include "consent/GdprLayer.h"

#include "app/ImageLabels.h"
#include "app/LayerScene.h"
#include "app/LogoLayer.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "consent/GdprBoard.h"
#include "consent/GdprManager.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"

namespace {
constexpr float kTimerInterval = 0.05f;
constexpr float kExitDelay = 0.1f;
// Degrees a tick: 60 degrees a second at 20 ticks.
constexpr int kSpinStep = 3;
// The board's images, decoded on the texture workers while the scene waits for its first tick.
const char* const kTitleImage = "gdpr/title_gdpr.webp";
const char* const kContentImage = "gdpr/content_gdpr.webp";
const char* const kAgreeImage = "gdpr/bt_agree_a.webp";
const char* const kLearnMoreImage = "gdpr/learnmore.webp";
const char* const kCloseImage = "gdpr/bt_close.webp";
}  // namespace

engine::Scene* GdprLayer::scene() {
    return createLayerScene<GdprLayer>();
}

bool GdprLayer::init() {
    if (!initWithColor({0, 0, 0, 255})) return false;
    visibleSize = engine::SceneManager::instance().visibleSize();
    visibleOrigin = engine::SceneManager::instance().visibleOrigin();
    spinAngle = 0;

    GdprManager* gdpr = GdprManager::getInstance();
    // Both flags are needed: a device that named a country waits without a spinner, and with no
    // check running only the images are left to wait for.
    if (gdpr->noCountry && gdpr->ipCheckPending) {
        gdprSpinner = engine::Sprite::create("gdpr/loading.webp");
        gdprSpinner->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
        addChild(gdprSpinner.get(), 1);
    }
    engine::TextureCache::instance().prefetch(
        {"gdpr/board.webp", kTitleImage, kContentImage, kAgreeImage, kLearnMoreImage, kCloseImage});
    schedule([this](float dt) { cb_GdprTimer(dt); }, kTimerInterval, "cb_GdprTimer");
    return true;
}

void GdprLayer::cb_GdprTimer(float /*dt*/) {
    if (gdprSpinner) {
        // The sum is an int, hence the cast back. A full 3-second check is about 60 ticks, which
        // turns the sprite by 180 degrees.
        spinAngle = static_cast<int16_t>(spinAngle + kSpinStep);
        gdprSpinner->setRotation(spinAngle);
    }
    GdprManager* gdpr = GdprManager::getInstance();
    // The board waits for the address check and for its images' pixels, so that the frame that
    // builds it decodes nothing.
    if (gdpr->ipCheckPending || engine::TextureCache::instance().prefetchPending() > 0) return;

    // Stopped before the board is built; otherwise the next tick would come through here again and
    // add a second board.
    unschedule("cb_GdprTimer");
    if (gdprSpinner) {
        gdprSpinner->removeFromParent();
        gdprSpinner = nullptr;
    }
    if (gdpr->showConsentScreen) {
        show_board();
        return;
    }
    // No board was built on this path, so the menu and the listener are still null and this call
    // changes nothing.
    leave_menu_and_keys();
    engine::SceneManager::instance().replaceScene(LogoLayer::scene());
}

void GdprLayer::show_board() {
    engine::Sprite* board = makeGdprBoard(kTitleImage, kContentImage, kConsentTitleText, kConsentBodyText);
    board->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    addChild(board, 2);
    gdprMenu = makeGdprBoardMenu({{kAgreeTag, kAgreeImage, {338.5f, 120}},
                                  {kLearnMoreTag, kLearnMoreImage, {562, 290}},
                                  {kCloseTag, kCloseImage, {610, 610}}},
                                 [this](engine::MenuItem* sender) { cb_button_touched(sender); });
    board->addChild(gdprMenu.get(), 2);
    if (engine::Node* agree = gdprMenu->getChildByTag(kAgreeTag))
        addImageLabel(agree, GameLabel::IAgree, roomBesideBadge(agree->contentSize()));
    // getChildByTag() is used here as a plain node, while the caption helper takes a MenuItem; if
    // the cast fails the button just stays without its caption.
    if (auto* learnMore = dynamic_cast<engine::MenuItem*>(gdprMenu->getChildByTag(kLearnMoreTag)))
        addLearnMoreCaption(learnMore);
    // The board's words render on the text thread while this frame ends.
    engine::requestShownLabelPixels(board);

    gdprKeyListener = engine::KeyListener::create();
    gdprKeyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) exit_application();
    };
    engine::EventDispatcher::instance().addListenerWithSceneGraphPriority(gdprKeyListener.get(), this);
}

void GdprLayer::cb_button_touched(engine::MenuItem* sender) {
    switch (sender->tag()) {
        case kAgreeTag:
            // The answer is stored before the logo scene is made, so whatever that scene reads
            // from the manager is already the new state.
            GdprManager::getInstance()->setAgree();
            leave_menu_and_keys();
            engine::SceneManager::instance().replaceScene(LogoLayer::scene());
            break;
        case kLearnMoreTag:
            playEffect("snd/button.ogg");
            GdprManager::getInstance()->goDetailView();
            break;
        case kCloseTag:
            exit_application();
            break;
        default:
            break;
    }
}

// Can be called at any stage: the null checks cover the time before show_board(), and clearing the
// pointer keeps a second call from removing the listener again.
void GdprLayer::leave_menu_and_keys() {
    if (gdprMenu) gdprMenu->setEnabled(false);
    if (gdprKeyListener) {
        engine::EventDispatcher::instance().removeEventListener(gdprKeyListener.get());
        gdprKeyListener = nullptr;
    }
}

void GdprLayer::exit_application() {
    leave_menu_and_keys();
    doExit();
    releaseAllEffect();
    // The end itself is left to a timer 0.1 s later, after the button or key handler that led here
    // has returned.
    scheduleOnce([this](float dt) { cb_ExitTimer(dt); }, kExitDelay, "cb_ExitTimer");
}

void GdprLayer::cb_ExitTimer(float /*dt*/) {
    engine::SceneManager::instance().end();
}

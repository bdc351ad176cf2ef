/*
 * Builds the whole scene in init from what MoreManager holds; after that, input drives it. init
 * copies the drawn games into moreIcons and the decoration paths into m_etc, takes one scale from
 * the background and hands it to build_icons and build_buttons, so the copies must come before
 * either builder. Icon presses find their game by its index in moreIcons. Both ways to the title
 * run continueToTitle from a scheduled update, and m_leaving lets it replace the scene only once.
 */
#include "more/MoreLayer.h"

#include "app/LayerScene.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "more/MoreLayout.h"
#include "title/TitleLayer.h"

#include <algorithm>

namespace {

// The fractions in MoreLayout.cpp are taken of this same canvas size, so the two pairs of
// constants must change together.
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
constexpr engine::Color3B kIconPressedTint{125, 147, 185};
constexpr float kPulseSeconds = 0.35f;
constexpr float kPulsePause = 0.01f;
constexpr float kPulseScale = 1.03f;

// Indices into m_etc.path, in the order in which the catalogue's decorations fill g_etcInfo.
// Reordering them here alone would put the wrong image on a node.
enum Decoration { kBackground = 0, kBadge = 1, kPlate = 2, kMoreButton = 3, kStartButton = 4, kCloseButton = 5 };

}  // namespace

engine::Scene* MoreLayer::scene() {
    return createLayerScene<MoreLayer>();
}

bool MoreLayer::init() {
    if (!Layer::init()) return false;
    auto& sm = engine::SceneManager::instance();
    visibleSize = sm.visibleSize();
    visibleOrigin = sm.visibleOrigin();

    MoreManager* manager = MoreManager::getInstance();
    if (!manager->catalogueReady) {
        // Only a development start reaches the scene without a catalogue; it goes on to the title.
        engine::logLine("more-games scene without a ready catalogue; continuing to the title");
        // This scene is still being made while init runs, so the replacement waits for an update.
        // init returns true all the same, since the layer must exist to receive that call.
        scheduleOnce([this](float) { continueToTitle(); }, 0.0f, "more_not_ready");
        return true;
    }
    // The games are drawn without replacement, and a ready catalogue holds at least twelve, so
    // every slot is filled. These are copies: a later catalogue load cannot change the icons under
    // the scene.
    manager->getIconlist(moreIcons, m_etc);
    const int screen = manager->screenMode == QUOR_SCREEN_ROW ? 0 : 1;

    engine::Sprite* background = engine::Sprite::create(m_etc.path[kBackground]);
    float scale = 1.0f;
    if (background) {
        const engine::Size size = background->contentSize();
        const float sx = size.width > 0 ? kDesignWidth / size.width : 1.0f;
        const float sy = size.height > 0 ? kDesignHeight / size.height : 1.0f;
        // The background fills the canvas with separate x and y scales; everything else takes the
        // smaller one and keeps its proportions. A 1080 x 2400 background gives 720 / 1080 = 0.667
        // and 1280 / 2400 = 0.533, so the icons and buttons are drawn at 0.533. Without a
        // background the scale stays 1.
        scale = std::min(sx, sy);
        background->setScale(sx, sy);
        background->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
        background->setTag(kBackgroundTag);
        addChild(background, 0);
    }
    build_icons(scale, screen);
    build_buttons(scale, screen);

    moreKeyListener = engine::KeyListener::create();
    moreKeyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) menuStartCallback();
    };
    engine::EventDispatcher::instance().addListenerWithSceneGraphPriority(moreKeyListener.get(), this);
    return true;
}

void MoreLayer::onEnter() {
    Layer::onEnter();
    // init also succeeds without a ready catalogue, and the banner is left alone on that short
    // pass to the title.
    if (MoreManager::getInstance()->catalogueReady) doBannerAdOff();
}

void MoreLayer::build_icons(float scale, int screen) {
    const MoreLayout layout = moreLayout(screen);
    const engine::Vec2 o = visibleOrigin;
    std::vector<engine::MenuItem*> items;
    for (int n = 0; n < MoreManager::kSceneIcons; ++n) {
        const _IconInfo& game = moreIcons[n];
        // A skipped slot leaves a gap: the others keep their n, on which position, tag and
        // callback all depend.
        if (game.path.empty()) continue;
        const MorePoint corner = morePlateCorner(layout, n);
        engine::Sprite* plate = engine::Sprite::create(m_etc.path[kPlate]);
        if (!plate) continue;
        plate->setAnchorPoint({0, 0});
        plate->setScale(scale);
        plate->setPosition(o.x + corner.x, o.y + corner.y);
        plate->setTag(kPlateTag + n);
        addChild(plate, 1);
        const engine::Size plateSize = plate->contentSize();
        // contentSize is unscaled, hence the factor. The icon hangs by its top centre from the
        // middle of the plate's top edge: a plate 120 wide at scale 0.5 with its corner at x 20
        // gives topX 50.
        const float topX = o.x + corner.x + plateSize.width * scale / 2;
        const float topY = o.y + corner.y + plateSize.height * scale;

        engine::MenuItem* icon = engine::MenuItem::createWithImage(
            game.path, kIconPressedTint, [this, n](engine::MenuItem*) { menuItemsCallback(n); });
        if (!icon) continue;
        icon->setAnchorPoint({0.5f, 1.0f});
        icon->setScale(scale);
        icon->setPosition(topX, topY);
        icon->setTag(kIconTag + n);
        items.push_back(icon);
        // In a ready catalogue state 1 means installed, no longer that the image is on disk.
        if (game.state == 1) {
            icon->setCascadeOpacityEnabled(true);
            icon->setOpacity(kInstalledOpacity);
            if (engine::Sprite* badge = engine::Sprite::create(m_etc.path[kBadge])) {
                badge->setAnchorPoint({0.5f, 0.0f});
                badge->setScale(scale);
                // The badge stands on the icon's lower edge. It is a child of the layer, not of
                // the icon, so the icon's reduced opacity does not dim it, and order 3 draws it
                // above the icon menu at 2.
                badge->setPosition(topX, topY - icon->contentSize().height * scale);
                badge->setTag(kBadgeTag + n);
                addChild(badge, 3);
            }
        }
    }
    addChild(engine::Menu::create(items), 2);
}

void MoreLayer::build_buttons(float scale, int screen) {
    const MoreLayout layout = moreLayout(screen);
    const engine::Vec2 o = visibleOrigin;
    std::vector<engine::MenuItem*> items;

    if (engine::MenuItem* close =
            engine::MenuItem::createWithImage(m_etc.path[kCloseButton], engine::MenuItem::kPressedGrey,
                                              [this](engine::MenuItem*) { menuStartCallback(); })) {
        close->setAnchorPoint({1.0f, 1.0f});
        close->setScale(scale);
        close->setPosition(o.x + visibleSize.width, o.y + visibleSize.height);
        close->setTag(kCloseTag);
        items.push_back(close);
    }

    const MorePoint corner = moreButtonCorner(layout);
    if (engine::MenuItem* more =
            engine::MenuItem::createWithImage(m_etc.path[kMoreButton], engine::MenuItem::kPressedGrey,
                                              [this](engine::MenuItem*) { menuMoreCallback(); })) {
        more->setAnchorPoint({0.0f, 0.0f});
        more->setScale(scale);
        more->setPosition(o.x + corner.x, o.y + corner.y);
        more->setTag(kMoreTag);
        items.push_back(more);
    }

    if (engine::MenuItem* start =
            engine::MenuItem::createWithImage(m_etc.path[kStartButton], engine::MenuItem::kPressedGrey,
                                              [this](engine::MenuItem*) { menuStartCallback(); })) {
        start->setAnchorPoint({0.5f, 0.0f});
        start->setScale(scale);
        start->setPosition(o.x + moreStartCentreX(layout, start->contentSize().width * scale), o.y + corner.y);
        start->setTag(kStartTag);
        // ScaleTo takes absolute scales, so both ends are multiples of the scene's scale. Ending
        // on the starting scale lets the 0.71 second cycle repeat without a jump.
        start->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(kPulseSeconds, kPulseScale * scale), engine::DelayTime::create(kPulsePause),
             engine::ScaleTo::create(kPulseSeconds, scale)})));
        items.push_back(start);
    }
    addChild(engine::Menu::create(items), 4);
}

void MoreLayer::menuStartCallback() {
    // The title is built in the next frame's update rather than in the touch or key that asked for
    // it, so that its build and its first drawing fall in two frames, as after the logo.
    if (m_leaving) return;
    scheduleOnce([this](float) { continueToTitle(); }, 0.0f, "more_to_title");
}

void MoreLayer::menuMoreCallback() {
    playEffect("snd/button.ogg");
    doHomepageCall();
}

void MoreLayer::menuItemsCallback(int index) {
    // The index goes straight into the fixed array moreIcons, so a caller other than the icon
    // buttons is held to 0..11 too.
    if (index < 0 || index >= MoreManager::kSceneIcons) return;
    playEffect("snd/button.ogg");
    doGameCall(moreIcons[index].package.c_str());
}

void MoreLayer::continueToTitle() {
    // A second press in the same frame must not build a second title.
    if (m_leaving) return;
    m_leaving = true;
    // The back key must not reach this scene once it is being replaced. The listener is null when
    // init stopped early for want of a catalogue.
    if (moreKeyListener) engine::EventDispatcher::instance().removeEventListener(moreKeyListener.get());
    engine::SceneManager::instance().replaceScene(TitleLayer::scene());
}

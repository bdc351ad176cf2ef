#include "app/LogoLayer.h"

#include "app/GameGlobals.h"
#include "app/LayerScene.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "more/MoreLayer.h"
#include "more/MoreManager.h"
#include "title/TitleLayer.h"

engine::Scene* LogoLayer::scene() {
    return createLayerScene<LogoLayer>();
}

bool LogoLayer::init() {
    if (!initWithColor({250, 250, 250, 255})) return false;
    auto& sm = engine::SceneManager::instance();
    visibleSize = sm.visibleSize();
    visibleOrigin = sm.visibleOrigin();

    engine::Sprite* logo = engine::Sprite::create("CI_quorvel.png");
    if (logo) {
        logo->setPosition(visibleOrigin.x + visibleSize.width * 0.5f, visibleOrigin.y + visibleSize.height * 0.5f);
        addChild(logo);
    }

    // The title's images decode on the texture cache's workers while the logo shows, so that the
    // frame that builds the title finds them all cached.
    engine::TextureCache::instance().prefetch(TitleLayer::buildImages());

    scheduleOnce([this](float dt) { cb_LogoTimer(dt); }, kLogoSeconds, "cb_LogoTimer");
    return true;
}

void LogoLayer::cb_LogoTimer(float /*dt*/) {
    // The catalogue is asked first: its first question is the automatic one and is used up even
    // when a start from a match notification goes straight to the title.
    const bool showMore = MoreManager::getInstance()->isMoreViewOk();
    if (showMore && ex_bInvite == 0)
        engine::SceneManager::instance().replaceScene(MoreLayer::scene());
    else
        engine::SceneManager::instance().replaceScene(TitleLayer::scene());
}

#include "consent/AgreeLayer.h"

#include "app/GameApp.h"
#include "app/GameGlobals.h"
#include "app/LayerScene.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

engine::Scene* AgreeLayer::scene() { return createLayerScene<AgreeLayer>(); }

bool AgreeLayer::init() {
    if (!initWithColor({40, 40, 40, 255})) return false;
    const engine::Size vs = engine::SceneManager::instance().visibleSize();
    const engine::Vec2 o = engine::SceneManager::instance().visibleOrigin();

    engine::Label* text = engine::Label::createWithSystemFont("이용약관", "Arial", 40);
    text->setPosition(o.x + vs.width / 2, o.y + vs.height / 2 + 120);
    addChild(text, 1);

    engine::MenuItem* agree = engine::MenuItem::createWithImage(
        "common/ok.webp", engine::MenuItem::kPressedGrey, [this](engine::MenuItem* item) {
            item->setEnabled(false);
            ex_cInfo[kInfoAgreed] = 1;
            infoWrite();
            playEffect("snd/button.ogg");
            scheduleOnce([this](float dt) { cb_AgreeTimer(dt); }, 0.05f, "cb_AgreeTimer");
        });
    agree->setPosition(o.x + vs.width / 2, o.y + vs.height / 2 - 60);
    agree->setTag(0);
    addChild(engine::Menu::create({agree}), 2);
    return true;
}

void AgreeLayer::cb_AgreeTimer(float /*dt*/) {
    engine::SceneManager::instance().replaceScene(GameApp::consentOrLogoScene());
}

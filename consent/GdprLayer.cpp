#include "consent/GdprLayer.h"

#include "app/LayerScene.h"
#include "app/LogoLayer.h"
#include "consent/GdprManager.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

engine::Scene* GdprLayer::scene() { return createLayerScene<GdprLayer>(); }

bool GdprLayer::init() {
    if (!initWithColor({0, 0, 0, 255})) return false;
    const engine::Size vs = engine::SceneManager::instance().visibleSize();
    const engine::Vec2 o = engine::SceneManager::instance().visibleOrigin();

    engine::Label* text = engine::Label::createWithSystemFont("Consent", "Arial", 40);
    text->setPosition(o.x + vs.width / 2, o.y + vs.height / 2 + 120);
    addChild(text, 1);

    engine::MenuItem* agree =
        engine::MenuItem::createWithImage("common/ok.webp", engine::MenuItem::kPressedGrey, [](engine::MenuItem*) {
            GdprManager::getInstance()->consentApplies = true;
            GdprManager::getInstance()->showConsentScreen = false;
            engine::SceneManager::instance().replaceScene(LogoLayer::scene());
        });
    agree->setPosition(o.x + vs.width / 2, o.y + vs.height / 2 - 60);
    agree->setTag(32);
    addChild(engine::Menu::create({agree}), 2);
    return true;
}

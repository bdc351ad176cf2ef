#include "more/MoreLayer.h"

#include "app/LayerScene.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "title/TitleLayer.h"

engine::Scene* MoreLayer::scene() { return createLayerScene<MoreLayer>(); }

bool MoreLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size vs = engine::SceneManager::instance().visibleSize();
    const engine::Vec2 o = engine::SceneManager::instance().visibleOrigin();
    addChild(engine::ColorLayer::create({30, 40, 70, 255}), -1);

    engine::Label* text = engine::Label::createWithSystemFont("More games", "Arial", 44);
    text->setPosition(o.x + vs.width / 2, o.y + vs.height / 2 + 120);
    addChild(text, 1);

    engine::MenuItem* start = engine::MenuItem::createWithImage("common/ok.webp", engine::MenuItem::kPressedGrey,
                                                                [this](engine::MenuItem*) { menuStartCallback(); });
    start->setPosition(o.x + vs.width / 2, o.y + vs.height / 2 - 60);
    addChild(engine::Menu::create({start}), 2);
    return true;
}

void MoreLayer::menuStartCallback() { engine::SceneManager::instance().replaceScene(TitleLayer::scene()); }

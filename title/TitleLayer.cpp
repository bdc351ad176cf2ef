#include "title/TitleLayer.h"

#include "app/GameGlobals.h"
#include "app/LayerScene.h"
#include "app/Sound.h"
#include "game/GameLayer.h"
#include "select/SelectLayer.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <cstdlib>

engine::Scene* TitleLayer::scene() { return createLayerScene<TitleLayer>(); }

bool TitleLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size vs = engine::SceneManager::instance().visibleSize();
    const engine::Vec2 o = engine::SceneManager::instance().visibleOrigin();
    const engine::Vec2 c{o.x + vs.width / 2, o.y + vs.height / 2};

    if (engine::Sprite* bg = engine::Sprite::create("bg/bg.webp")) {
        bg->setPosition(c);
        addChild(bg, -1);
    }
    engine::Label* name = engine::Label::createWithSystemFont("Tilvanor", "Arial", 80);
    name->setTextColor({40, 70, 140, 255});
    name->setPosition(c.x, o.y + vs.height - 260);
    addChild(name, 1);

    engine::MenuItem* play = engine::MenuItem::createWithImage("title/play.webp", engine::MenuItem::kPressedGrey,
                                                               [this](engine::MenuItem*) { cb_play_touched(); });
    play->setPosition(c.x, c.y - 100);
    play->setTag(kPlayTag);
    addChild(engine::Menu::create({play}), 2);

    m_notice = engine::Label::createWithSystemFont("", "Arial", 34, {640, 0}, engine::TextAlign::Center);
    m_notice->setTextColor({40, 70, 140, 255});
    m_notice->setPosition(c.x, c.y - 260);
    addChild(m_notice, 3, kNoticeTag);

    playBackgroundMusic("snd/bgm.ogg");
    return true;
}

void TitleLayer::cb_play_touched() {
    playEffect("snd/button.ogg");
    ex_cPlayType = 0;
    ex_nSelectIdx = 101;
    ex_cPicCount = 0;
    ex_cPicType = static_cast<signed char>(std::rand() % 3);
    ex_cSpin = 0;
    ex_cGrid = 0;
    m_notice->setString("Picture 101, 9 pieces");
    // Hand over once this call-back has finished, as every scene change does.
    scheduleOnce([](float) { engine::SceneManager::instance().replaceScene(SelectLayer::scene()); }, 0.1f,
                 "start_game");
}

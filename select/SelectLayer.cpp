#include "select/SelectLayer.h"

#include "app/GameGlobals.h"
#include "app/LayerScene.h"
#include "app/Sound.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "title/TitleLayer.h"

#include <string>

engine::Scene* SelectLayer::scene() {
    return createLayerScene<SelectLayer>();
}

bool SelectLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size vs = engine::SceneManager::instance().visibleSize();
    const engine::Vec2 o = engine::SceneManager::instance().visibleOrigin();
    const engine::Vec2 c{o.x + vs.width / 2, o.y + vs.height / 2};

    if (engine::Sprite* bg = engine::Sprite::create("bg/bg.webp")) {
        bg->setPosition(c);
        addChild(bg, -1);
    }
    const int side = g_cPicRowCol[ex_cPicCount >= 0 && ex_cPicCount < 4 ? ex_cPicCount : 0];
    const std::string text = "Picture selection\n\npicture " + std::to_string(ex_nSelectIdx) + ", " +
                             std::to_string(side * side) + " pieces" + (ex_cRetry == 1 ? "\n(play it again)" : "");
    engine::Label* notice = engine::Label::createWithSystemFont(text, "Arial", 40, {640, 0}, engine::TextAlign::Center);
    notice->setTextColor({40, 70, 140, 255});
    notice->setPosition(c.x, c.y + 200);
    addChild(notice, 1, kNoticeTag);

    engine::MenuItem* title = engine::MenuItem::createWithImages("common/back_0.webp", "common/back_1.webp", "",
                                                                 [this](engine::MenuItem*) { cb_title_touched(); });
    title->setPosition(c.x, c.y - 100);
    title->setTag(kTitleButtonTag);
    engine::Label* caption = engine::Label::createWithSystemFont("Back to the title", "Arial", 36);
    caption->setTextColor({40, 70, 140, 255});
    caption->setPosition(c.x, c.y - 100 - title->contentSize().height / 2 - 40);
    addChild(caption, 2);
    addChild(engine::Menu::create({title}), 2);

    playBackgroundMusic("snd/bgm.ogg");
    return true;
}

void SelectLayer::cb_title_touched() {
    playEffect("snd/button.ogg");
    engine::SceneManager::instance().replaceScene(TitleLayer::scene());
}

#include "consent/GdprBoard.h"

engine::Sprite* makeGdprBoard(const char* titleImage, const char* contentImage) {
    engine::Sprite* board = engine::Sprite::create("gdpr/board.webp");
    engine::Sprite* title = engine::Sprite::create(titleImage);
    title->setPosition(338.5f, 605);
    board->addChild(title, 1);
    engine::Sprite* content = engine::Sprite::create(contentImage);
    content->setPosition(338.5f, 430);
    board->addChild(content, 1);
    return board;
}

engine::Menu* makeGdprBoardMenu(const std::vector<GdprBoardButton>& buttons,
                                const std::function<void(engine::MenuItem*)>& touched) {
    std::vector<engine::MenuItem*> items;
    for (const GdprBoardButton& b : buttons) {
        engine::MenuItem* item = engine::MenuItem::createWithImage(b.image, engine::MenuItem::kPressedGrey, touched);
        item->setTag(b.tag);
        item->setPosition(b.position);
        items.push_back(item);
    }
    engine::Menu* menu = engine::Menu::create(items);
    menu->setPosition(0, 0);
    return menu;
}

// Rooms follow the generated art: the title plate's emblem badge fills its left 62 points, the
// content panel is inset 6 points with a 9-point band down its left edge, and the detail button's
// badge fills its left 40 points.

#include "consent/GdprBoard.h"

namespace {
// The paragraph is dark ink on the light panel, the detail caption the button's blue.
constexpr engine::Color4B kInk{43, 52, 103, 255};
constexpr engine::Color4B kLinkBlue{31, 111, 197, 255};
}  // namespace

LabelRoom gdprTitleRoom(engine::Size size) {
    return {66, size.width - 18, size.height / 2 + 1, size.height * 0.6f};
}

ParagraphRoom gdprContentRoom(engine::Size size) {
    return {30, size.width - 18, 18, size.height - 18, 25, 15};
}

LabelRoom gdprLearnMoreRoom(engine::Size size) {
    return {44, size.width - 12, size.height / 2, size.height * 0.46f};
}

engine::Sprite* makeGdprBoard(const char* titleImage, const char* contentImage, ConsentText title, ConsentText body) {
    engine::Sprite* board = engine::Sprite::create("gdpr/board.webp");
    engine::Sprite* titlePlate = engine::Sprite::create(titleImage);
    titlePlate->setPosition(338.5f, 605);
    board->addChild(titlePlate, 1);
    addImageText(titlePlate, consentText(title), gdprTitleRoom(titlePlate->contentSize()));
    engine::Sprite* content = engine::Sprite::create(contentImage);
    content->setPosition(338.5f, 430);
    board->addChild(content, 1);
    addImageParagraph(content, consentText(body), gdprContentRoom(content->contentSize()), "Arial", kInk);
    return board;
}

engine::MenuItem* addLearnMoreCaption(engine::MenuItem* button) {
    addImageText(button, consentText(kLearnMoreText), gdprLearnMoreRoom(button->contentSize()), kLinkBlue);
    return button;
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

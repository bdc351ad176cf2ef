/*
 * Makes the title's menu items and wraps them in a menu. Plate and cut-frame buttons are put
 * together here from two separately built sprites, one for each state, while the plain kinds leave
 * both images to MenuItem's own factories. Each button builder moves the callback into its item
 * and sets the tag, by which one shared handler can tell the buttons apart.
 */
#include "title/TitleButtons.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace {

engine::Sprite* plateWithIcon(const std::string& plate, const std::string& icon) {
    engine::Sprite* face = engine::Sprite::create(plate);
    engine::Sprite* mark = engine::Sprite::create(icon);
    // The position is in the plate's own coordinates: on a 100 x 60 plate the icon goes to (50,
    // 30).
    mark->setPosition(face->contentSize().width / 2, face->contentSize().height / 2);
    face->addChild(mark);
    return face;
}

engine::Sprite* cutFrame(const std::string& frame, float w, float h, engine::Color3B tint) {
    engine::Sprite* face = engine::Sprite::createWithSpriteFrameName(frame);
    // The cut keeps the frame's origin within the sheet: a frame at (200, 40) cut to 30 x 20 shows
    // the sheet's rectangle (200, 40, 30, 20).
    if (w > 0 && h > 0 && face->spriteFrame()) {
        const engine::Rect r = face->spriteFrame()->rect();
        face->setTextureRect(engine::Rect(r.origin.x, r.origin.y, w, h));
    }
    face->setColor(tint);
    return face;
}

}  // namespace

engine::MenuItem* titleImageButton(const std::string& file, int tag, engine::MenuItem::Callback callback) {
    engine::MenuItem* item =
        engine::MenuItem::createWithImage(file, engine::MenuItem::kPressedGrey, std::move(callback));
    item->setTag(tag);
    return item;
}

engine::MenuItem* titleImagesButton(const std::string& normal, const std::string& pressed, int tag,
                                    engine::MenuItem::Callback callback) {
    engine::MenuItem* item = engine::MenuItem::createWithImages(normal, pressed, "", std::move(callback));
    item->setTag(tag);
    return item;
}

engine::MenuItem* titleFrameButton(const std::string& frame, int tag, engine::MenuItem::Callback callback, float w,
                                   float h) {
    engine::MenuItem* item = nullptr;
    // Both sizes must be positive; the default zeros, or just one size, give the whole frame.
    // White as the tint leaves the normal image's colours unchanged.
    if (w > 0 && h > 0)
        item = engine::MenuItem::create(cutFrame(frame, w, h, {255, 255, 255}),
                                        cutFrame(frame, w, h, engine::MenuItem::kPressedGrey), nullptr,
                                        std::move(callback));
    else
        item = engine::MenuItem::createWithFrame(frame, engine::MenuItem::kPressedGrey, std::move(callback));
    item->setTag(tag);
    return item;
}

engine::MenuItem* titlePlateButton(const std::string& plate, const std::string& icon, const std::string& pressedIcon,
                                   int tag, engine::MenuItem::Callback callback) {
    engine::MenuItem* item = engine::MenuItem::create(plateWithIcon(plate, icon), plateWithIcon(plate, pressedIcon),
                                                      nullptr, std::move(callback));
    item->setTag(tag);
    return item;
}

engine::Menu* titleMenu(const std::vector<engine::MenuItem*>& items) {
    engine::Menu* menu = engine::Menu::create(items);
    // At (0, 0) the items' positions read as coordinates of the menu's parent.
    menu->setPosition(0, 0);
    return menu;
}

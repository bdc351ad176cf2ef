// Rooms follow the generated art: a button's badge is about three quarters of its face high and
// sits at the left end; the face stands on a lip, so its middle is a little above the image's.

#include "app/ImageLabels.h"

#include "engine/nodes/Node.h"
#include "engine/ui/Label.h"

#include <algorithm>

LabelRoom roomBesideBadge(engine::Size size) {
    const float h = size.height;
    return {0.62f * h + 14, size.width - 12, h * 0.54f, h * 0.42f};
}

LabelRoom roomAcross(engine::Size size) {
    const float h = size.height;
    return {16, size.width - 16, h * 0.54f, h * 0.42f};
}

LabelRoom roomBesideLead(engine::Size size) {
    const float h = size.height;
    return {h * 1.15f, size.width - 10, h / 2, h * 0.55f};
}

LabelRoom roomUnderIcon(engine::Size size) {
    return {size.width * 0.12f, size.width * 0.88f, size.height * 0.23f, std::min(size.width, size.height) * 0.16f};
}

engine::Label* addImageLabel(engine::Node* image, GameLabel text, const LabelRoom& room, engine::Color4B colour) {
    engine::Label* label = engine::Label::createWithSystemFont(gameLabel(text), "Arial-Bold", room.size);
    label->setTextColor(colour);
    label->updateContent();
    const float width = label->contentSize().width;
    const float roomWidth = room.right - room.left;
    if (width > roomWidth && width > 0) label->setScale(roomWidth / width);
    label->setPosition((room.left + room.right) / 2, room.y);
    int top = 0;
    for (const engine::Node* child : image->children()) top = std::max(top, child->localZOrder());
    image->addChild(label, top + 1);
    return label;
}

#include "title/TitleLabels.h"

#include "app/ImageLabels.h"

engine::MenuItem* labelledButton(engine::MenuItem* item, GameLabel text) {
    addImageLabel(item, text, roomBesideBadge(item->contentSize()));
    return item;
}

engine::MenuItem* labelledSettingsButton(engine::MenuItem* item, GameLabel text) {
    // The plate fills the top 48 points of the 68-point image (the generated settings buttons).
    constexpr float kPlateHeight = 48;
    constexpr float kTextSize = 24;
    const engine::Size size = item->contentSize();
    LabelRoom room = roomBesideBadge({size.width, kPlateHeight});
    room.y += size.height - kPlateHeight;
    room.size = kTextSize;
    addImageLabel(item, text, room);
    return item;
}

engine::MenuItem* captionedButton(engine::MenuItem* item, GameLabel text) {
    // The buttons are round: low down, where the caption sits, the face is narrower than the
    // image, so the words keep clear of the rim.
    const engine::Size size = item->contentSize();
    LabelRoom room = roomUnderIcon(size);
    room.left = size.width * 0.17f;
    room.right = size.width * 0.83f;
    addImageLabel(item, text, room);
    return item;
}

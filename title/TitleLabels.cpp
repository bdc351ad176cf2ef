#include "title/TitleLabels.h"

#include "app/ImageLabels.h"

engine::MenuItem* labelledButton(engine::MenuItem* item, GameLabel text) {
    addImageLabel(item, text, roomBesideBadge(item->contentSize()));
    return item;
}

engine::MenuItem* captionedButton(engine::MenuItem* item, GameLabel text) {
    addImageLabel(item, text, roomUnderIcon(item->contentSize()));
    return item;
}

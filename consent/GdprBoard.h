#pragma once
// The board every consent screen shows: "gdpr/board.webp" with a title image at (338.5, 605) and
// a content image at (338.5, 430) in board coordinates. The images carry no words: the title goes
// on the title image right of its emblem, and the paragraph wraps inside the content image, both
// in the running language and as children of their images. The consent scene and the title's
// consent popups build theirs with it and put their buttons on it in board coordinates.

#include "app/ConsentTexts.h"
#include "app/ImageLabels.h"
#include "app/ImageParagraph.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <functional>
#include <vector>

// One button of a board: tag, image and position in board coordinates.
struct GdprBoardButton {
    int tag;
    const char* image;
    engine::Vec2 position;
};

// The words on the title image, right of the emblem at its left end.
LabelRoom gdprTitleRoom(engine::Size size);
// The paragraph's room on the content image, right of the coloured band at its left edge.
ParagraphRoom gdprContentRoom(engine::Size size);
// The caption's room on the detail page's button, right of its "i" badge.
LabelRoom gdprLearnMoreRoom(engine::Size size);

// The board with its title and content images and their words (autoreleased).
engine::Sprite* makeGdprBoard(const char* titleImage, const char* contentImage, ConsentText title, ConsentText body);
// Puts the detail page's caption on its button and returns the button.
engine::MenuItem* addLearnMoreCaption(engine::MenuItem* button);
// A menu at the board's origin holding the buttons (pressed images tinted grey), each calling
// `touched` with itself; the caller adds it to the board.
engine::Menu* makeGdprBoardMenu(const std::vector<GdprBoardButton>& buttons,
                                const std::function<void(engine::MenuItem*)>& touched);

#pragma once
// The board every consent screen shows: "gdpr/board.webp" with a title image at (338.5, 605) and
// a content image at (338.5, 430) in board coordinates. The consent scene and the title's consent
// popups build theirs with it and put their buttons on it in board coordinates.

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

// The board with its title and content images (autoreleased).
engine::Sprite* makeGdprBoard(const char* titleImage, const char* contentImage);
// A menu at the board's origin holding the buttons (pressed images tinted grey), each calling
// `touched` with itself; the caller adds it to the board.
engine::Menu* makeGdprBoardMenu(const std::vector<GdprBoardButton>& buttons,
                                const std::function<void(engine::MenuItem*)>& touched);

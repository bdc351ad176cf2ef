#pragma once
// Keys the game reacts to. On a phone Back is the system back key; the desktop maps Escape and
// Backspace to it.

namespace engine {

enum class KeyCode { Unknown, Back, Menu, Enter, Space, Left, Right, Up, Down };

}  // namespace engine

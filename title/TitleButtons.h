#pragma once
// The kinds of menu buttons the title scene builds: one image with a grey pressed copy, two image
// files, a sprite-sheet frame (optionally cut to a size), and an icon centred on a plate.

#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <string>
#include <vector>

// A button of one image file whose pressed image is a grey-tinted copy.
engine::MenuItem* titleImageButton(const std::string& file, int tag, engine::MenuItem::Callback callback);
// A button of a normal and a pressed image file.
engine::MenuItem* titleImagesButton(const std::string& normal, const std::string& pressed, int tag,
                                    engine::MenuItem::Callback callback);
// A button of a sprite-sheet frame with a grey pressed copy; a positive size cuts the frame to
// its first w x h points.
engine::MenuItem* titleFrameButton(const std::string& frame, int tag, engine::MenuItem::Callback callback, float w = 0,
                                   float h = 0);
// A button showing `icon` centred on `plate`, and `pressedIcon` on the plate while pressed.
engine::MenuItem* titlePlateButton(const std::string& plate, const std::string& icon, const std::string& pressedIcon,
                                   int tag, engine::MenuItem::Callback callback);
// A menu at its parent's origin holding the items.
engine::Menu* titleMenu(const std::vector<engine::MenuItem*>& items);

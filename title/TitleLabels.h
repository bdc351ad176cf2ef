#pragma once
// The title scene's image buttons with their words from the game's label table, in the running
// language; the label is a child of the button, so it is pressed and hidden with it.

#include "app/GameLabels.h"
#include "engine/ui/MenuItem.h"

// The button with its words right of the pictogram badge at its left end.
engine::MenuItem* labelledButton(engine::MenuItem* item, GameLabel text);
// A settings button (sound, review, reward, social page, privacy options) with its words on the
// plate drawn along the top of its image.
engine::MenuItem* labelledSettingsButton(engine::MenuItem* item, GameLabel text);
// The round button with its caption under the pictogram.
engine::MenuItem* captionedButton(engine::MenuItem* item, GameLabel text);

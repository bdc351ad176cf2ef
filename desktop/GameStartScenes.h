#pragma once
// The game's scenes that the runner can start in straight away (--scene NAME).

#include "desktop/Options.h"

#include <string>

namespace desktop {

// Registers "logo", "title", "gdpr", "agree", "more" and "game" in the scene catalogue.
void registerGameStartScenes();

// Stores the puzzle chosen by --picture, --level, --shape, --spin, --grid and --play-type
// (defaults: picture 101, level 0, shape 0, spin 0, grid 0, single play) in the globals the game
// scene reads; false, with one log line naming the option, for a value out of range.
bool applyGameChoice(const Options& options);

}  // namespace desktop

#pragma once
// The game's scenes that the runner can start in straight away (--scene NAME), and the device
// language the desktop host reports at start.

#include "desktop/Options.h"

#include <string>

namespace desktop {

// Registers "logo", "title", "gdpr", "agree", "more" and "game" in the scene catalogue.
void registerGameStartScenes();

// Stores the puzzle chosen by --picture, --level, --shape, --spin, --grid and --play-type
// (defaults: picture 101, level 0, shape 0, spin 0, grid 0, single play) in the globals the game
// scene reads; false, with one log line naming the option, for a value out of range.
bool applyGameChoice(const Options& options);

// The game's language index for a host language code ("ko", "zh_TW", "en_US", ...): matched on
// its first two letters, "zh" traditional only with "TW" after the separator; English otherwise.
int languageIndexForCode(const std::string& code);
// Sets ex_cLanguage from --lang, else from the LANG environment variable, before the launch reads it.
// FIXME: the host bridge's language hand-over replaces this once it lands.
void applyHostLanguage(const Options& options);

}  // namespace desktop

#pragma once
// The game's scenes that the runner can start in straight away (--scene NAME), and the device
// language the desktop host reports at start.

#include "desktop/Options.h"

#include <string>

namespace desktop {

// Registers "logo", "title", "gdpr", "agree" and "more" in the scene catalogue.
void registerGameStartScenes();

// The game's language index for a host language code ("ko", "zh_TW", "en_US", ...): matched on
// its first two letters, "zh" traditional only with "TW" after the separator; English otherwise.
int languageIndexForCode(const std::string& code);
// Sets ex_cLanguage from --lang, else from the LANG environment variable, before the launch reads it.
// FIXME: the host bridge's language hand-over replaces this once it lands.
void applyHostLanguage(const Options& options);

}  // namespace desktop

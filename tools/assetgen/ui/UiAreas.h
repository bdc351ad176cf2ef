#pragma once
// The groups of interface sprites, one registration function per scene family; addUiAssets
// calls them all.

#include <cstddef>  // Raster.h uses size_t

#include "Manifest.h"

namespace assetgen::ui {

void addPopupSheet(Manifest& manifest);       // gfx/popup.plist and its image: popup boards and buttons
void addDigitSheet(Manifest& manifest);       // gfx/num.plist and its image: the digit strips
void addBackgrounds(Manifest& manifest);      // bg/: full-screen backgrounds, and the company logo
void addCommonSprites(Manifest& manifest);    // common/: top-bar plates, settings buttons, loading bar
void addGameSprites(Manifest& manifest);      // ingame/: status row, icons, ring, hint burst, online gauges
void addSelectSprites(Manifest& manifest);    // select/: catalogue tabs, rows, stars, locks
void addPopupSprites(Manifest& manifest);     // popup/: popup contents
void addTitleSprites(Manifest& manifest);     // title/: title art, menu buttons, side panel
void addConsentSprites(Manifest& manifest);   // gdpr/ and agree/: consent boards and the terms screen
void addFlagSprites(Manifest& manifest);      // flag/: country flags

}  // namespace assetgen::ui

/*
 * Fills one manifest with the interface images by passing it to each group's registration function
 * in turn, so entries are added in the order listed.
 */
#include <cstddef>  // Raster.h uses size_t

#include "Manifest.h"
#include "ui/UiAreas.h"

namespace assetgen {

void addUiAssets(Manifest& manifest) {
    ui::addPopupSheet(manifest);
    ui::addDigitSheet(manifest);
    ui::addBackgrounds(manifest);
    ui::addCommonSprites(manifest);
    ui::addGameSprites(manifest);
    ui::addSelectSprites(manifest);
    ui::addPopupSprites(manifest);
    ui::addTitleSprites(manifest);
    ui::addConsentSprites(manifest);
    ui::addFlagSprites(manifest);
}

}  // namespace assetgen

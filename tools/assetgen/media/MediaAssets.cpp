/*
 * Registers sounds, particles, texts and fonts, in that order, with one manifest.
 */
#include "Manifest.h"
#include "media/MediaAssets.h"

namespace assetgen {

void addMediaAssets(Manifest& manifest) {
    addSoundAssets(manifest);
    addParticleAssets(manifest);
    addTextAssets(manifest);
    addFontAssets(manifest);
}

}  // namespace assetgen

#pragma once
// The parts of the media area; addMediaAssets (Manifest.h) registers them all.

namespace assetgen {

class Manifest;

void addSoundAssets(Manifest& manifest);     // snd/: thirteen effects and two looping tunes
void addParticleAssets(Manifest& manifest);  // effect/: particle emitters and their textures
void addTextAssets(Manifest& manifest);      // raw/: the terms of use and privacy policy
void addFontAssets(Manifest& manifest);      // fonts/: TrueType fonts copied from the system

}  // namespace assetgen

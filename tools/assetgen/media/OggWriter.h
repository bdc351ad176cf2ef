#pragma once
// Ogg Vorbis encoding of synthesised sound. The output depends only on the samples, the
// quality and the stream serial number (no clock, no random serial), so the same sound always
// gives the same file.

#include "Encode.h"
#include "media/Synth.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace assetgen {

// Encodes one or more equally long channels (1 = mono, 2 = left and right) at the synthesiser's
// sample rate with variable bit rate at `quality` (-0.1 .. 1.0). Samples are clamped to [-1, 1].
Bytes encodeOggVorbis(const std::vector<synth::Signal>& channels, float quality, int serial);

// A fixed serial number derived from the asset name, so every file has its own.
int oggSerialFor(std::string_view name);

}  // namespace assetgen

#pragma once
// The two background tunes. Each is one turn of a loop an exact number of beats long, rendered
// so that everything ringing over the end continues at the start: played on repeat, the
// waveform runs on across the loop point without a jump.

#include "media/Synth.h"

namespace assetgen {

struct Tune {
    synth::Stereo audio;
    double beatSeconds = 0.5;
    int beats = 0;
};

// Title and picture selection: bright and light, C major, 120 beats a minute, 12 bars.
Tune renderTitleTune();
// The puzzle itself: calm, for concentrating, G major, 84 beats a minute, 8 bars.
Tune renderGameTune();

}  // namespace assetgen

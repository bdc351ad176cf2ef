#pragma once
// Changing an effect's pitch by resampling: playing the samples faster raises the pitch and
// shortens the sound, as a tape played faster would. Used where the output has no pitch control.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Interleaved 16-bit samples (`frames` frames of `channels` samples) read at `pitch` times the
// normal rate, each output sample linearly interpolated between its two neighbours. A pitch of 2
// gives about half the frames an octave higher; pitch must be above 0 (else the input is copied).
std::vector<int16_t> resampleForPitch(const int16_t* samples, size_t frames, int channels, float pitch);

}  // namespace engine

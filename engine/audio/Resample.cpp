#include "engine/audio/Resample.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<int16_t> resampleForPitch(const int16_t* samples, size_t frames, int channels, float pitch) {
    if (frames == 0 || channels <= 0) return {};
    const size_t width = static_cast<size_t>(channels);
    if (!(pitch > 0) || pitch == 1.0f) return std::vector<int16_t>(samples, samples + frames * width);

    // The last output frame falls on or before the last input frame, so no sample is invented
    // past the end of the sound.
    const double step = pitch;
    const size_t outFrames = static_cast<size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
    std::vector<int16_t> out(outFrames * width);
    for (size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        const size_t j = std::min(static_cast<size_t>(pos), frames - 1);
        const size_t k = std::min(j + 1, frames - 1);
        const double f = pos - static_cast<double>(j);
        for (size_t c = 0; c < width; ++c) {
            const double a = samples[j * width + c];
            const double b = samples[k * width + c];
            out[i * width + c] = static_cast<int16_t>(std::lround(a + (b - a) * f));
        }
    }
    return out;
}

}  // namespace engine

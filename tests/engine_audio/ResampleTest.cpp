/*
 * Checks resampleForPitch against a table of small inputs whose results can be worked out by hand,
 * including empty input, a single frame and a pitch below zero.
 */
#include "engine/audio/Resample.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Output frame i is read at input position i times pitch. At 1.5 the positions are 0, 1.5 and 3,
// so {0, 100, 200, 300} gives 0, 150 and 300.
TEST(Resample, ReadsSamplesAtPitchTimesTheRateWithLinearInterpolation) {
    struct Case {
        const char* what;
        std::vector<int16_t> in;
        int channels;
        float pitch;
        std::vector<int16_t> out;
    };
    const Case cases[] = {
        {"unchanged at pitch 1", {1, -2, 3}, 1, 1.0f, {1, -2, 3}},
        {"octave up keeps every other frame", {0, 10, 20, 30, 40}, 1, 2.0f, {0, 20, 40}},
        {"octave down adds midpoints", {0, 10, 20}, 1, 0.5f, {0, 5, 10, 15, 20}},
        {"fractional step interpolates", {0, 100, 200, 300}, 1, 1.5f, {0, 150, 300}},
        {"stereo channels stay apart", {0, 1000, 10, 1010, 20, 1020}, 2, 2.0f, {0, 1000, 20, 1020}},
        {"extremes do not overflow", {-32768, 32766}, 1, 0.5f, {-32768, -1, 32766}},
        {"a single frame survives", {7}, 1, 3.0f, {7}},
        {"no frames", {}, 1, 2.0f, {}},
        {"pitch that is not positive copies", {4, 5}, 1, -1.0f, {4, 5}},
    };
    for (const Case& c : cases) {
        // Samples are interleaved: six stereo values are three frames.
        const size_t frames = c.in.size() / static_cast<size_t>(c.channels);
        EXPECT_EQ(engine::resampleForPitch(c.in.data(), frames, c.channels, c.pitch), c.out) << c.what;
    }
}

}  // namespace

#include "desktop/PhotoFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace desktop {

namespace {

// The source pixels one target pixel averages along one axis, with their weights (summing to 1).
struct Span {
    int first = 0;
    std::vector<float> weights;
};

// Spans of `target` pixels over `source` pixels, for the centred crop that `scale` (target
// pixels per source pixel) leaves. A target pixel covers 1 / scale source pixels; when that is
// less than one pixel (an enlargement) its box is widened to one pixel, which interpolates
// linearly between the two nearest source pixels.
std::vector<Span> spans(int source, int target, double scale) {
    std::vector<Span> out(static_cast<size_t>(target));
    const double step = 1.0 / scale;
    const double crop = (source - target * step) / 2.0;
    const double half = std::max(step, 1.0) / 2.0;
    for (int i = 0; i < target; ++i) {
        const double centre = crop + (i + 0.5) * step;
        // Kept inside the photo: an enlarged edge pixel repeats instead of fading out.
        const double lo = std::clamp(centre - half, 0.0, source - 2 * half);
        const double hi = std::min(lo + 2 * half, static_cast<double>(source));
        Span& span = out[static_cast<size_t>(i)];
        span.first = static_cast<int>(std::floor(lo));
        const int last = std::min(static_cast<int>(std::ceil(hi)), source) - 1;
        double total = 0;
        for (int p = span.first; p <= last; ++p) {
            const double w = std::min(hi, p + 1.0) - std::max(lo, static_cast<double>(p));
            span.weights.push_back(static_cast<float>(std::max(w, 0.0)));
            total += std::max(w, 0.0);
        }
        if (total > 0)
            for (float& w : span.weights) w = static_cast<float>(w / total);
    }
    return out;
}

// The photo fitted to width x height in its own (stored) orientation. Each target row first
// sums its source rows down (only the columns the crop keeps), a pass over contiguous bytes, and
// then averages that one row across into its target pixels.
engine::Image fitStored(const engine::Image& photo, int width, int height) {
    engine::Image out;
    if (photo.empty() || width <= 0 || height <= 0) return out;
    const double scale = std::max(static_cast<double>(width) / photo.width, static_cast<double>(height) / photo.height);
    const std::vector<Span> columns = spans(photo.width, width, scale);
    const std::vector<Span> rows = spans(photo.height, height, scale);
    const int firstColumn = columns.front().first;
    const int endColumn = columns.back().first + static_cast<int>(columns.back().weights.size());

    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    const size_t values = static_cast<size_t>(endColumn - firstColumn) * 4;
    std::vector<float> down(values);
    for (int y = 0; y < height; ++y) {
        std::fill(down.begin(), down.end(), 0.0f);
        const Span& rowSpan = rows[static_cast<size_t>(y)];
        for (size_t j = 0; j < rowSpan.weights.size(); ++j) {
            const float w = rowSpan.weights[j];
            const uint8_t* p = photo.pixel(firstColumn, rowSpan.first + static_cast<int>(j));
            for (size_t k = 0; k < values; ++k) down[k] += w * p[k];
        }
        uint8_t* dst = out.pixel(0, y);
        for (int x = 0; x < width; ++x, dst += 4) {
            const Span& span = columns[static_cast<size_t>(x)];
            const float* q = down.data() + static_cast<size_t>(span.first - firstColumn) * 4;
            float c[4] = {0, 0, 0, 0};
            for (const float w : span.weights) {
                for (int k = 0; k < 4; ++k) c[k] += w * q[k];
                q += 4;
            }
            // Weights are positive and sum to one, so the sums stay within 0..255.
            for (int k = 0; k < 4; ++k) dst[k] = static_cast<uint8_t>(std::min(c[k] + 0.5f, 255.0f));
        }
    }
    return out;
}

// How each camera orientation (1..8) stores an upright image: whether its axes are swapped (a
// quarter turn), and whether the stored columns and rows then run backwards.
struct Turn {
    bool swapAxes, mirrorX, mirrorY;
};
constexpr Turn kTurns[9] = {{false, false, false}, {false, false, false}, {false, true, false},
                            {false, true, true},   {false, false, true},  {true, false, false},
                            {true, false, true},   {true, true, true},    {true, true, false}};

}  // namespace

engine::Image fitCover(const engine::Image& photo, int width, int height) {
    return fitStored(photo, width, height);
}

engine::Image fitCover(const engine::Image& photo, int width, int height, int orientation) {
    if (orientation < 2 || orientation > 8) return fitStored(photo, width, height);
    // Turning and mirroring commute with a centred crop and a symmetric average, so the photo
    // is fitted as stored (to the turned target size) and only the small result is turned.
    const Turn turn = kTurns[orientation];
    const engine::Image stored = turn.swapAxes ? fitStored(photo, height, width) : fitStored(photo, width, height);
    if (stored.empty()) return stored;
    engine::Image out;
    out.width = width;
    out.height = height;
    out.rgba.resize(stored.rgba.size());
    for (int v = 0; v < height; ++v)
        for (int u = 0; u < width; ++u) {
            const int x = turn.swapAxes ? v : u, y = turn.swapAxes ? u : v;
            std::copy_n(stored.pixel(turn.mirrorX ? stored.width - 1 - x : x, turn.mirrorY ? stored.height - 1 - y : y),
                        4, out.pixel(u, v));
        }
    return out;
}

}  // namespace desktop

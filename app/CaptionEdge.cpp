#include "app/CaptionEdge.h"

#include <algorithm>
#include <vector>

engine::Image captionEdgeImage(const engine::Image& glyphs, int radius, engine::Color4B ink) {
    engine::Image out;
    if (glyphs.empty() || radius < 0 || glyphs.rgba.size() < static_cast<size_t>(glyphs.width) * glyphs.height * 4)
        return out;
    out.width = glyphs.width + 2 * radius;
    out.height = glyphs.height + 2 * radius;
    // The glyphs' alpha with `radius` empty pixels around it on every side, so that every pixel of
    // the edge image looks at its whole neighbourhood without bounds checks.
    const int padW = out.width + 2 * radius;
    const int padH = out.height + 2 * radius;
    std::vector<uint8_t> alpha(static_cast<size_t>(padW) * padH, 0);
    for (int y = 0; y < glyphs.height; ++y) {
        uint8_t* row = alpha.data() + static_cast<size_t>(y + 2 * radius) * padW + 2 * radius;
        const uint8_t* src = glyphs.pixel(0, y);
        for (int x = 0; x < glyphs.width; ++x) row[x] = src[4 * x + 3];
    }
    // The round neighbourhood as offsets into the padded plane.
    std::vector<ptrdiff_t> offsets;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius) offsets.push_back(static_cast<ptrdiff_t>(dy) * padW + dx);

    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        // Pixel (x, y) of the edge image is (x + radius, y + radius) of the padded plane.
        const uint8_t* centre = alpha.data() + static_cast<size_t>(y + radius) * padW + radius;
        uint8_t* dst = out.pixel(0, y);
        for (int x = 0; x < out.width; ++x) {
            uint8_t strongest = 0;
            for (ptrdiff_t o : offsets) strongest = std::max(strongest, centre[x + o]);
            dst[4 * x + 0] = ink.r;
            dst[4 * x + 1] = ink.g;
            dst[4 * x + 2] = ink.b;
            dst[4 * x + 3] = static_cast<uint8_t>(strongest * ink.a / 255);
        }
    }
    return out;
}

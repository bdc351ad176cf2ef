#pragma once
// Small encoded images made in the test itself: PNG in any colour type and depth (written with
// libpng directly, so the decoder is not tested against its own writer) and WebP, lossless with
// exact colours or lossy.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

struct PngSpec {
    int width = 0;
    int height = 0;
    int colorType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;  // height rows, each packed as the PNG stores it (16-bit big-endian)
    std::vector<std::array<uint8_t, 3>> palette;
    std::vector<uint8_t> transparency;  // tRNS alphas for palette entries
    int transparentGrey = -1;           // tRNS colour key of a grey image; -1 for none
};

enum class WebpKind { Lossless, Lossy };

std::vector<uint8_t> encodePngFixture(const PngSpec& spec);
std::vector<uint8_t> encodeWebpFixture(const engine::Image& image, WebpKind kind);
// An image whose every pixel differs from its neighbours (and whose alpha varies), so a swapped
// channel, row or column shows.
engine::Image patternImage(int width, int height);

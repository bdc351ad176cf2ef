#pragma once
// An RGBA8888 image in memory (straight alpha, rows top to bottom), the common currency of the
// asset generator's drawing code and its encoders.

#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace assetgen {

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    Raster() = default;
    Raster(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    uint8_t* at(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// Copies a Cairo ARGB32 surface (premultiplied, native-endian) into a straight-alpha raster.
Raster rasterFromCairo(cairo_surface_t* surface);

// Scales a raster to the given size with area averaging (used for thumbnails and downscales).
Raster resample(const Raster& source, int width, int height);

}  // namespace assetgen

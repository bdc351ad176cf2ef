#pragma once
// File encoders of the asset generator. All are deterministic: the same raster gives the same bytes.

#include "Raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

using Bytes = std::vector<uint8_t>;

// Lossy WebP at the given quality (0..100), keeping the alpha channel.
Bytes encodeWebpLossy(const Raster& image, float quality = 90.0f);
// Lossless WebP: every pixel comes back exactly (masks must not change a single colour).
Bytes encodeWebpLossless(const Raster& image);
// PNG, RGBA8.
Bytes encodePng(const Raster& image);

inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace assetgen

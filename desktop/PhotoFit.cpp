#include "desktop/PhotoFit.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

// Bilinear sample at a source position in pixel units (pixel centres at +0.5), edges clamped.
void sample(const engine::Image& img, double x, double y, double out[4]) {
    const double fx = std::clamp(x - 0.5, 0.0, static_cast<double>(img.width - 1));
    const double fy = std::clamp(y - 0.5, 0.0, static_cast<double>(img.height - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, img.width - 1), y1 = std::min(y0 + 1, img.height - 1);
    const double tx = fx - x0, ty = fy - y0;
    const uint8_t* p00 = img.pixel(x0, y0);
    const uint8_t* p10 = img.pixel(x1, y0);
    const uint8_t* p01 = img.pixel(x0, y1);
    const uint8_t* p11 = img.pixel(x1, y1);
    for (int c = 0; c < 4; ++c) {
        const double top = p00[c] + (p10[c] - p00[c]) * tx;
        const double bottom = p01[c] + (p11[c] - p01[c]) * tx;
        out[c] = top + (bottom - top) * ty;
    }
}

}  // namespace

engine::Image fitCover(const engine::Image& photo, int width, int height) {
    engine::Image out;
    if (photo.empty() || width <= 0 || height <= 0) return out;
    const double scale = std::max(static_cast<double>(width) / photo.width, static_cast<double>(height) / photo.height);
    // The part of the photo that stays, centred.
    const double cropX = (photo.width - width / scale) / 2.0;
    const double cropY = (photo.height - height / scale) / 2.0;
    const double step = 1.0 / scale;  // source pixels per target pixel
    // Enough samples per target pixel to cover every source pixel under it.
    const int samples = std::clamp(static_cast<int>(std::ceil(step)), 1, 16);

    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < samples; ++j) {
                for (int i = 0; i < samples; ++i) {
                    double px[4];
                    sample(photo, cropX + (x + (i + 0.5) / samples) * step, cropY + (y + (j + 0.5) / samples) * step,
                           px);
                    for (int c = 0; c < 4; ++c) sum[c] += px[c];
                }
            }
            uint8_t* dst = out.pixel(x, y);
            for (int c = 0; c < 4; ++c)
                dst[c] = static_cast<uint8_t>(std::lround(sum[c] / (samples * samples)));
        }
    }
    return out;
}

}  // namespace desktop

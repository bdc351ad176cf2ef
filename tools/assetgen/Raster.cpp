/*
 * Turns Cairo's premultiplied pixels into the straight-alpha Raster, and scales a Raster by
 * averaging the source area under each new pixel. Both functions fill a new Raster and leave the
 * source pixels unchanged. Alpha is the delicate part of both: the first divides it out of the
 * colour, and the second multiplies it in while summing and divides it out at the end.
 */
#include "Raster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

Raster rasterFromCairo(cairo_surface_t* surface) {
    // Finishes pending drawing, so the memory read below is up to date.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Raster out(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride, which may be larger than width * 4. Reading whole 32-bit words
        // keeps alpha in the top bits on either byte order.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Alpha 0 would divide by zero and 255 needs no change. With alpha 128, a stored 64
            // becomes (64 * 255 + 64) / 128 = 128.
            if (a != 0 && a != 255) {
                // Undo the premultiplication, rounding to nearest.
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            uint8_t* o = out.at(x, y);
            o[0] = static_cast<uint8_t>(a ? r : 0);
            o[1] = static_cast<uint8_t>(a ? g : 0);
            o[2] = static_cast<uint8_t>(a ? b : 0);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

Raster resample(const Raster& src, int width, int height) {
    Raster out(width, height);
    const double sx = static_cast<double>(src.width) / width;
    const double sy = static_cast<double>(src.height) / height;
    for (int y = 0; y < height; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            // Alpha-weighted box filter so transparent pixels do not darken the edges.
            double acc[4] = {0, 0, 0, 0}, area = 0;
            // Pixels cut by the box edge count by their covered part: from 5 rows to 2 the first
            // box spans 0 to 2.5, so row 2 weighs 0.5. The min guards against y1 rounding up past
            // the last row.
            for (int yy = static_cast<int>(y0); yy < std::min<int>(src.height, static_cast<int>(std::ceil(y1))); ++yy) {
                const double wy = std::min<double>(yy + 1, y1) - std::max<double>(yy, y0);
                for (int xx = static_cast<int>(x0); xx < std::min<int>(src.width, static_cast<int>(std::ceil(x1))); ++xx) {
                    const double wx = std::min<double>(xx + 1, x1) - std::max<double>(xx, x0);
                    const double wgt = wx * wy;
                    const uint8_t* p = src.at(xx, yy);
                    const double a = p[3] / 255.0;
                    acc[0] += p[0] * a * wgt;
                    acc[1] += p[1] * a * wgt;
                    acc[2] += p[2] * a * wgt;
                    acc[3] += a * wgt;
                    area += wgt;
                }
            }
            uint8_t* o = out.at(x, y);
            // A box with no alpha keeps the zero colour that the constructor wrote.
            if (acc[3] > 0) {
                // Dividing by the alpha sum keeps colour at full strength: an opaque 255 beside a
                // transparent pixel stays 255, and only alpha drops, to 128.
                for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(std::lround(std::clamp(acc[c] / acc[3], 0.0, 255.0)));
            }
            o[3] = static_cast<uint8_t>(std::lround(std::clamp(acc[3] / area * 255.0, 0.0, 255.0)));
        }
    }
    return out;
}

}  // namespace assetgen

#pragma once
// Drawing helpers shared by the picture scenes: colours, gradients and a small set of motifs
// (clouds, trees, houses, flowers, fish, birds, stars, hills) drawn with Cairo.

#include "SplitMix.h"

#include <cairo.h>

#include <utility>
#include <vector>

namespace assetgen::art {

inline constexpr double kSize = 660.0;

struct Rgb {
    double r, g, b;
};

Rgb hsv(double hueDegrees, double saturation, double value);
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
inline Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);

using Stops = std::vector<std::pair<double, Rgb>>;
// Fills the rectangle with a gradient running from (x0, y0) to (x1, y1).
void fillLinear(cairo_t* cr, double x, double y, double w, double h, double x0, double y0, double x1, double y1,
                const Stops& stops);
// Fills the current path with a linear gradient from (x0, y0) to (x1, y1), keeping no path.
void fillPathLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Stops& stops);
// A soft round glow: colour at the centre fading to transparent at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);

// A rolling ridge line across the canvas: its height at every x, so motifs can stand on it.
class Ridge {
public:
    Ridge(SplitMix& rng, double baseY, double amplitude, double waves);
    double at(double x) const;
    // The ground under the ridge as a closed path down to the bottom edge.
    void path(cairo_t* cr) const;

private:
    std::vector<double> m_y;  // every 4 pixels
};

// The sky: a vertical gradient for the mood (0 day, 1 sunset, 2 night, 3 dawn) from the top to
// the horizon, a second hue across it so no two parts look alike, and the sun or the moon.
void sky(cairo_t* cr, SplitMix& rng, int mood, double horizon, double hue);
// Jagged mountains; returns the peak positions (x, y) for snow caps.
std::vector<std::pair<double, double>> mountainPath(cairo_t* cr, SplitMix& rng, double baseY, double height, int peaks);

void cloud(cairo_t* cr, SplitMix& rng, double cx, double cy, double width, Rgb c, double alpha = 0.92);
void roundTree(cairo_t* cr, SplitMix& rng, double x, double groundY, double height, Rgb leaf, Rgb trunk);
void pineTree(cairo_t* cr, double x, double groundY, double height, Rgb leaf, Rgb trunk);
void house(cairo_t* cr, SplitMix& rng, double x, double groundY, double width, double height, Rgb wall, Rgb roof,
           bool litWindows);
void flower(cairo_t* cr, double cx, double cy, double radius, int petals, double turn, Rgb petal, Rgb centre);
void fish(cairo_t* cr, SplitMix& rng, double cx, double cy, double length, bool facingRight, Rgb body, Rgb accent);
void bird(cairo_t* cr, double x, double y, double span, Rgb c);
void butterfly(cairo_t* cr, double x, double y, double size, double tilt, Rgb wing, Rgb spot);
// Scatters small dots of related colours over a rectangle: grass, sand, speckle.
void speckle(cairo_t* cr, SplitMix& rng, double x, double y, double w, double h, int count, double radius, Rgb c,
             double alpha);

}  // namespace assetgen::art

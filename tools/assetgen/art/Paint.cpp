/*
 * Draws colours, gradients and picture motifs straight into a Cairo context, with y growing
 * downwards so that heights are subtracted from a base line. The path builders (ellipse, star,
 * ridge ground, mountains) only append geometry and leave the fill to the caller, while the motifs
 * set their own colours and fill, leaving the current path empty. Later fills cover earlier ones,
 * so the order of steps decides what is visible. Functions that vary take a SplitMix by reference
 * and share its stream, so adding or moving one draw changes what is drawn after it.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen::art {

Rgb hsv(double h, double s, double v) {
    // fmod keeps the sign of its input, so 360 is added before the second fmod to bring negative
    // hues into range. A hue of -30 becomes 330 and then 5.5, and h ends up in 0 to just under 6.
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
    const int i = static_cast<int>(h);
    // f is the position inside the 60 degree sector: p is the lowest channel, q falls and t rises.
    // Hue 30 at full s and v gives i = 0, f = 0.5, p = 0 and t = 0.5, which is the orange {1, 0.5,
    // 0}.
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// t is not clamped: 0 returns a, 1 returns b, and values outside that range extrapolate. lighter
// and darker rest on this, so lightening a channel of 0.2 by 0.25 gives 0.4.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

namespace {

// The caller owns the returned pattern and must destroy it, as fillPathLinear does.
cairo_pattern_t* linear(double x0, double y0, double x1, double y1, const Stops& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgb(p, at, c.r, c.g, c.b);
    return p;
}

}  // namespace

void fillLinear(cairo_t* cr, double x, double y, double w, double h, double x0, double y0, double x1, double y1,
                const Stops& stops) {
    // The rectangle is appended to the current path, so anything still pending there is filled
    // with the same gradient.
    cairo_rectangle(cr, x, y, w, h);
    fillPathLinear(cr, x0, y0, x1, y1, stops);
}

void fillPathLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Stops& stops) {
    cairo_pattern_t* p = linear(x0, y0, x1, y1, stops);
    // The context takes its own reference to the pattern, so the destroy below only drops the one
    // held here.
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    // This middle stop bends the falloff: a straight fade would still have 60% of alpha at 0.4 of
    // the radius, here it is down to 45%, giving a bright core and a wide faint halo.
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Draws a unit circle under a scaled matrix. Points are transformed as they are added, so the
// ellipse survives the restore, and a later stroke gets an even pen width because the scale is
// gone by then. Both radii must be non-zero, or the matrix cannot be inverted and the context
// enters an error state.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path, the arc would be joined by a line to whatever point the path ended
    // on.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner points alternate in equal steps, and the -M_PI / 2 puts the first outer
        // point straight up when turn is 0. Five points make ten vertices, 36 degrees apart.
        const double a = turn - M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

Ridge::Ridge(SplitMix& rng, double baseY, double amplitude, double waves) {
    // Each wave gets a random phase, and the second runs 1.7 to 2.6 times faster, so the hills do
    // not look like one plain sine.
    const double p1 = rng.range(0, 2 * M_PI), p2 = rng.range(0, 2 * M_PI), w2 = waves * rng.range(1.7, 2.6);
    // Samples run from 0 to 664, one step past the right edge, so that at(kSize) still has a
    // right-hand neighbour to interpolate with.
    for (int x = 0; x <= static_cast<int>(kSize) + 4; x += 4) {
        const double u = x / kSize * 2 * M_PI;
        // The weights 0.7 and 0.3 add up to 1, which keeps the line within amplitude of baseY.
        m_y.push_back(baseY - amplitude * (0.7 * std::sin(u * waves + p1) + 0.3 * std::sin(u * w2 + p2)));
    }
}

double Ridge::at(double x) const {
    // Clamping comes before the cast because a negative value cannot be converted to size_t. An x
    // of 10 gives f = 2.5, so the result lies halfway between samples 2 and 3.
    const double f = std::clamp(x, 0.0, kSize) / 4.0;
    const size_t i = std::min(static_cast<size_t>(f), m_y.size() - 2);
    return m_y[i] + (m_y[i + 1] - m_y[i]) * (f - static_cast<double>(i));
}

void Ridge::path(cairo_t* cr) const {
    // Starts and ends on the bottom edge, so closing the path runs along it. The last sample sits
    // at kSize + 4, which is why the right side drops from there.
    cairo_move_to(cr, 0, kSize);
    for (size_t i = 0; i < m_y.size(); ++i) cairo_line_to(cr, static_cast<double>(i) * 4, m_y[i]);
    cairo_line_to(cr, kSize + 4, kSize);
    cairo_close_path(cr);
}

void sky(cairo_t* cr, SplitMix& rng, int mood, double horizon, double hue) {
    Stops stops;
    Rgb sunColour{1, 0.95, 0.7};
    switch (mood) {
    case 0: stops = {{0, hsv(hue + 210, 0.65, 0.85)}, {0.6, hsv(hue + 200, 0.4, 0.95)}, {1, hsv(hue + 190, 0.15, 1)}}; break;
    case 1:
        stops = {{0, hsv(hue + 250, 0.55, 0.45)}, {0.45, hsv(hue + 330, 0.5, 0.85)}, {0.8, hsv(hue + 25, 0.7, 1)}, {1, hsv(hue + 45, 0.6, 1)}};
        sunColour = {1, 0.8, 0.45};
        break;
    case 2: stops = {{0, hsv(hue + 235, 0.7, 0.18)}, {0.7, hsv(hue + 225, 0.6, 0.38)}, {1, hsv(hue + 260, 0.45, 0.5)}}; break;
    default:
        stops = {{0, hsv(hue + 200, 0.35, 0.9)}, {0.5, hsv(hue + 300, 0.2, 0.97)}, {1, hsv(hue + 30, 0.3, 1)}};
        sunColour = {1, 0.9, 0.75};
        break;
    }
    // The rectangle reaches 2 units below the horizon while the gradient ends on it. Cairo extends
    // the last stop colour over that strip, so ground drawn at the horizon leaves no seam.
    fillLinear(cr, 0, 0, kSize, horizon + 2, 0, 0, 0, horizon, stops);
    // A sideways wash of a neighbouring hue keeps the left and right of the sky apart.
    cairo_pattern_t* side = cairo_pattern_create_linear(0, 0, kSize, 0);
    const Rgb wash = mood == 2 ? hsv(hue + 280, 0.6, 0.5) : hsv(hue + (mood == 1 ? 10 : 170), 0.5, 1);
    const bool leftWash = rng.chance(0.5);
    cairo_pattern_add_color_stop_rgba(side, 0, wash.r, wash.g, wash.b, leftWash ? 0.35 : 0);
    cairo_pattern_add_color_stop_rgba(side, 1, wash.r, wash.g, wash.b, leftWash ? 0 : 0.35);
    cairo_set_source(cr, side);
    cairo_rectangle(cr, 0, 0, kSize, horizon + 2);
    cairo_fill(cr);
    cairo_pattern_destroy(side);

    // A sunset sun hangs 30 to 90 above the horizon; in other moods the sun or moon stays between
    // 70 and half the horizon height, which needs a horizon above 140 to leave any room.
    const double sx = rng.range(90, kSize - 90), sy = mood == 1 ? horizon - rng.range(30, 90) : rng.range(70, horizon * 0.5);
    if (mood == 2) {
        // Stars go first so that the moon's disc covers those behind it.
        for (int i = 0; i < 160; ++i) {
            setColour(cr, {1, 1, 0.9}, rng.range(0.3, 0.95));
            cairo_arc(cr, rng.range(0, kSize), rng.range(0, horizon), rng.range(0.6, 1.8), 0, 2 * M_PI);
            cairo_fill(cr);
        }
        glow(cr, sx, sy, 110, {0.8, 0.85, 1}, 0.35);
        setColour(cr, {0.97, 0.95, 0.85});
        cairo_arc(cr, sx, sy, 34, 0, 2 * M_PI);
        cairo_fill(cr);
        setColour(cr, {0.8, 0.78, 0.7}, 0.6);
        for (int i = 0; i < 4; ++i) {
            // A spot lies at most about 25.5 from the centre on the diagonal and has a radius up
            // to 7, so it stays inside the moon's radius of 34.
            cairo_arc(cr, sx + rng.range(-18, 18), sy + rng.range(-18, 18), rng.range(3, 7), 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else {
        glow(cr, sx, sy, 170, sunColour, 0.55);
        setColour(cr, sunColour);
        cairo_arc(cr, sx, sy, mood == 1 ? 46 : 36, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

std::vector<std::pair<double, double>> mountainPath(cairo_t* cr, SplitMix& rng, double baseY, double height, int peaks) {
    std::vector<std::pair<double, double>> tops;
    cairo_move_to(cr, 0, kSize);
    cairo_line_to(cr, 0, baseY - rng.range(0.1, 0.4) * height);
    // Each peak owns a slot of this width. Within it the shoulder falls at 0.05 to 0.25, the peak
    // at 0.3 to 0.7 and the dip at 0.8 to 1.0, so x never runs backwards. Peaks are therefore
    // returned from left to right.
    const double step = kSize / peaks;
    for (int i = 0; i < peaks; ++i) {
        const double px = step * (i + rng.range(0.3, 0.7));
        const double py = baseY - height * rng.range(0.55, 1.0);
        // A shoulder on the way up gives the ridge some character.
        const double sx = step * (i + rng.range(0.05, 0.25));
        cairo_line_to(cr, sx, baseY - height * rng.range(0.15, 0.4));
        cairo_line_to(cr, px, py);
        tops.push_back({px, py});
        cairo_line_to(cr, step * (i + 1) - step * rng.range(0.0, 0.2), baseY - height * rng.range(0.05, 0.35));
    }
    cairo_line_to(cr, kSize, baseY - rng.range(0.1, 0.4) * height);
    cairo_line_to(cr, kSize, kSize);
    cairo_close_path(cr);
    return tops;
}

void cloud(cairo_t* cr, SplitMix& rng, double cx, double cy, double width, Rgb c, double alpha) {
    const int puffs = rng.between(4, 7);
    // Any old path is dropped because the puffs and the flat base are filled together as one
    // shape. Filling them one by one would show darker overlaps when alpha is below 1.
    cairo_new_path(cr);
    for (int i = 0; i < puffs; ++i) {
        const double t = (i + 0.5) / puffs;
        // The sine makes the middle puffs largest: about 0.30 of the width at the centre, against
        // 0.21 for the outermost of four, before the random factor.
        const double r = width * (0.16 + 0.14 * std::sin(t * M_PI)) * rng.range(0.85, 1.15);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx - width / 2 + t * width, cy - r * 0.35, r, 0, 2 * M_PI);
    }
    ellipsePath(cr, cx, cy, width * 0.5, width * 0.12);
    setColour(cr, darker(c, 0.12), alpha * 0.5);
    cairo_save(cr);
    cairo_translate(cr, 0, width * 0.04);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    setColour(cr, c, alpha);
    cairo_fill(cr);
}

void roundTree(cairo_t* cr, SplitMix& rng, double x, double groundY, double h, Rgb leaf, Rgb trunk) {
    setColour(cr, trunk);
    cairo_rectangle(cr, x - h * 0.06, groundY - h * 0.5, h * 0.12, h * 0.5);
    cairo_fill(cr);
    const double r = h * 0.3;
    const double cy = groundY - h * 0.62;
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5 + rng.range(0, 0.6);
        // The five blobs go from dark to the plain leaf colour, and later ones cover earlier ones,
        // so the shaded blobs remain underneath.
        setColour(cr, mix(darker(leaf, 0.25), leaf, i / 4.0));
        cairo_arc(cr, x + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.35, r * rng.range(0.6, 0.8), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    setColour(cr, lighter(leaf, 0.25), 0.8);
    cairo_arc(cr, x - r * 0.25, cy - r * 0.3, r * 0.35, 0, 2 * M_PI);
    cairo_fill(cr);
}

void pineTree(cairo_t* cr, double x, double groundY, double h, Rgb leaf, Rgb trunk) {
    setColour(cr, trunk);
    cairo_rectangle(cr, x - h * 0.05, groundY - h * 0.2, h * 0.1, h * 0.2);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // Tiers are drawn from the top down, each wider and darker than the last. Their tops are
        // at 1.0, 0.78 and 0.56 of h and their bottoms at 0.45, 0.27 and 0.09, so they overlap
        // without gaps and leave only the foot of the trunk showing.
        const double top = groundY - h * (1.0 - i * 0.22);
        const double bottom = groundY - h * (0.45 - i * 0.18);
        const double half = h * (0.2 + i * 0.08);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, bottom);
        cairo_line_to(cr, x - half, bottom);
        cairo_close_path(cr);
        setColour(cr, mix(leaf, darker(leaf, 0.3), i / 2.0));
        cairo_fill(cr);
    }
}

// x is the left wall, not the centre as for the trees. The roof overhangs by a tenth of w on both
// sides and rises 0.4 to 0.65 of w above h, so the house is taller than h.
void house(cairo_t* cr, SplitMix& rng, double x, double groundY, double w, double h, Rgb wall, Rgb roof, bool lit) {
    setColour(cr, wall);
    cairo_rectangle(cr, x, groundY - h, w, h);
    cairo_fill(cr);
    setColour(cr, darker(wall, 0.18));
    cairo_rectangle(cr, x + w * 0.75, groundY - h, w * 0.25, h);
    cairo_fill(cr);
    cairo_move_to(cr, x - w * 0.1, groundY - h);
    cairo_line_to(cr, x + w / 2, groundY - h - w * rng.range(0.4, 0.65));
    cairo_line_to(cr, x + w * 1.1, groundY - h);
    cairo_close_path(cr);
    setColour(cr, roof);
    cairo_fill(cr);
    const Rgb glass = lit ? Rgb{1.0, 0.85, 0.4} : Rgb{0.55, 0.75, 0.9};
    // Window sides come from the width alone, so in a low, wide house they reach down towards the
    // door, which is painted last.
    const double ww = w * 0.2;
    for (int i = 0; i < 2; ++i) {
        setColour(cr, glass);
        cairo_rectangle(cr, x + w * (0.12 + i * 0.45), groundY - h * 0.8, ww, ww);
        cairo_fill(cr);
        setColour(cr, darker(wall, 0.4), 0.6);
        cairo_set_line_width(cr, 1.2);
        cairo_rectangle(cr, x + w * (0.12 + i * 0.45), groundY - h * 0.8, ww, ww);
        cairo_stroke(cr);
    }
    setColour(cr, darker(roof, 0.3));
    cairo_rectangle(cr, x + w * 0.4, groundY - h * 0.45, w * 0.2, h * 0.45);
    cairo_fill(cr);
}

void flower(cairo_t* cr, double cx, double cy, double radius, int petals, double turn, Rgb petal, Rgb centre) {
    for (int i = 0; i < petals; ++i) {
        const double a = turn + i * 2 * M_PI / petals;
        cairo_save(cr);
        // A petal's centre sits at 0.55 of the radius and its half-length is 0.5, so the tips
        // reach 1.05 times the radius.
        cairo_translate(cr, cx + std::cos(a) * radius * 0.55, cy + std::sin(a) * radius * 0.55);
        cairo_rotate(cr, a);
        ellipsePath(cr, 0, 0, radius * 0.5, radius * 0.26);
        cairo_restore(cr);
        setColour(cr, i % 2 ? petal : lighter(petal, 0.18));
        cairo_fill(cr);
    }
    setColour(cr, centre);
    cairo_arc(cr, cx, cy, radius * 0.26, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, darker(centre, 0.3), 0.7);
    cairo_arc(cr, cx + radius * 0.06, cy + radius * 0.06, radius * 0.12, 0, 2 * M_PI);
    cairo_fill(cr);
}

void fish(cairo_t* cr, SplitMix& rng, double cx, double cy, double len, bool right, Rgb body, Rgb accent) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The fish is built facing right around the origin, so a mirrored x axis is enough to turn it.
    if (!right) cairo_scale(cr, -1, 1);
    const double h = len * rng.range(0.3, 0.45);
    // Tail, then body, stripes clipped to the body, fin and eye.
    cairo_move_to(cr, -len * 0.38, 0);
    cairo_line_to(cr, -len * 0.62, -h * 0.55);
    cairo_line_to(cr, -len * 0.56, 0);
    cairo_line_to(cr, -len * 0.62, h * 0.55);
    cairo_close_path(cr);
    setColour(cr, accent);
    cairo_fill(cr);
    ellipsePath(cr, 0, 0, len * 0.45, h / 2);
    setColour(cr, body);
    cairo_fill_preserve(cr);
    // The preserved body path becomes the clip, and restore is what lifts it again. Without the
    // pair, the fin would be cut off at the body's outline.
    cairo_save(cr);
    cairo_clip(cr);
    setColour(cr, accent, 0.85);
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, -len * 0.2 + i * len * 0.18, -h, len * 0.06, 2 * h);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, -len * 0.05, -h * 0.45);
    cairo_line_to(cr, len * 0.12, -h * 0.85);
    cairo_line_to(cr, len * 0.2, -h * 0.4);
    cairo_close_path(cr);
    setColour(cr, darker(accent, 0.15));
    cairo_fill(cr);
    setColour(cr, {1, 1, 1});
    cairo_arc(cr, len * 0.28, -h * 0.08, len * 0.06, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, {0.05, 0.05, 0.1});
    cairo_arc(cr, len * 0.3, -h * 0.08, len * 0.03, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void bird(cairo_t* cr, double x, double y, double span, Rgb c) {
    setColour(cr, c, 0.85);
    // Small birds keep a visible stroke: a span of 10 would give 0.9 and is raised to 1.5. Line
    // width and round caps stay set on the context after the call.
    cairo_set_line_width(cr, std::max(1.5, span * 0.09));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x - span / 2, y - span * 0.1);
    cairo_curve_to(cr, x - span * 0.3, y - span * 0.35, x - span * 0.1, y - span * 0.2, x, y);
    cairo_curve_to(cr, x + span * 0.1, y - span * 0.2, x + span * 0.3, y - span * 0.35, x + span / 2, y - span * 0.1);
    cairo_stroke(cr);
}

void butterfly(cairo_t* cr, double x, double y, double size, double tilt, Rgb wing, Rgb spot) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    // side mirrors the x offsets only, so both wings match before the tilt. The body comes last to
    // hide where they meet.
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, side * size * 0.45, -size * 0.25, size * 0.45, size * 0.35);
        ellipsePath(cr, side * size * 0.35, size * 0.3, size * 0.3, size * 0.25);
        setColour(cr, wing);
        cairo_fill(cr);
        setColour(cr, spot);
        cairo_arc(cr, side * size * 0.5, -size * 0.3, size * 0.14, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    ellipsePath(cr, 0, 0, size * 0.08, size * 0.5);
    setColour(cr, {0.15, 0.1, 0.1});
    cairo_fill(cr);
    cairo_restore(cr);
}

void speckle(cairo_t* cr, SplitMix& rng, double x, double y, double w, double h, int count, double radius, Rgb c,
             double alpha) {
    for (int i = 0; i < count; ++i) {
        const Rgb shade = mix(c, rng.chance(0.5) ? Rgb{1, 1, 1} : Rgb{0, 0, 0}, rng.range(0, 0.25));
        setColour(cr, shade, alpha);
        // Dot centres stay in the rectangle, but the dots may stick out by up to 1.3 times radius.
        cairo_arc(cr, x + rng.range(0, w), y + rng.range(0, h), radius * rng.range(0.5, 1.3), 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace assetgen::art

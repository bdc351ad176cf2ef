// Ornamental pictures: geometric compositions, a tile mosaic, a mandala and a patchwork quilt.
// Each keeps a colour drift across the whole picture, so repeated shapes still differ by place.

#include "Paint.h"
#include "Scenes.h"

#include <cmath>

namespace assetgen::art {

namespace {

// A hue that drifts across the canvas: every region of a pattern gets its own shade.
Rgb drift(double hue, double x, double y, double s, double v) {
    // Hue moves 110 degrees from left to right and 60 from top to bottom, so opposite corners at
    // the top left and bottom right are 170 degrees apart. The middle of the canvas, at 330 by
    // 330, is shifted by 85. Sums beyond 360 are fine because hsv wraps them.
    return hsv(hue + x / 660.0 * 110 + y / 660.0 * 60, s, v);
}

}  // namespace

void paintGeometric(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    const int kind = a.variant % 4;
    if (kind == 0) {
        // Triangle grid, each triangle a step of the drifting palette with a random lightness.
        const double s = 66;
        // Ten cells of 66 span the 660 canvas exactly. The eleventh row and column start on the
        // far edge, out of sight, yet still take draws from rng, so dropping them would change the
        // picture.
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 11; ++c) {
                const double x = c * s, y = r * s;
                const bool flip = rng.chance(0.5);
                for (int t = 0; t < 2; ++t) {
                    if (flip) {
                        cairo_move_to(cr, x, y);
                        cairo_line_to(cr, x + s, y);
                        cairo_line_to(cr, t ? x + s : x, y + s);
                    } else {
                        cairo_move_to(cr, t ? x + s : x, y);
                        cairo_line_to(cr, x + s, y + s);
                        cairo_line_to(cr, x, y + s);
                    }
                    cairo_close_path(cr);
                    // Both triangles use the cell's corner for the drift, so they share a hue and
                    // differ only in saturation and value.
                    setColour(cr, drift(a.hue, x, y, rng.range(0.4, 0.8), rng.range(0.65, 1)));
                    cairo_fill(cr);
                }
                if (rng.chance(0.25)) {
                    setColour(cr, {1, 1, 1}, 0.8);
                    cairo_arc(cr, x + s / 2, y + s / 2, s * rng.range(0.12, 0.25), 0, 2 * M_PI);
                    cairo_fill(cr);
                }
            }
    } else if (kind == 1) {
        // Concentric rings broken into arcs of different colours around an off-centre point.
        fillLinear(cr, 0, 0, 660, 660, 0, 0, 660, 660, {{0, hsv(a.hue + 200, 0.4, 0.3)}, {1, hsv(a.hue + 260, 0.5, 0.2)}});
        // With the centre far from the middle, the largest ring, of radius 480, does not reach the
        // opposite corner, so the background gradient shows there as well as in the gaps.
        const double cx = rng.range(230, 430), cy = rng.range(230, 430);
        for (int ring = 16; ring >= 1; --ring) {
            // Rings are 30 apart but only 26 thick, which leaves a gap of 4. The innermost runs
            // from radius 30 to 4, so the inner radius never turns negative.
            const double r = ring * 30;
            double ang = rng.range(0, 2 * M_PI);
            const double end = ang + 2 * M_PI;
            while (ang < end) {
                // The last arc is cut to what remains of the turn, so it cannot run over the first
                // one. The loop must end because ang grows by at least 0.05 each time.
                const double span = std::min(end - ang, rng.range(0.3, 1.4));
                cairo_new_path(cr);
                cairo_arc(cr, cx, cy, r, ang, ang + span);
                // The inner edge is traced backwards so that the two arcs and their joining lines
                // enclose a band instead of a whole disc.
                cairo_arc_negative(cr, cx, cy, r - 26, ang + span, ang);
                cairo_close_path(cr);
                setColour(cr, hsv(a.hue + ring * 17 + ang * 25, rng.range(0.45, 0.85), rng.range(0.7, 1)));
                cairo_fill(cr);
                ang += span + 0.05;
            }
        }
    } else if (kind == 2) {
        // Modernist composition: big overlapping circles, half discs and bars.
        fillLinear(cr, 0, 0, 660, 660, 0, 0, 0, 660, {{0, hsv(a.hue + 40, 0.15, 0.97)}, {1, hsv(a.hue + 30, 0.25, 0.88)}});
        for (int i = 0; i < 26; ++i) {
            // Base hues lie on steps of 60 degrees with up to 10 of jitter, which keeps the
            // palette to a few clearly separate colours.
            const Rgb c = hsv(a.hue + rng.between(0, 5) * 60 + rng.range(-10, 10), rng.range(0.5, 0.9), rng.range(0.6, 1));
            const double x = rng.range(0, 660), y = rng.range(0, 660), r = rng.range(30, 150);
            const int shape = rng.between(0, 3);
            cairo_new_path(cr);
            if (shape == 0) cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            else if (shape == 1) {
                cairo_arc(cr, x, y, r, rng.between(0, 3) * M_PI / 2, rng.between(0, 3) * M_PI / 2 + M_PI);
                cairo_close_path(cr);
            } else if (shape == 2) cairo_rectangle(cr, x - r, y - r * 0.15, 2 * r, r * 0.3);
            else {
                cairo_move_to(cr, x, y - r);
                cairo_line_to(cr, x + r, y + r * 0.7);
                cairo_line_to(cr, x - r, y + r * 0.7);
                cairo_close_path(cr);
            }
            setColour(cr, c, 0.85);
            cairo_fill(cr);
        }
        setColour(cr, {0.1, 0.1, 0.15}, 0.8);
        cairo_set_line_width(cr, 6);
        // The five lines gather in one path and are stroked once, so crossings do not get darker
        // despite the partial alpha.
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(cr, rng.range(0, 660), rng.range(0, 660));
            cairo_line_to(cr, rng.range(0, 660), rng.range(0, 660));
        }
        cairo_stroke(cr);
    } else {
        // Hexagon honeycomb with a lighter cell centre and a second hue by position.
        const double r = 38, w = r * std::sqrt(3.0);
        // Starting at -1 fills the edges, where shifted rows and pointed corners would leave
        // holes.
        for (int row = -1; row < 13; ++row)
            for (int col = -1; col < 12; ++col) {
                // Odd rows move right by half a cell. For row -1 the remainder is -1, which still
                // counts as true, so that row is shifted as well.
                const double x = col * w + (row % 2 ? w / 2 : 0), y = row * r * 1.5;
                cairo_new_path(cr);
                // The first corner is at 30 degrees, so the cells stand on a point. After
                // cairo_new_path the first line_to acts as a move_to.
                for (int k = 0; k < 6; ++k) cairo_line_to(cr, x + r * std::cos(M_PI / 6 + k * M_PI / 3), y + r * std::sin(M_PI / 6 + k * M_PI / 3));
                cairo_close_path(cr);
                const Rgb c = drift(a.hue, x, y, rng.range(0.45, 0.8), rng.range(0.6, 0.95));
                setColour(cr, c);
                // The path is kept for the outline, and the stroke then consumes it, so the
                // decoration starts from an empty path.
                cairo_fill_preserve(cr);
                setColour(cr, darker(c, 0.4));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                const int deco = rng.between(0, 2);
                setColour(cr, lighter(c, 0.5));
                if (deco == 0) cairo_arc(cr, x, y, r * 0.35, 0, 2 * M_PI);
                else if (deco == 1) starPath(cr, x, y, r * 0.5, r * 0.22, 6);
                else cairo_rectangle(cr, x - r * 0.3, y - r * 0.3, r * 0.6, r * 0.6);
                cairo_fill(cr);
            }
    }
}

void paintMosaic(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    // The motif, read through small stone tiles: rays and rings around a sun, or waves.
    const int motif = a.variant % 3;
    const double cx = rng.range(200, 460), cy = rng.range(200, 460);
    // Gives the picture's colour at one point. The loop below asks once per tile, at its
    // unjittered centre, so a tile has a single flat colour and the motif keeps its shape however
    // the stones are shaken.
    auto colourAt = [&](double x, double y) -> Rgb {
        const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy), ang = std::atan2(dy, dx);
        if (motif == 0) {
            if (d < 90) return hsv(a.hue + 45, 0.8, 1);
            if (d < 110) return hsv(a.hue + 20, 0.85, 0.9);
            // The angle is shifted to 0 to 2 pi and cut into 16 sectors, half of each being a ray.
            // Adding d * 0.002 twists them with distance: at d = 300 the shift is 0.6 radians,
            // about one and a half sectors, so the rays curl.
            const bool ray = std::fmod(ang + M_PI + d * 0.002, M_PI / 8) < M_PI / 16;
            return ray ? hsv(a.hue + 35 + d * 0.05, 0.6, 0.98) : hsv(a.hue + 200 + d * 0.08, 0.55, 0.75);
        }
        if (motif == 1) {
            // Sea waves under a sky with a low sun: bands of deep, mid and foam colours.
            if (y < 250) {
                // The sun follows the random cx but has a fixed height: its lowest point is at
                // 240, just above the waterline at 250.
                if ((x - cx) * (x - cx) + (y - 170) * (y - 170) < 70 * 70) return hsv(a.hue + 40, 0.75, 1);
                return hsv(a.hue + 200 + y * 0.1, 0.35 + y / 900, 0.98 - y / 1400);
            }
            // The inner sine bends the crests sideways with depth, and the outer one lifts them by
            // up to 28. Since y is at least 250 here, wave stays above 220, so band is positive
            // and band % 4 is a valid index. With y = 300 and no lift, band is 8 and picks the
            // first tone.
            const double wave = std::sin(x * 0.03 + std::sin(y * 0.013) * 2.5) * 28 + y;
            const int band = static_cast<int>(wave / 34);
            const Rgb tones[4] = {hsv(a.hue + 205, 0.8, 0.55), hsv(a.hue + 185, 0.7, 0.75), hsv(a.hue + 175, 0.35, 0.95),
                                  hsv(a.hue + 215, 0.75, 0.4)};
            return darker(tones[band % 4], (y - 250) / 1500);
        }
        const int ring = static_cast<int>(d / 45);
        // Rings are 45 wide and step the hue by 28 degrees. A positive angle means below the
        // centre, because y grows downwards, so the lower half is shifted by 15 degrees.
        return hsv(a.hue + ring * 28 + (ang > 0 ? 15 : 0), 0.65, ring % 2 ? 0.95 : 0.7);
    };
    // Painted over the whole surface first, this colour shows as grout wherever the tiles leave
    // gaps.
    setColour(cr, {0.92, 0.9, 0.85});
    cairo_paint(cr);
    const double tile = 22;
    for (double y = 0; y < 660; y += tile)
        for (double x = (static_cast<int>(y / tile) % 2) * tile / 2 - tile; x < 660; x += tile) {
            const Rgb c = colourAt(x + tile / 2, y + tile / 2);
            const double jx = rng.range(-1.5, 1.5), jy = rng.range(-1.5, 1.5), shrink = rng.range(1.5, 3.5);
            cairo_save(cr);
            cairo_translate(cr, x + tile / 2 + jx, y + tile / 2 + jy);
            cairo_rotate(cr, rng.range(-0.12, 0.12));
            // The rectangle is centred on the origin so the tile turns about its own middle. Its
            // side is 18.5 to 20.5, and its points are already placed when restore removes the
            // rotation, so it can be filled afterwards.
            cairo_rectangle(cr, -tile / 2 + shrink / 2, -tile / 2 + shrink / 2, tile - shrink, tile - shrink);
            cairo_restore(cr);
            setColour(cr, mix(c, rng.chance(0.5) ? Rgb{1, 1, 1} : Rgb{0, 0, 0}, rng.range(0, 0.15)));
            cairo_fill(cr);
        }
    // A border of larger tiles.
    for (int i = 0; i < 30; ++i) {
        const double p = i * 22.0;
        for (auto [x, y] : {std::pair{p, 0.0}, std::pair{p, 638.0}, std::pair{0.0, p}, std::pair{638.0, p}}) {
            cairo_rectangle(cr, x + 2, y + 2, 18, 18);
            setColour(cr, i % 2 ? hsv(a.hue + 10, 0.7, 0.55) : hsv(a.hue + 40, 0.3, 0.95));
            cairo_fill(cr);
        }
    }
}

void paintMandala(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    const double cx = 330, cy = 330;
    fillLinear(cr, 0, 0, 660, 660, 0, 0, 660, 660, {{0, hsv(a.hue + 260, 0.5, 0.35)}, {1, hsv(a.hue + 200, 0.6, 0.25)}});
    // Corner ornaments.
    for (int k = 0; k < 4; ++k) {
        // The low bit of k picks left or right and the high bit top or bottom. Discs are then
        // stacked from radius 180 down to 36, since a smaller one drawn first would be hidden.
        const double x = k % 2 ? 660 : 0, y = k / 2 ? 660 : 0;
        for (int r = 5; r >= 1; --r) {
            cairo_arc(cr, x, y, r * 36, 0, 2 * M_PI);
            setColour(cr, hsv(a.hue + k * 70 + r * 20, 0.55, r % 2 ? 0.8 : 0.55));
            cairo_fill(cr);
        }
    }
    // The fold is even so that fold / 2 below gives the central star a whole number of points: a
    // fold of 10 makes a five-pointed star.
    const int fold = 8 + 2 * rng.between(0, 4);
    // Works inwards from radius 309 to 30, so inner rings overlap outer ones. The shape is drawn
    // once per ring to keep the ring symmetrical, and rings 6 to 9 carry twice as many motifs to
    // fill their longer circumference.
    for (int ring = 9; ring >= 0; --ring) {
        const double r = 30 + ring * 31;
        const int shape = rng.between(0, 2);
        for (int i = 0; i < fold * (ring > 5 ? 2 : 1); ++i) {
            const int n = fold * (ring > 5 ? 2 : 1);
            // Odd rings turn by half a step, so their motifs sit between those of a neighbour with
            // the same count. With n = 8 the step is 45 degrees and the shift 22.5.
            const double ang = i * 2 * M_PI / n + (ring % 2) * M_PI / n;
            // The colour turns with the angle, so opposite petals are not the same.
            const Rgb c = hsv(a.hue + ring * 36 + ang * 180 / M_PI * 0.5, 0.65, ring % 2 ? 0.95 : 0.75);
            cairo_save(cr);
            cairo_translate(cr, cx + std::cos(ang) * r, cy + std::sin(ang) * r);
            cairo_rotate(cr, ang);
            // The neighbour spacing is 2 pi r / n. This ellipse takes 84% of it and the diamond
            // below 90%, so motifs come close without touching whatever the ring and fold.
            if (shape == 0) ellipsePath(cr, 0, 0, 24, 2 * M_PI * r / n * 0.42);
            else if (shape == 1) {
                cairo_move_to(cr, -22, 0);
                cairo_line_to(cr, 0, -M_PI * r / n * 0.9);
                cairo_line_to(cr, 22, 0);
                cairo_line_to(cr, 0, M_PI * r / n * 0.9);
                cairo_close_path(cr);
            } else {
                // The cap of 20 stops the discs from growing across to the next rings when the
                // spacing is wide.
                cairo_arc(cr, 0, 0, std::min(20.0, M_PI * r / n * 0.8), 0, 2 * M_PI);
            }
            cairo_restore(cr);
            setColour(cr, c);
            cairo_fill_preserve(cr);
            setColour(cr, lighter(c, 0.6), 0.9);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            setColour(cr, darker(c, 0.5));
            cairo_arc(cr, cx + std::cos(ang) * r, cy + std::sin(ang) * r, 3.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    starPath(cr, cx, cy, 34, 14, fold / 2);
    setColour(cr, hsv(a.hue + 50, 0.8, 1));
    cairo_fill(cr);
}

void paintQuilt(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    // Blocks measure 132 for odd variants and 110 for even ones, and both divide the canvas
    // exactly.
    const int blocks = a.variant % 2 ? 5 : 6;
    const double s = 660.0 / blocks;
    for (int r = 0; r < blocks; ++r)
        for (int c = 0; c < blocks; ++c) {
            const double x = c * s, y = r * s;
            const Rgb base = drift(a.hue, x, y, rng.range(0.35, 0.7), rng.range(0.75, 1));
            const Rgb second = hsv(a.hue + rng.between(1, 5) * 60 + r * 10, rng.range(0.4, 0.75), rng.range(0.6, 0.95));
            setColour(cr, base);
            cairo_rectangle(cr, x, y, s, s);
            cairo_fill(cr);
            cairo_save(cr);
            // The clip lets the patterns below run past their block without spilling into the
            // neighbours, and leaves a 4-unit frame of the base colour.
            cairo_rectangle(cr, x + 4, y + 4, s - 8, s - 8);
            cairo_clip(cr);
            setColour(cr, second);
            switch (rng.between(0, 5)) {
            case 0:  // stripes
                // Stripes slant by a full block width on the way down, so they must begin at -s to
                // cover the lower left corner. Each is 9 wide in a pitch of 18.
                for (double t = -s; t < s; t += 18) {
                    cairo_move_to(cr, x + t, y);
                    cairo_line_to(cr, x + t + 9, y);
                    cairo_line_to(cr, x + t + 9 + s, y + s);
                    cairo_line_to(cr, x + t + s, y + s);
                    cairo_close_path(cr);
                }
                cairo_fill(cr);
                break;
            case 1:  // polka dots
                for (double dy = 10; dy < s; dy += 22)
                    for (double dx = 10 + (static_cast<int>(dy) / 22 % 2) * 11; dx < s; dx += 22) cairo_arc(cr, x + dx, y + dy, 5, 0, 2 * M_PI), cairo_new_sub_path(cr);
                cairo_fill(cr);
                break;
            case 2:  // pinwheel of triangles
                // Corners are visited clockwise from the top left. Even k takes its third point on
                // the top or bottom edge and odd k on the left or right edge, so each quarter is
                // half filled and the four triangles seem to spin.
                for (int k = 0; k < 4; ++k) {
                    const double mx = x + s / 2, my = y + s / 2;
                    const double ax = k == 0 || k == 3 ? x : x + s, ay = k < 2 ? y : y + s;
                    cairo_move_to(cr, mx, my);
                    cairo_line_to(cr, ax, ay);
                    cairo_line_to(cr, k % 2 ? ax : mx, k % 2 ? my : ay);
                    cairo_close_path(cr);
                }
                cairo_fill(cr);
                break;
            case 3:  // checker
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j)
                        if ((i + j) % 2) cairo_rectangle(cr, x + i * s / 4, y + j * s / 4, s / 4, s / 4);
                cairo_fill(cr);
                break;
            case 4:  // flower appliqué
                // Unlike the other cases this one needs no fill here, because flower sets its own
                // colours and fills each part.
                flower(cr, x + s / 2, y + s / 2, s * 0.36, rng.between(5, 8), rng.range(0, 2), second, lighter(base, 0.5));
                break;
            default:  // heart
                // Starts at the lower tip, climbs the left lobe to the notch at 0.32 s and returns
                // by the right lobe. The control points mirror each other about the middle, so
                // both must be changed together.
                cairo_move_to(cr, x + s / 2, y + s * 0.8);
                cairo_curve_to(cr, x + s * 0.05, y + s * 0.45, x + s * 0.25, y + s * 0.05, x + s / 2, y + s * 0.32);
                cairo_curve_to(cr, x + s * 0.75, y + s * 0.05, x + s * 0.95, y + s * 0.45, x + s / 2, y + s * 0.8);
                cairo_fill(cr);
                break;
            }
            // Lifts the clip before the next block; otherwise clips would intersect and later
            // blocks would come out empty.
            cairo_restore(cr);
            // Stitching along the block edge.
            const double dash[] = {5, 4};
            cairo_set_dash(cr, dash, 2, 0);
            setColour(cr, {1, 1, 1}, 0.75);
            cairo_set_line_width(cr, 1.5);
            cairo_rectangle(cr, x + 7, y + 7, s - 14, s - 14);
            cairo_stroke(cr);
            // The dash pattern is context state set after the restore, so it has to be cleared by
            // hand or later strokes would be dashed too.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
}

}  // namespace assetgen::art

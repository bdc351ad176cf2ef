// Open-air scenes on land: meadows, a mountain lake, a winter village, balloons over fields.

#include "Paint.h"
#include "Scenes.h"

#include <cmath>

namespace assetgen::art {

// Paints from back to front: sky, clouds and birds, then four ridges with their fields, trees and
// houses, and the flowers last, because a later fill covers what lies under it. Positions and
// sizes are drawn from one generator, so adding or moving a draw also changes what comes after it.
// Coordinates assume a canvas of 660 by 660 with y growing downwards.
void paintMeadow(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    // Odd variants give 1, multiples of four give 0 and the other even ones 3, so 5 maps to 1, 8
    // to 0 and 6 to 3. The season below uses variant / 2 modulo 3, so mood and season together
    // repeat after 12 variants.
    const int mood = a.variant % 2 ? 1 : (a.variant % 4 == 0 ? 0 : 3);
    const double horizon = rng.range(250, 330);
    sky(cr, rng, mood, horizon + 60, a.tint);
    for (int i = 0; i < rng.between(3, 5); ++i)
        cloud(cr, rng, rng.range(60, 600), rng.range(50, horizon - 60), rng.range(90, 170),
              mood == 1 ? Rgb{1, 0.88, 0.85} : Rgb{1, 1, 1});
    for (int i = 0; i < rng.between(3, 7); ++i) bird(cr, rng.range(80, 580), rng.range(60, horizon - 80), rng.range(10, 20), {0.2, 0.2, 0.3});

    // Season: spring greens, summer yellow-greens or autumn oranges.
    const double grass = (a.variant / 2) % 3 == 2 ? 35 : (a.variant / 2) % 3 == 1 ? 75 : 105;
    const int layers = 4;
    for (int l = 0; l < layers; ++l) {
        const double base = horizon + l * 85;
        Ridge ridge(rng, base, 35 - l * 4, rng.range(1.0, 2.2));
        // Runs 0, 1/3, 2/3, 1 from the back ridge to the front one and steers the blend between
        // the hazy and the strong colour. The division needs more than one layer.
        const double depth = static_cast<double>(l) / (layers - 1);
        const Rgb far = mix(hsv(grass + a.tint + 20, 0.35, 0.8), hsv(210, 0.3, 0.85), 0.4);
        const Rgb near = hsv(grass + a.tint - l * 6, 0.75, 0.55 + 0.15 * depth);
        const Rgb colour = mix(far, near, depth);
        ridge.path(cr);
        fillPathLinear(cr, 0, base - 40, 0, base + 160, {{0, lighter(colour, 0.1)}, {1, darker(colour, 0.25)}});
        // Rows of the fields run along the slope.
        setColour(cr, darker(colour, 0.15), 0.25);
        cairo_set_line_width(cr, 2 + l);
        for (int s = 1; s < 4; ++s) {
            cairo_move_to(cr, 0, ridge.at(0) + s * 22);
            for (int x = 0; x <= 660; x += 20) cairo_line_to(cr, x, ridge.at(x) + s * 22 + std::sin(x * 0.02 + s) * 6);
            cairo_stroke(cr);
        }
        if (l == layers - 1) {
            // A winding path from the front ridge down to the bottom edge.
            const double top = rng.range(260, 400);
            const double y0 = ridge.at(top) + 6;
            setColour(cr, {0.86, 0.76, 0.56}, 0.95);
            // The outline runs down the left side and back up the right. It is 16 wide at the
            // ridge and 130 at the bottom edge (top - 60 to top + 70), which makes the path seem
            // to come closer.
            cairo_move_to(cr, top - 8, y0);
            cairo_curve_to(cr, top - 90, y0 + 80, top + 120, 560, top - 60, 660);
            cairo_line_to(cr, top + 70, 660);
            cairo_curve_to(cr, top + 200, 560, top - 30, y0 + 80, top + 8, y0);
            cairo_close_path(cr);
            cairo_fill(cr);
            speckle(cr, rng, top - 60, y0 + 60, 120, 660 - y0, 60, 2, {0.7, 0.6, 0.45}, 0.5);
        }
        const int trees = rng.between(2, 6);
        for (int t = 0; t < trees; ++t) {
            const double x = rng.range(10, 650);
            const double h = 30 + l * 22 + rng.range(-6, 10);
            const Rgb leaf = hsv(grass + rng.range(-20, 25), 0.7, 0.45 + 0.1 * depth);
            if (rng.chance(0.5)) roundTree(cr, rng, x, ridge.at(x) + 4, h, leaf, {0.4, 0.28, 0.18});
            else pineTree(cr, x, ridge.at(x) + 4, h * 1.1, darker(leaf, 0.15), {0.35, 0.25, 0.15});
        }
        if (l == 1 || l == 2) {
            const int houses = rng.between(1, 3);
            for (int h = 0; h < houses; ++h) {
                // x is the left wall. With w at 46 or 58 the right wall ends at 618 at most,
                // inside the canvas.
                const double x = rng.range(40, 560), w = 34 + l * 12;
                house(cr, rng, x, ridge.at(x + w / 2) + 6, w, w * 0.75, hsv(rng.range(20, 60), 0.25, 0.95),
                      hsv(rng.range(-10, 20) + a.tint, 0.65, 0.7), mood == 1);
            }
        }
    }
    // Flowers in the foreground.
    for (int i = 0; i < 70; ++i) {
        // y is drawn first because the size depends on it: lower means nearer, so flowers grow
        // from 4 at 520 to about 12 at 655.
        const double y = rng.range(520, 655);
        flower(cr, rng.range(0, 660), y, 4 + (y - 520) * 0.06, 5, rng.range(0, 3), hsv(rng.range(0, 360), 0.55, 1),
               {1, 0.85, 0.3});
    }
}

// What is painted before the canvas is copied shows up mirrored in the lake: sky, clouds,
// mountains and pines. Ripples, boat and rocks come later and have no reflection, so the place of
// a new step in this method decides whether the water repeats it.
void paintMountainLake(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    const int mood = a.variant % 3 == 1 ? 1 : a.variant % 3 == 2 ? 3 : 0;
    const double shore = rng.range(360, 400);
    sky(cr, rng, mood, shore, a.tint);
    for (int i = 0; i < 3; ++i) cloud(cr, rng, rng.range(60, 600), rng.range(40, 160), rng.range(80, 150), {1, 0.97, 0.95}, 0.8);

    struct Range {
        std::vector<std::pair<double, double>> peaks;
        Rgb colour;
    };
    std::vector<Range> ranges;
    cairo_save(cr);
    // Keeps the mountains above the shore line. A cairo clip can only shrink, so the save and
    // restore around the loop are what give the full canvas back to the trees and the lake.
    cairo_rectangle(cr, 0, 0, 660, shore);
    cairo_clip(cr);
    for (int l = 0; l < 2; ++l) {
        const Rgb rock = l == 0 ? mix(hsv(230 + a.tint, 0.3, 0.7), {1, 1, 1}, 0.2) : hsv(215 + a.tint, 0.35, 0.5);
        const double height = l == 0 ? 230 : 170;
        auto peaks = mountainPath(cr, rng, shore + 2, height, l == 0 ? 3 : 4);
        // Taken before the gradient fill, so that the outline is still at hand afterwards as a
        // clip for snow and shade. The copy belongs to this pass and is released at its end.
        cairo_path_t* path = cairo_copy_path(cr);
        fillPathLinear(cr, 0, shore - height, 0, shore, {{0, lighter(rock, 0.15)}, {1, darker(rock, 0.2)}});
        // Snow on the peaks, kept inside the mountain outline.
        cairo_save(cr);
        cairo_append_path(cr, path);
        cairo_clip(cr);
        for (auto [px, py] : peaks) {
            cairo_move_to(cr, px, py - 2);
            const double drop = (shore - py) * 0.32;
            // Seven points run from px + 1.1 * drop on the right to px - 1.1 * drop on the left,
            // alternating between the full drop and 0.7 of it. With shore 380 and py 180 the drop
            // is 64, so the jagged hem lies 64 and 44.8 below the summit.
            for (int k = 0; k <= 6; ++k)
                cairo_line_to(cr, px + drop * (1.0 - k / 3.0) * 1.1, py + drop * (k % 2 ? 0.7 : 1.0));
            cairo_close_path(cr);
        }
        setColour(cr, {0.97, 0.98, 1});
        cairo_fill(cr);
        // The shaded flank of each peak.
        for (auto [px, py] : peaks) {
            cairo_move_to(cr, px, py);
            cairo_line_to(cr, px + 90, shore);
            cairo_line_to(cr, px + 10, shore);
            cairo_close_path(cr);
        }
        // One fill serves the triangles of the whole range, so the translucent shade does not add
        // up where two of them overlap.
        setColour(cr, {0.1, 0.1, 0.25}, 0.18);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_path_destroy(path);
        ranges.push_back({peaks, rock});
    }
    cairo_restore(cr);
    // Forest line along the shore.
    const Rgb forest = hsv(140 + a.tint, 0.55, 0.35);
    for (int x = -10; x < 680; x += 14) pineTree(cr, x + rng.range(-4, 4), shore + 6, rng.range(30, 55), forest, {0.3, 0.2, 0.1});

    // The lake mirrors the sky and the mountains: copy the upper half, flipped, darkened.
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    // The reflection is painted into the surface it is taken from, so it needs a separate copy to
    // read. The copy holds surface pixels but is drawn back in the units of cr, so the two line up
    // only if cr has no scale or offset of its own.
    cairo_surface_t* copy = cairo_surface_create_similar_image(target, CAIRO_FORMAT_ARGB32, 660, 660);
    cairo_t* cc = cairo_create(copy);
    cairo_set_source_surface(cc, target, 0, 0);
    cairo_paint(cc);
    cairo_destroy(cc);
    fillLinear(cr, 0, shore + 6, 660, 660, 0, shore, 0, 660,
               {{0, hsv(200 + a.tint, 0.6, 0.6)}, {1, hsv(220 + a.tint, 0.7, 0.3)}});
    cairo_save(cr);
    cairo_rectangle(cr, 0, shore + 6, 660, 660 - shore - 6);
    cairo_clip(cr);
    // With the flip this maps row y to 2 * (shore + 6) - y, a mirror at the waterline. For shore
    // 380 the line is 386, and row 336, 50 above it, lands at 436, 50 below. Translating after the
    // flip would push the picture off the top instead.
    cairo_translate(cr, 0, 2 * (shore + 6));
    cairo_scale(cr, 1, -1);
    cairo_set_source_surface(cr, copy, 0, 0);
    cairo_paint_with_alpha(cr, 0.55);
    cairo_restore(cr);
    cairo_surface_destroy(copy);
    // Ripples.
    for (int i = 0; i < 90; ++i) {
        const double y = rng.range(shore + 12, 650);
        const double w = 10 + (y - shore) * 0.2 * rng.range(0.5, 1.5);
        setColour(cr, {1, 1, 1}, rng.range(0.15, 0.4));
        cairo_set_line_width(cr, 1 + (y - shore) / 150);
        const double x = rng.range(0, 660);
        cairo_move_to(cr, x - w / 2, y);
        cairo_line_to(cr, x + w / 2, y);
        cairo_stroke(cr);
    }
    // A small boat and rocks in the front.
    const double bx = rng.range(120, 520), by = rng.range(shore + 90, 560);
    cairo_move_to(cr, bx - 40, by);
    cairo_line_to(cr, bx + 40, by);
    cairo_line_to(cr, bx + 28, by + 14);
    cairo_line_to(cr, bx - 28, by + 14);
    cairo_close_path(cr);
    setColour(cr, hsv(10 + a.hue, 0.7, 0.75));
    cairo_fill(cr);
    setColour(cr, {0.95, 0.9, 0.8});
    cairo_move_to(cr, bx, by - 60);
    cairo_line_to(cr, bx + 30, by - 6);
    cairo_line_to(cr, bx, by - 6);
    cairo_close_path(cr);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        const double rx = rng.range(0, 660), ry = rng.range(600, 670);
        ellipsePath(cr, rx, ry, rng.range(25, 60), rng.range(15, 30));
        fillPathLinear(cr, rx, ry - 30, rx, ry + 20, {{0, {0.6, 0.58, 0.55}}, {1, {0.3, 0.28, 0.3}}});
    }
}

// Night changes more than the sky: it adds the aurora, dims the snow and the pines and is passed
// on to the houses. Ridges go from back to front, and the snowman and the flakes come last so that
// no hill covers them.
void paintWinterVillage(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    const int mood = a.variant % 3 == 0 ? 2 : a.variant % 3 == 1 ? 0 : 3;
    const bool night = mood == 2;
    const double horizon = rng.range(280, 340);
    sky(cr, rng, mood, horizon + 40, a.tint);
    if (night) {
        // Aurora ribbons.
        for (int band = 0; band < 3; ++band) {
            const Rgb c = hsv(120 + band * 40 + a.tint, 0.7, 0.9);
            const double y0 = 60 + band * 40 + rng.range(-10, 10);
            // The ribbon is built from upright strips because its height changes with x, which one
            // linear gradient could not follow. Strip width and step are both 3; wider strips
            // would overlap and show as brighter lines.
            for (int x = 0; x < 660; x += 3) {
                const double y = y0 + 30 * std::sin(x * 0.012 + band * 1.3) + 12 * std::sin(x * 0.04 + band);
                cairo_pattern_t* p = cairo_pattern_create_linear(0, y - 60, 0, y + 10);
                cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
                cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0.28);
                cairo_set_source(cr, p);
                cairo_rectangle(cr, x, y - 60, 3, 70);
                cairo_fill(cr);
                // cairo_set_source holds a reference of its own, so this gives up the one from
                // creation. Without it one pattern would leak per strip.
                cairo_pattern_destroy(p);
            }
        }
    }
    for (int l = 0; l < 3; ++l) {
        const double base = horizon + l * 100;
        Ridge ridge(rng, base, 30, rng.range(0.8, 1.8));
        const Rgb snow = mix(hsv(215 + a.tint, 0.25, night ? 0.55 : 0.9), {1, 1, 1}, l * 0.3);
        ridge.path(cr);
        fillPathLinear(cr, 0, base - 30, 0, base + 120, {{0, lighter(snow, 0.2)}, {1, darker(snow, 0.15)}});
        for (int t = 0; t < rng.between(4, 8); ++t) {
            const double x = rng.range(0, 660), h = 40 + l * 25;
            pineTree(cr, x, ridge.at(x) + 5, h, hsv(160 + rng.range(-15, 15), 0.5, night ? 0.25 : 0.4), {0.3, 0.2, 0.15});
            // Snow on the branches.
            setColour(cr, {1, 1, 1}, 0.85);
            for (int b = 0; b < 3; ++b) {
                const double by = ridge.at(x) + 5 - h * (0.45 - b * 0.18) - 2;
                ellipsePath(cr, x, by, h * (0.16 + b * 0.07), 2.5);
            }
            cairo_fill(cr);
        }
        if (l > 0) {
            for (int h = 0; h < rng.between(2, 4); ++h) {
                const double x = rng.range(20, 580), w = 40 + l * 18;
                // g is the ground line under the middle of the house. Roof snow and smoke are
                // measured from it and rely on the wall height of 0.7 * w passed to house, so a
                // change of that factor must reach them too.
                const double g = ridge.at(x + w / 2) + 8;
                house(cr, rng, x, g, w, w * 0.7, hsv(rng.range(0, 50) + a.tint, 0.45, 0.75), {0.45, 0.3, 0.3}, night);
                // Snow on the roof and a smoking chimney.
                setColour(cr, {0.98, 0.98, 1});
                cairo_rectangle(cr, x - w * 0.12, g - w * 0.7 - 5, w * 1.24, 6);
                cairo_fill(cr);
                for (int s = 0; s < 4; ++s) {
                    setColour(cr, {0.85, 0.85, 0.9}, 0.45 - s * 0.08);
                    cairo_arc(cr, x + w * 0.8 + s * 6, g - w * 1.1 - s * 14, 5 + s * 2, 0, 2 * M_PI);
                    cairo_fill(cr);
                }
            }
        }
    }
    // A snowman and falling snow.
    const double sx = rng.range(80, 580), sy = rng.range(560, 600);
    // From the bottom up the radii are 30, 22 and 14, with centres 0, 40 and 70 above sy.
    // Neighbouring radii add up to 52 and 36, more than the gaps of 40 and 30, so the balls sink
    // into one another.
    for (int i = 0; i < 3; ++i) {
        const double r = 30 - i * 8;
        const double cy = sy - (i == 0 ? 0 : i == 1 ? 40 : 70);
        setColour(cr, {0.98, 0.98, 1});
        cairo_arc(cr, sx, cy, r, 0, 2 * M_PI);
        cairo_fill(cr);
        setColour(cr, {0.7, 0.75, 0.85}, 0.6);
        cairo_arc(cr, sx + r * 0.3, cy + r * 0.2, r * 0.75, -0.2, 1.6);
        cairo_stroke(cr);
    }
    setColour(cr, {0.95, 0.45, 0.1});
    cairo_move_to(cr, sx, sy - 72);
    cairo_line_to(cr, sx + 18, sy - 69);
    cairo_line_to(cr, sx, sy - 66);
    cairo_fill(cr);
    setColour(cr, hsv(a.hue, 0.8, 0.8));
    cairo_rectangle(cr, sx - 18, sy - 58, 36, 7);
    cairo_fill(cr);
    for (int i = 0; i < 220; ++i) {
        setColour(cr, {1, 1, 1}, rng.range(0.5, 0.95));
        cairo_arc(cr, rng.range(0, 660), rng.range(0, 660), rng.range(1, 3.2), 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Two hills of crop strips go over the sky, then the balloons over both. Balloons are painted in
// order of roughly growing size, so the near ones may hide the far ones.
void paintBalloons(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    const double horizon = rng.range(380, 440);
    sky(cr, rng, a.variant % 3 == 1 ? 1 : a.variant % 3 == 2 ? 3 : 0, horizon, a.tint);
    for (int i = 0; i < 7; ++i) cloud(cr, rng, rng.range(40, 620), rng.range(50, horizon - 40), rng.range(70, 150), {1, 1, 1}, 0.85);
    for (int i = 0; i < 6; ++i) bird(cr, rng.range(60, 600), rng.range(50, horizon - 60), rng.range(10, 18), {0.25, 0.25, 0.3});
    // Patchwork fields: strips of different crops on two hills.
    for (int l = 0; l < 2; ++l) {
        Ridge ridge(rng, horizon + l * 90, 25, rng.range(0.6, 1.4));
        cairo_save(cr);
        ridge.path(cr);
        // The strips are plain slanted quadrilaterals that start above the hill, and this clip
        // gives them its outline. It has to end before the trees are drawn, since they rise above
        // the ridge line.
        cairo_clip(cr);
        double x = -40;
        while (x < 700) {
            const double w = rng.range(50, 110);
            const Rgb c = hsv(rng.range(40, 130) + a.tint, rng.range(0.4, 0.75), rng.range(0.6, 0.9));
            cairo_move_to(cr, x, 660);
            cairo_line_to(cr, x + w * 0.6, horizon - 60);
            cairo_line_to(cr, x + w * 1.6, horizon - 60);
            cairo_line_to(cr, x + w, 660);
            cairo_close_path(cr);
            setColour(cr, darker(c, l * 0.08));
            cairo_fill(cr);
            setColour(cr, darker(c, 0.2), 0.35);
            cairo_set_line_width(cr, 1.5);
            // The furrows divide the strip into fifths and shift by the same 0.6 * w at the top,
            // which keeps them parallel to its edges.
            for (int s = 1; s < 5; ++s) {
                cairo_move_to(cr, x + w * s / 5.0, 660);
                cairo_line_to(cr, x + w * 0.6 + w * s / 5.0, horizon - 60);
            }
            cairo_stroke(cr);
            x += w;
        }
        cairo_restore(cr);
        for (int t = 0; t < 6; ++t) {
            const double tx = rng.range(0, 660);
            roundTree(cr, rng, tx, ridge.at(tx) + 4, 28 + l * 14, hsv(110 + rng.range(-20, 20), 0.6, 0.45), {0.35, 0.25, 0.15});
        }
    }
    // The balloons, far ones small and pale.
    const int count = rng.between(8, 11);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const double r = 24 + t * 50 + rng.range(-5, 5);
        // These limits keep the balloon in the sky: the crown stays at least 10 below the top
        // edge, and the basket, which ends 1.82 * r below cy, comes down to about the horizon at
        // the lowest.
        const double cx = rng.range(r, 660 - r), cy = rng.range(r + 10, horizon - r * 1.8);
        const Rgb c1 = hsv(a.hue + i * 57 + rng.range(0, 30), 0.75, 0.95), c2 = hsv(a.hue + i * 57 + 160, 0.6, 1);
        cairo_save(cr);
        cairo_move_to(cr, cx, cy + r * 1.35);
        cairo_curve_to(cr, cx - r * 0.3, cy + r * 1.1, cx - r * 1.05, cy + r * 0.55, cx - r, cy);
        cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
        cairo_curve_to(cr, cx + r * 1.05, cy + r * 0.55, cx + r * 0.3, cy + r * 1.1, cx, cy + r * 1.35);
        cairo_close_path(cr);
        // Keeps the path for the base fill and at the same time confines the stripes, band and
        // highlight to the envelope. The stripes are longer than the balloon and depend on being
        // cut here.
        cairo_clip_preserve(cr);
        setColour(cr, c1);
        cairo_fill(cr);
        setColour(cr, c2);
        for (int s = -3; s <= 3; s += 2) {
            ellipsePath(cr, cx + s * r * 0.25, cy + r * 0.2, r * 0.12, r * 1.4);
        }
        cairo_fill(cr);
        setColour(cr, lighter(c1, 0.5), 0.5);
        cairo_rectangle(cr, cx - r, cy + r * 0.35, 2 * r, r * 0.12);
        cairo_fill(cr);
        glow(cr, cx - r * 0.35, cy - r * 0.4, r * 0.7, {1, 1, 1}, 0.35);
        cairo_restore(cr);
        setColour(cr, {0.35, 0.25, 0.2}, 0.9);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, cx - r * 0.18, cy + r * 1.32);
        cairo_line_to(cr, cx - r * 0.14, cy + r * 1.6);
        cairo_move_to(cr, cx + r * 0.18, cy + r * 1.32);
        cairo_line_to(cr, cx + r * 0.14, cy + r * 1.6);
        cairo_stroke(cr);
        setColour(cr, {0.55, 0.38, 0.22});
        cairo_rectangle(cr, cx - r * 0.16, cy + r * 1.6, r * 0.32, r * 0.22);
        cairo_fill(cr);
    }
}

}  // namespace assetgen::art

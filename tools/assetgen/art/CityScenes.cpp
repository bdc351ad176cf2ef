// A city skyline by a river, and outer space.

#include "Paint.h"
#include "Scenes.h"

#include <cmath>

namespace assetgen::art {

// Paints from back to front on a 660 by 660 canvas: sky, clouds, three rows of buildings, the
// water with their reflection, then ripples and the bridge. One random sequence runs through it
// all, so adding or removing a draw changes the shapes that come after it for the same seed.
void paintSkyline(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    constexpr int kMoods[4] = {1, 2, 0, 3};  // sunset, night, day, dawn
    // Variant 5 gives index 1 and so mood 2, night.
    const int mood = kMoods[a.variant % 4];
    const double river = rng.range(470, 510);
    sky(cr, rng, mood, river, a.tint);
    if (mood != 2)
        for (int i = 0; i < 3; ++i) cloud(cr, rng, rng.range(40, 620), rng.range(40, 160), rng.range(80, 150), {1, 0.95, 0.92}, 0.7);
    // Rows run from far to near. Going from k = 0 to k = 1, widths grow from 32..72 to 44..99
    // while heights shrink from 99..330 to 72..240, so the far towers rise behind the near ones.
    for (int layer = 0; layer < 3; ++layer) {
        const double k = layer / 2.0;
        // The row starts at most 30 to the left of the canvas and a building is at least 32 wide,
        // so the left edge is always covered.
        double x = rng.range(-30, 0);
        while (x < 660) {
            const double w = rng.range(40, 90) * (0.8 + 0.3 * k);
            const double h = rng.range(90, 300) * (1.1 - 0.3 * k);
            const double top = river - h;
            // At night the walls are dark and brighten towards the front; in the other moods a
            // pale colour blends into a stronger one, which makes the far rows look hazy.
            const Rgb wall = mood == 2 ? hsv(a.hue + 230 + rng.range(-20, 20), 0.35, 0.2 + 0.15 * k)
                                       : mix(hsv(a.hue + rng.range(180, 260), 0.25, 0.75), hsv(a.hue + rng.range(0, 60), 0.45, 0.6), k);
            // The wall runs 2 below the waterline, leaving no gap; the water painted later covers
            // the excess.
            cairo_rectangle(cr, x, top, w, h + 2);
            fillPathLinear(cr, x, 0, x + w, 0, {{0, lighter(wall, 0.12)}, {0.7, wall}, {1, darker(wall, 0.25)}});
            // Roof shapes: flat, spire or stepped.
            const int roof = rng.between(0, 3);
            setColour(cr, darker(wall, 0.1));
            if (roof == 1) {
                cairo_move_to(cr, x + w * 0.2, top);
                cairo_line_to(cr, x + w / 2, top - w * 0.7);
                cairo_line_to(cr, x + w * 0.8, top);
                cairo_close_path(cr);
                cairo_fill(cr);
            } else if (roof == 2) {
                cairo_rectangle(cr, x + w * 0.2, top - 18, w * 0.6, 18);
                cairo_rectangle(cr, x + w * 0.4, top - 34, w * 0.2, 16);
                cairo_fill(cr);
            } else if (roof == 3) {
                // With y pointing down, the angles from pi to 2 pi trace the upper half of the
                // circle.
                cairo_arc(cr, x + w / 2, top, w * 0.35, M_PI, 2 * M_PI);
                cairo_fill(cr);
            }
            // Windows in a grid; at night many of them light up.
            const Rgb lit = hsv(45 + rng.range(-10, 10), 0.6, 1), dark = darker(wall, 0.35), day = hsv(200 + a.tint, 0.35, 0.95);
            const double cw = rng.range(8, 12), ch = rng.range(10, 14);
            // A window is at most 14 high and starts above river - 16, so it ends clear of the
            // water. The limit on wx likewise leaves 3 at the right wall.
            for (double wy = top + 10; wy < river - 16; wy += ch + 7)
                for (double wx = x + 6; wx < x + w - cw - 3; wx += cw + 6) {
                    // The draw is made for every window, even where the chance is 0, so the mood
                    // does not alter how many numbers a window uses.
                    const bool on = rng.chance(mood == 2 ? 0.55 : mood == 1 ? 0.3 : 0.0);
                    setColour(cr, on ? lit : mood == 0 ? day : dark, mood == 0 ? 0.8 : 1);
                    cairo_rectangle(cr, wx, wy, cw, ch);
                    cairo_fill(cr);
                }
            // Neighbours overlap by up to 6 or stand up to 14 apart, and the rows behind show
            // through the gaps.
            x += w + rng.range(-6, 14);
        }
    }
    // The river mirrors the skyline in broken horizontal strips.
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    // The reflection reads from this snapshot because the water is about to be painted over the
    // target, which should not serve as its own source.
    cairo_surface_t* copy = cairo_surface_create_similar_image(target, CAIRO_FORMAT_ARGB32, 660, 660);
    cairo_t* cc = cairo_create(copy);
    cairo_set_source_surface(cc, target, 0, 0);
    cairo_paint(cc);
    cairo_destroy(cc);
    const Rgb water = mood == 2 ? hsv(a.hue + 230, 0.6, 0.25) : hsv(a.tint + 205, 0.6, 0.55);
    fillLinear(cr, 0, river, 660, 660 - river, 0, river, 0, 660, {{0, lighter(water, 0.15)}, {1, darker(water, 0.3)}});
    for (double y = river; y < 660; y += 3) {
        // Distance below the waterline becomes 1.3 times that distance above it, which squashes
        // the image: with the river at 500, the strip at 600 shows row 370.
        const double srcY = river - (y - river) * 1.3;
        if (srcY < 0) break;
        // Each strip needs its own save and restore: clips intersect, so without them the second
        // strip would have nothing left to paint.
        cairo_save(cr);
        cairo_rectangle(cr, 0, y, 660, 3);
        cairo_clip(cr);
        // The vertical offset lands row srcY on row y, and the sine shifts each strip sideways by
        // up to 5.
        cairo_set_source_surface(cr, copy, 5 * std::sin(y * 0.35), y - srcY);
        // Fades from 0.45 at the waterline towards 0 at the bottom edge.
        cairo_paint_with_alpha(cr, 0.45 * (1 - (y - river) / (660 - river)));
        cairo_restore(cr);
    }
    cairo_surface_destroy(copy);
    for (int i = 0; i < 260; ++i) {
        const double y = rng.range(river + 4, 655), x = rng.range(0, 660), w = rng.range(8, 40);
        // About two in five ripples carry warm light, except by day, when the draw is skipped
        // altogether.
        const bool light = mood != 0 && rng.chance(0.4);
        setColour(cr, light ? Rgb{1, 0.85, 0.45} : Rgb{1, 1, 1}, light ? 0.55 : 0.2);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w, y);
        cairo_stroke(cr);
    }
    // A bridge across the front.
    const double by = river + rng.range(40, 80);
    setColour(cr, hsv(a.hue + 10, 0.6, mood == 2 ? 0.45 : 0.7));
    cairo_rectangle(cr, 0, by, 660, 12);
    cairo_fill(cr);
    cairo_set_line_width(cr, 5);
    for (int i = 0; i < 4; ++i) {
        // Four arches of radius 82, set 165 apart, span 0 to 659. Their tops reach by - 12, just
        // above the deck.
        cairo_arc(cr, 82 + i * 165, by + 70, 82, M_PI, 2 * M_PI);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 12; ++i) {
        setColour(cr, {1, 0.9, 0.6});
        cairo_arc(cr, 28 + i * 55, by - 8, 4, 0, 2 * M_PI);
        cairo_fill(cr);
        if (mood != 0) glow(cr, 28 + i * 55, by - 8, 22, {1, 0.85, 0.5}, 0.4);
    }
}

// Also paints from back to front: gradient, nebula, stars, sparkles, planets and the rocket, which
// may therefore cover a planet.
void paintSpace(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    fillLinear(cr, 0, 0, 660, 660, 0, 0, 660, 660,
               {{0, hsv(a.hue + 250, 0.7, 0.18)}, {0.5, hsv(a.hue + 280, 0.6, 0.12)}, {1, hsv(a.hue + 210, 0.7, 0.2)}});
    // Nebula clouds of several hues.
    const double nebula = std::fmod(a.hue, 120.0) + 200;  // blues, violets and pinks
    for (int i = 0; i < 18; ++i)
        glow(cr, rng.range(0, 660), rng.range(0, 660), rng.range(80, 240), hsv(nebula + rng.range(-40, 60), 0.75, 1),
             rng.range(0.18, 0.4));
    for (int i = 0; i < 800; ++i) {
        const double r = rng.chance(0.05) ? rng.range(1.8, 2.6) : rng.range(0.5, 1.4);
        setColour(cr, mix({1, 1, 1}, hsv(rng.range(0, 360), 0.5, 1), 0.3), rng.range(0.4, 1));
        cairo_arc(cr, rng.range(0, 660), rng.range(0, 660), r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) {
        const double x = rng.range(0, 660), y = rng.range(0, 660);
        starPath(cr, x, y, 9, 1.6, 4);
        setColour(cr, {1, 1, 0.95}, 0.9);
        cairo_fill(cr);
        glow(cr, x, y, 16, {1, 1, 0.9}, 0.4);
    }
    // Planets: banded, some with rings, one big one partly off the canvas.
    const int planets = rng.between(3, 4);
    for (int i = 0; i < planets; ++i) {
        // The first planet is the big one, low and near the left or right side. The smaller ones
        // stay in the upper part and are painted after it, so they can overlap it.
        const double r = i == 0 ? rng.range(130, 190) : rng.range(25, 70);
        const double x = i == 0 ? (rng.chance(0.5) ? rng.range(40, 160) : rng.range(500, 620)) : rng.range(60, 600);
        const double y = i == 0 ? rng.range(420, 600) : rng.range(60, 400);
        const Rgb base = hsv(a.hue + i * 95 + rng.range(0, 40), 0.6, 0.9);
        // The big planet never has a ring, the second always does, and later ones have an even
        // chance.
        const bool ringed = i == 1 || (i > 1 && rng.chance(0.5));
        const double tilt = rng.range(-0.5, 0.5);
        // Paints half of the ring. The back half goes down before the planet and the front half
        // after it, so the planet appears to sit inside.
        auto ring = [&](bool back) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, tilt);
            cairo_scale(cr, 1, 0.28);
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, r * 1.9, back ? M_PI : 0, back ? 2 * M_PI : M_PI);
            // Runs the inner edge backwards, so that with the outer arc it encloses a half band
            // instead of a half disc.
            cairo_arc_negative(cr, 0, 0, r * 1.35, back ? 2 * M_PI : M_PI, back ? M_PI : 0);
            cairo_close_path(cr);
            // Cairo transforms points as they are added, so the path keeps its tilt and flattening
            // after the restore.
            cairo_restore(cr);
            setColour(cr, lighter(hsv(a.hue + i * 95 + 40, 0.4, 0.95), 0.2), 0.85);
            cairo_fill(cr);
        };
        if (ringed) ring(true);
        cairo_save(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        // Confines bands, craters and shading to the disc until the restore, which has to precede
        // the front half of the ring because that reaches beyond the disc.
        cairo_clip(cr);
        setColour(cr, base);
        cairo_paint(cr);
        for (int b = 0; b < 7; ++b) {
            const double by = y - r + rng.range(0, 2 * r);
            cairo_save(cr);
            cairo_translate(cr, x, by);
            // The same tilt as the ring keeps the bands parallel to it.
            cairo_rotate(cr, tilt);
            cairo_rectangle(cr, -r * 1.5, -r * rng.range(0.03, 0.12), r * 3, r * rng.range(0.06, 0.24));
            cairo_restore(cr);
            setColour(cr, b % 2 ? lighter(base, 0.35) : darker(base, 0.25), 0.7);
            cairo_fill(cr);
        }
        if (i == 0)
            for (int c = 0; c < 9; ++c) {
                setColour(cr, darker(base, 0.3), 0.5);
                // The factor 0.7 keeps each crater's centre inside the disc: the furthest corner
                // lies at about 0.99 r.
                cairo_arc(cr, x + rng.range(-r, r) * 0.7, y + rng.range(-r, r) * 0.7, rng.range(6, 22), 0, 2 * M_PI);
                cairo_fill(cr);
            }
        // Night side.
        cairo_pattern_t* shade = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.2, x, y, r * 1.2);
        cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.25);
        cairo_pattern_add_color_stop_rgba(shade, 0.5, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0.05, 0.65);
        cairo_set_source(cr, shade);
        cairo_paint(cr);
        // The context holds its own reference while the pattern is its source, so this gives up
        // only the local one.
        cairo_pattern_destroy(shade);
        cairo_restore(cr);
        if (ringed) ring(false);
    }
    // A little rocket with its flame.
    const double rx = rng.range(150, 500), ry = rng.range(120, 330), ang = rng.range(-0.8, 0.8);
    cairo_save(cr);
    // The parts below use coordinates around the hull's centre, so one move and one turn place the
    // whole rocket.
    cairo_translate(cr, rx, ry);
    cairo_rotate(cr, ang);
    glow(cr, 0, 52, 30, {1, 0.6, 0.2}, 0.8);
    // The flame goes first, and the hull is painted over it where they meet. Its tip varies
    // between 70 and 82.
    cairo_move_to(cr, -9, 34);
    cairo_line_to(cr, 0, 70 + rng.range(0, 12));
    cairo_line_to(cr, 9, 34);
    setColour(cr, {1, 0.8, 0.3});
    cairo_fill(cr);
    ellipsePath(cr, 0, 0, 16, 40);
    setColour(cr, {0.93, 0.93, 0.97});
    cairo_fill(cr);
    cairo_move_to(cr, -16, 16);
    cairo_line_to(cr, -28, 40);
    cairo_line_to(cr, -12, 34);
    // Starts a second outline in the same path; the fill closes both fins by itself.
    cairo_move_to(cr, 16, 16);
    cairo_line_to(cr, 28, 40);
    cairo_line_to(cr, 12, 34);
    setColour(cr, hsv(a.hue, 0.8, 0.85));
    cairo_fill(cr);
    setColour(cr, hsv(a.hue + 190, 0.6, 0.9));
    cairo_arc(cr, 0, -6, 7, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen::art

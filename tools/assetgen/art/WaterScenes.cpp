// Scenes by and under the sea.

#include "Paint.h"
#include "Scenes.h"

#include <cmath>

namespace assetgen::art {

// Paints back to front: sky, sea, island, waves, boats, lighthouse, sand, palm and birds, each
// covering what lies beneath, so moving a block changes what hides what. Every random value comes
// from the one stream behind a.rng, so an added or removed draw shifts all the draws after it and
// repaints the rest of the picture.
void paintSeaside(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    // Variants 0, 1, 2 map to moods 0, 1, 3 and then repeat, so variant 5 gives mood 3 and mood 2
    // is never asked for.
    const int mood = a.variant % 3 == 1 ? 1 : a.variant % 3 == 2 ? 3 : 0;
    const double horizon = rng.range(250, 310);
    sky(cr, rng, mood, horizon, a.tint);
    for (int i = 0; i < 4; ++i) cloud(cr, rng, rng.range(40, 620), rng.range(40, horizon - 70), rng.range(70, 150), {1, 0.98, 0.96}, 0.85);
    // With horizon at most 310 and beach at least 470, the sea is at least 160 high, which keeps
    // the ranges for waves and boats below from turning inside out.
    const double beach = rng.range(470, 530);
    const Rgb sea = hsv(195 + a.tint, 0.75, 0.8);
    // The sea runs 20 past beach because the sand's edge swings up to 8 below it; a shorter fill
    // would leave gaps there.
    fillLinear(cr, 0, horizon, 660, beach - horizon + 20, 0, horizon, 0, beach,
               {{0, darker(sea, 0.25)}, {0.6, sea}, {1, lighter(hsv(170 + a.tint, 0.6, 0.85), 0.2)}});
    // A far island.
    Ridge island(rng, horizon + 2, 18, 1.5);
    // A cairo clip can only shrink, so the save and restore pair is what gives later drawing the
    // whole canvas back.
    cairo_save(cr);
    cairo_rectangle(cr, rng.range(0, 300), 0, rng.range(140, 260), horizon + 2);
    cairo_clip(cr);
    island.path(cr);
    // Mixing 45 percent of the sea colour into the green makes the island look hazy and distant.
    setColour(cr, mix(hsv(150, 0.4, 0.5), sea, 0.45));
    cairo_fill(cr);
    cairo_restore(cr);
    // Waves get bigger towards the shore.
    for (int i = 0; i < 140; ++i) {
        const double y = rng.range(horizon + 6, beach - 6);
        // k runs from near 0 at the horizon to near 1 at the beach and scales width, opacity and
        // thickness. With horizon 300, beach 500 and y 400, k is 0.5: opacity 0.475, line width
        // 2.25, length 18 to 36.
        const double k = (y - horizon) / (beach - horizon);
        const double w = 8 + 40 * k * rng.range(0.5, 1.4);
        const double x = rng.range(-20, 680);
        setColour(cr, {1, 1, 1}, 0.25 + 0.45 * k);
        cairo_set_line_width(cr, 1 + 2.5 * k);
        cairo_move_to(cr, x - w / 2, y);
        cairo_curve_to(cr, x - w / 4, y - 4 * k - 1, x + w / 4, y - 4 * k - 1, x + w / 2, y);
        cairo_stroke(cr);
    }
    // Sail boats.
    for (int i = 0; i < rng.between(2, 4); ++i) {
        const double y = rng.range(horizon + 20, beach - 60);
        // The added 0.4 keeps boats near the horizon visible; s ends up between about 19 and 47,
        // growing towards the shore.
        const double k = 0.4 + (y - horizon) / (beach - horizon);
        const double x = rng.range(40, 620), s = 40 * k;
        setColour(cr, hsv(a.hue + i * 90, 0.6, 0.6));
        cairo_move_to(cr, x - s, y);
        cairo_line_to(cr, x + s, y);
        cairo_line_to(cr, x + s * 0.7, y + s * 0.3);
        cairo_line_to(cr, x - s * 0.7, y + s * 0.3);
        cairo_close_path(cr);
        cairo_fill(cr);
        setColour(cr, i % 2 ? Rgb{1, 1, 0.95} : hsv(a.hue + 40 + i * 70, 0.5, 1));
        // Both sails go into one path and share a single fill; the strip of 0.1 s between them
        // stays open like a mast.
        cairo_move_to(cr, x, y - s * 1.8);
        cairo_line_to(cr, x + s * 0.9, y - s * 0.1);
        cairo_line_to(cr, x, y - s * 0.1);
        cairo_close_path(cr);
        cairo_move_to(cr, x - s * 0.1, y - s * 1.5);
        cairo_line_to(cr, x - s * 0.7, y - s * 0.1);
        cairo_line_to(cr, x - s * 0.1, y - s * 0.1);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // Lighthouse on a rock at one side.
    const bool left = rng.chance(0.5);
    const double lx = left ? rng.range(70, 140) : rng.range(520, 590);
    ellipsePath(cr, lx, beach - 30, 90, 40);
    fillPathLinear(cr, 0, beach - 70, 0, beach, {{0, {0.55, 0.5, 0.48}}, {1, {0.3, 0.28, 0.3}}});
    // The foot at beach - 50 lies inside the rock, whose top is at beach - 70, so the tower seems
    // to stand on it without a gap.
    const double top = beach - 230, base = beach - 50;
    for (int s = 0; s < 6; ++s) {
        const double y0 = top + (base - top) * s / 6.0, y1 = top + (base - top) * (s + 1) / 6.0;
        // Half the width grows from 14 to 24 over six bands of 30, and each band ends as wide as
        // the next begins. Band 2 goes from 17.3 to 19.
        const double w0 = 14 + 10 * s / 6.0, w1 = 14 + 10 * (s + 1) / 6.0;
        cairo_move_to(cr, lx - w0, y0);
        cairo_line_to(cr, lx + w0, y0);
        cairo_line_to(cr, lx + w1, y1);
        cairo_line_to(cr, lx - w1, y1);
        cairo_close_path(cr);
        setColour(cr, s % 2 ? Rgb{0.95, 0.95, 0.92} : hsv(a.tint, 0.75, 0.8));
        cairo_fill(cr);
    }
    setColour(cr, {0.2, 0.2, 0.25});
    cairo_rectangle(cr, lx - 18, top - 32, 36, 32);
    cairo_fill(cr);
    setColour(cr, {1, 0.92, 0.5});
    // The pane is inset in the dark box, leaving a frame of 6 at the sides, and the glow is
    // centred on the pane.
    cairo_rectangle(cr, lx - 12, top - 27, 24, 20);
    cairo_fill(cr);
    glow(cr, lx, top - 17, 70, {1, 0.95, 0.6}, 0.5);
    // Sand, shells, starfish and a palm tree.
    cairo_move_to(cr, 0, beach);
    // a.hue serves only as the phase of the sine here, so the shoreline differs between pictures
    // without another random draw.
    for (int x = 0; x <= 660; x += 10) cairo_line_to(cr, x, beach + 8 * std::sin(x * 0.015 + a.hue));
    cairo_line_to(cr, 660, 660);
    cairo_line_to(cr, 0, 660);
    cairo_close_path(cr);
    fillPathLinear(cr, 0, beach, 0, 660, {{0, {0.98, 0.88, 0.65}}, {1, {0.88, 0.7, 0.45}}});
    setColour(cr, {1, 1, 1}, 0.7);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 0, beach + 2);
    // Must use the same sine as the sand edge, 2 lower, or the foam line would drift off the
    // shore.
    for (int x = 0; x <= 660; x += 10) cairo_line_to(cr, x, beach + 2 + 8 * std::sin(x * 0.015 + a.hue));
    cairo_stroke(cr);
    speckle(cr, rng, 0, beach + 10, 660, 660 - beach, 500, 1.6, {0.75, 0.6, 0.4}, 0.5);
    for (int i = 0; i < 6; ++i) {
        const double x = rng.range(30, 630), y = rng.range(beach + 30, 640);
        if (i % 2) {
            starPath(cr, x, y, 16, 7, 5, rng.range(0, 1));
            setColour(cr, hsv(10 + rng.range(0, 30), 0.7, 0.95));
        } else {
            ellipsePath(cr, x, y, 12, 9);
            setColour(cr, hsv(330 + rng.range(0, 40), 0.3, 1));
        }
        cairo_fill(cr);
    }
    // The palm takes the side opposite the lighthouse. Its crown sits 70 to the right of px, which
    // is why the two ranges are not mirror images.
    const double px = left ? rng.range(480, 600) : rng.range(60, 180);
    setColour(cr, {0.55, 0.38, 0.22});
    cairo_set_line_width(cr, 16);
    cairo_move_to(cr, px, 660);
    cairo_curve_to(cr, px + 10, 560, px + 40, 480, px + 70, 400);
    cairo_stroke(cr);
    for (int f = 0; f < 7; ++f) {
        // Angles go from left over the top to right in steps of 30 degrees; y grows downwards, so
        // negative angles point up. Frond 3 is the upright one, give or take 0.1 radian.
        const double ang = -M_PI + f * M_PI / 6 + rng.range(-0.1, 0.1);
        cairo_move_to(cr, px + 70, 400);
        // The 40 added to the tip's y makes the fronds droop: frond 6, at angle 0, starts at y 400
        // and ends at 440.
        cairo_curve_to(cr, px + 70 + std::cos(ang) * 60, 400 + std::sin(ang) * 60 - 20, px + 70 + std::cos(ang) * 110,
                       400 + std::sin(ang) * 80, px + 70 + std::cos(ang) * 130, 400 + std::sin(ang) * 70 + 40);
        setColour(cr, hsv(110 + f * 5, 0.7, 0.45 + f * 0.03));
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 5; ++i) bird(cr, rng.range(100, 560), rng.range(60, horizon - 40), rng.range(14, 24), {0.25, 0.25, 0.3});
}

// Works from the water outwards to the viewer: light shafts, floor, rocks, weed, coral, fish and
// bubbles. The floor ridge has to exist before anything is planted, since rocks, weed and coral
// all take their height from floor.at(x).
void paintUnderwater(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    // Turquoise lagoon, deep blue, kelp green, a violet dusk reef or a teal shallow, by variant.
    constexpr double kWater[5] = {185, 215, 150, 240, 170};
    // Stepping by 3 through five entries visits 0, 3, 1, 4, 2, so every water colour comes up once
    // before any repeats. Variant 1 starts from 240, variant 2 from 215.
    const double water = kWater[(a.variant * 3) % 5] + a.tint * 0.5;
    const Rgb top = hsv(water, 0.6, 0.95 - 0.05 * (a.variant % 3)), deep = hsv(water + 35, 0.85, 0.3);
    fillLinear(cr, 0, 0, 660, 660, 0, 0, 0, 660, {{0, top}, {1, deep}});
    fillLinear(cr, 0, 0, 660, 660, 0, 0, 660, 0, {{0, hsv(water - 25, 0.5, 0.7)}, {1, deep}});
    // This top to bottom wash is translucent, so the sideways gradient under it still shows and
    // the water darkens both with depth and towards one side.
    cairo_pattern_t* wash = cairo_pattern_create_linear(0, 0, 0, 660);
    cairo_pattern_add_color_stop_rgba(wash, 0, top.r, top.g, top.b, 0.6);
    cairo_pattern_add_color_stop_rgba(wash, 1, deep.r, deep.g, deep.b, 0.5);
    cairo_set_source(cr, wash);
    cairo_paint(cr);
    // The context holds its own reference to the source pattern, so this only gives up ours;
    // without it the pattern would leak.
    cairo_pattern_destroy(wash);
    // Shafts of light from the surface.
    for (int i = 0; i < 6; ++i) {
        const double x = rng.range(-50, 650), w = rng.range(30, 70);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + w, 0);
        // Shafts slant right and widen: x 100 and w 40 span 100 to 140 at the surface and 220 to
        // 320 at the bottom.
        cairo_line_to(cr, x + w * 2.5 + 120, 660);
        cairo_line_to(cr, x + 120, 660);
        cairo_close_path(cr);
        setColour(cr, {1, 1, 0.9}, 0.08);
        cairo_fill(cr);
    }
    // Sea floor with rocks, coral and weed.
    Ridge floor(rng, rng.range(560, 600), 20, 1.3);
    floor.path(cr);
    fillPathLinear(cr, 0, 540, 0, 660, {{0, {0.9, 0.8, 0.6}}, {1, {0.6, 0.5, 0.4}}});
    speckle(cr, rng, 0, 560, 660, 100, 300, 1.8, {0.7, 0.6, 0.45}, 0.5);
    for (int i = 0; i < 5; ++i) {
        const double x = rng.range(0, 660);
        // Centred 10 below the floor line, so a rock shows only its upper part, 8 to 25 high at
        // its centre.
        ellipsePath(cr, x, floor.at(x) + 10, rng.range(25, 55), rng.range(18, 35));
        fillPathLinear(cr, x, floor.at(x) - 30, x, floor.at(x) + 30, {{0, hsv(200, 0.15, 0.6)}, {1, hsv(220, 0.2, 0.3)}});
    }
    for (int i = 0; i < 12; ++i) {
        const double x = rng.range(10, 650), h = rng.range(90, 260);
        const Rgb weed = hsv(100 + rng.range(-20, 40), 0.7, rng.range(0.4, 0.7));
        setColour(cr, weed);
        cairo_set_line_width(cr, rng.range(5, 10));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const double ph = rng.range(0, 6);
        cairo_move_to(cr, x, floor.at(x) + 10);
        // The stalk starts 10 under the floor line to hide its root, then rises in 12 steps,
        // swaying up to 14 to either side. ph keeps neighbours from swaying alike.
        for (int s = 1; s <= 12; ++s) cairo_line_to(cr, x + 14 * std::sin(s * 0.6 + ph), floor.at(x) + 10 - h * s / 12.0);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 5; ++i) {
        const double x = rng.range(30, 630), y = floor.at(x) + 12;
        // Hues pass 360 here, so hsv has to wrap them.
        const Rgb coral = hsv(rng.range(330, 400) + a.tint, 0.65, 0.95);
        setColour(cr, coral);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int b = 0; b < 7; ++b) {
            // Branches fan out about 52 degrees to either side of straight up.
            const double ang = -M_PI / 2 + rng.range(-0.9, 0.9), len = rng.range(30, 70);
            cairo_set_line_width(cr, rng.range(6, 11));
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + std::cos(ang) * len, y + std::sin(ang) * len);
            cairo_stroke(cr);
            setColour(cr, lighter(coral, 0.3));
            cairo_arc(cr, x + std::cos(ang) * len, y + std::sin(ang) * len, 5, 0, 2 * M_PI);
            cairo_fill(cr);
            // Back to the branch colour, or the next stroke would take the lighter one of the tip.
            setColour(cr, coral);
        }
    }
    // Fish in small schools and single big ones.
    const int schools = rng.between(3, 5);
    for (int s = 0; s < schools; ++s) {
        const double cx = rng.range(60, 600), cy = rng.range(60, 480), len = rng.range(26, 50);
        const bool right = rng.chance(0.5);
        // Schools lie 73 degrees of hue apart and the accent is roughly opposite the body. With
        // hue 40, school 1 has a body of 113 to 153 and an accent of 293.
        const Rgb body = hsv(a.hue + s * 73 + rng.range(0, 40), 0.75, 1), accent = hsv(a.hue + s * 73 + 180, 0.6, 0.9);
        const int n = rng.between(2, 6);
        for (int f = 0; f < n; ++f)
            fish(cr, rng, cx + rng.range(-90, 90), cy + rng.range(-50, 50), len * rng.range(0.85, 1.1), right, body, accent);
    }
    for (int i = 0; i < 2; ++i)
        fish(cr, rng, rng.range(120, 540), rng.range(120, 450), rng.range(90, 140), rng.chance(0.5),
             hsv(a.hue + 30 + i * 150, 0.8, 0.95), hsv(a.hue + 210 + i * 150, 0.5, 1));
    // Bubbles.
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(0, 660), y = rng.range(0, 560), r = rng.range(3, 11);
        setColour(cr, {1, 1, 1}, 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_stroke(cr);
        setColour(cr, {1, 1, 1}, 0.6);
        // The highlight sits up and left and stays inside the rim: r 8 puts it 2.8 off centre on
        // both axes with radius 2.
        cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.25, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace assetgen::art

// Close-ups: a flower garden, a still life on a table, and animals drawn from simple shapes.

#include "Paint.h"
#include "Scenes.h"

#include <algorithm>
#include <cmath>

namespace assetgen::art {

// Layers the picture from the blurred backdrop over the grass to the blooms and butterflies. A
// bloom is finished with stem, leaves and head before the next one starts, so a later flower
// covers an earlier one completely, stem included.
void paintFlowerGarden(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    // A soft, out-of-focus background of overlapping light discs.
    fillLinear(cr, 0, 0, 660, 660, 0, 0, 660, 660,
               {{0, hsv(a.hue + 90, 0.35, 0.9)}, {0.5, hsv(a.hue + 130, 0.45, 0.7)}, {1, hsv(a.hue + 170, 0.5, 0.55)}});
    for (int i = 0; i < 40; ++i)
        glow(cr, rng.range(0, 660), rng.range(0, 420), rng.range(30, 90), hsv(a.hue + rng.range(0, 120), 0.3, 1), rng.range(0.15, 0.4));
    // Grass blades at the bottom.
    for (int i = 0; i < 260; ++i) {
        const double x = rng.range(-10, 670), h = rng.range(40, 160);
        setColour(cr, hsv(95 + rng.range(-25, 25), 0.7, rng.range(0.35, 0.7)));
        cairo_move_to(cr, x - 3, 660);
        const double bend = rng.range(-20, 20), tip = rng.range(-25, 25);
        // Both control points coincide, which pulls this side strongly towards the bend. The way
        // back uses x + 2 instead, so the blade is 7 wide at the foot and narrows to a point.
        cairo_curve_to(cr, x + bend, 660 - h * 0.6, x + bend, 660 - h * 0.6, x + tip, 660 - h);
        cairo_curve_to(cr, x + 2, 660 - h * 0.5, x + 2, 660 - h * 0.5, x + 4, 660);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // Flowers on stems, big ones in front.
    struct Bloom {
        double x, y, r;
    };
    std::vector<Bloom> blooms;
    const int count = rng.between(11, 16);
    // Braced initialisers are evaluated from left to right, so the draws are taken in the order x,
    // y, r.
    for (int i = 0; i < count; ++i) blooms.push_back({rng.range(40, 620), rng.range(70, 520), rng.range(28, 70)});
    // The radius stands in for nearness: sorting it upwards puts the big blooms in front. It also
    // fixes the index i used for the petal hue below, so blooms next to each other in size differ
    // in colour.
    std::sort(blooms.begin(), blooms.end(), [](const Bloom& p, const Bloom& q) { return p.r < q.r; });
    for (size_t i = 0; i < blooms.size(); ++i) {
        const Bloom& b = blooms[i];
        const Rgb stem = hsv(110 + rng.range(-15, 15), 0.65, 0.45);
        setColour(cr, stem);
        cairo_set_line_width(cr, 3 + b.r * 0.06);
        cairo_move_to(cr, b.x, b.y);
        // The stem starts at the centre of the bloom, where the head will cover it, and ends at
        // 670, below the canvas, so its cut end stays out of sight.
        cairo_curve_to(cr, b.x + rng.range(-40, 40), b.y + (660 - b.y) * 0.4, b.x + rng.range(-30, 30), 620, b.x + rng.range(-20, 20), 670);
        cairo_stroke(cr);
        for (int l = 0; l < 2; ++l) {
            // The leaves sit at 35 and 60 percent of the way down to the bottom edge, left one
            // first. For b.y = 100 that is 296 and 436.
            const double ly = b.y + (660 - b.y) * (0.35 + 0.25 * l), side = l % 2 ? 1 : -1;
            cairo_save(cr);
            cairo_translate(cr, b.x + side * b.r * 0.3, ly);
            cairo_rotate(cr, side * 0.6);
            ellipsePath(cr, side * b.r * 0.35, 0, b.r * 0.45, b.r * 0.14);
            // Restoring brings back the matrix but not the path, which cairo keeps outside the
            // saved state. The rotated ellipse is therefore still there for the fill, while a
            // colour set before this point would be lost.
            cairo_restore(cr);
            setColour(cr, lighter(stem, 0.1));
            cairo_fill(cr);
        }
        const Rgb petal = hsv(a.hue + i * 47 + rng.range(0, 30), rng.range(0.45, 0.8), 1);
        const int kind = rng.between(0, 2);
        if (kind == 0) {
            flower(cr, b.x, b.y, b.r, rng.between(5, 9), rng.range(0, 3), petal, hsv(45, 0.85, 1));
        } else if (kind == 1) {
            // Daisy: many thin petals.
            flower(cr, b.x, b.y, b.r, 16, rng.range(0, 1), lighter(petal, 0.6), hsv(40, 0.9, 0.95));
        } else {
            // Tulip cup.
            cairo_move_to(cr, b.x - b.r * 0.55, b.y - b.r * 0.4);
            // The rim zigzags between three tips and two notches: the middle tip is highest at
            // 0.55 * r above the centre, and the notches reach down to 0.1 * r above it.
            cairo_line_to(cr, b.x - b.r * 0.25, b.y - b.r * 0.1);
            cairo_line_to(cr, b.x, b.y - b.r * 0.55);
            cairo_line_to(cr, b.x + b.r * 0.25, b.y - b.r * 0.1);
            cairo_line_to(cr, b.x + b.r * 0.55, b.y - b.r * 0.4);
            cairo_curve_to(cr, b.x + b.r * 0.6, b.y + b.r * 0.3, b.x + b.r * 0.3, b.y + b.r * 0.45, b.x, b.y + b.r * 0.45);
            cairo_curve_to(cr, b.x - b.r * 0.3, b.y + b.r * 0.45, b.x - b.r * 0.6, b.y + b.r * 0.3, b.x - b.r * 0.55, b.y - b.r * 0.4);
            cairo_close_path(cr);
            fillPathLinear(cr, b.x - b.r, 0, b.x + b.r, 0, {{0, petal}, {1, darker(petal, 0.3)}});
        }
    }
    for (int i = 0; i < rng.between(2, 4); ++i)
        butterfly(cr, rng.range(60, 600), rng.range(60, 400), rng.range(16, 28), rng.range(-0.5, 0.5),
                  hsv(a.hue + 200 + i * 60, 0.7, 1), hsv(a.hue + 20 + i * 60, 0.6, 0.5));
}

// The side of the window, wx, arranges the whole table. With the window on the right (440) the
// vase stands at 140 to 200 and the bowl at 430 to 490; with it on the left (40) the vase goes to
// 440 to 500 and the bowl to 170 to 230. The vase thus keeps clear of the window.
void paintStillLife(cairo_t* cr, SceneArgs a) {
    SplitMix& rng = a.rng;
    const double table = rng.range(400, 450);
    // Wallpaper: stripes, dots or diamonds.
    const Rgb wall = hsv(a.hue + 30, 0.3 + 0.1 * (a.variant % 3), 0.9), wall2 = hsv(a.hue + 60, 0.45, 0.7);
    fillLinear(cr, 0, 0, 660, table, 0, 0, 660, table, {{0, lighter(wall, 0.1)}, {1, darker(wall, 0.12)}});
    // Shared by the three patterns below. They gather their shapes in one path and fill it once,
    // so the translucent colour is laid on in a single pass.
    setColour(cr, wall2, 0.55);
    if (a.variant % 3 == 1) {
        for (double x = 0; x < 660; x += 44) cairo_rectangle(cr, x, 0, 18, table);
        cairo_fill(cr);
    } else if (a.variant % 3 == 2) {
        // Odd rows move by half the spacing. At y = 20 the row number is 0 and the dots start at x
        // = 10; at y = 60 it is 1 and they start at 30.
        for (double y = 20; y < table; y += 40)
            for (double x = (static_cast<int>(y / 40) % 2) * 20 + 10; x < 660; x += 40) {
                // Without a new sub-path cairo_arc would draw a line from the end of the previous
                // dot to this one.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, 7, 0, 2 * M_PI);
            }
        cairo_fill(cr);
    } else {
        // Running 40 past the table edge fills the wall down to the last row; what hangs over is
        // covered by the table, painted later.
        for (double y = 0; y < table + 40; y += 60)
            for (double x = (static_cast<int>(y / 60) % 2) * 30; x < 680; x += 60) {
                cairo_move_to(cr, x, y - 22);
                cairo_line_to(cr, x + 16, y);
                cairo_line_to(cr, x, y + 22);
                cairo_line_to(cr, x - 16, y);
                cairo_close_path(cr);
            }
        cairo_fill(cr);
    }
    // A window with the sky on one side.
    const double wx = rng.chance(0.5) ? 40 : 440;
    setColour(cr, {0.95, 0.93, 0.88});
    cairo_rectangle(cr, wx - 10, 40, 200, 230);
    cairo_fill(cr);
    fillLinear(cr, wx, 50, 180, 210, 0, 50, 0, 260, {{0, hsv(a.tint + 205, 0.5, 0.95)}, {1, hsv(a.tint + 190, 0.2, 1)}});
    cloud(cr, rng, wx + 90, 120, 90, {1, 1, 1});
    setColour(cr, {0.95, 0.93, 0.88});
    cairo_rectangle(cr, wx + 85, 50, 10, 210);
    cairo_rectangle(cr, wx, 150, 180, 10);
    cairo_fill(cr);
    // The table with a checked cloth.
    fillLinear(cr, 0, table, 660, 660 - table, 0, table, 0, 660, {{0, hsv(a.hue + 20, 0.55, 0.6)}, {1, hsv(a.hue + 15, 0.6, 0.35)}});
    const Rgb cloth = hsv(a.hue + 180 + rng.range(-40, 40), 0.55, 0.85);
    cairo_move_to(cr, 60, table + 10);
    cairo_line_to(cr, 600, table + 10);
    cairo_line_to(cr, 640, 660);
    cairo_line_to(cr, 20, 660);
    cairo_close_path(cr);
    setColour(cr, {0.97, 0.96, 0.93});
    // The path is kept because the same outline becomes the clip for the checks, which run past
    // the cloth on both sides.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    setColour(cr, cloth, 0.55);
    // The lower end moves away from the centre line x = 330, so the stripes fan out towards the
    // viewer: at x = 56 it shifts about 41 to the left, at x = 632 about 45 to the right.
    for (double x = -40; x < 700; x += 48) {
        cairo_move_to(cr, x, table);
        cairo_line_to(cr, x + 24, table);
        cairo_line_to(cr, x + 24 + (x - 330) * 0.15, 660);
        cairo_line_to(cr, x + (x - 330) * 0.15, 660);
        cairo_close_path(cr);
    }
    // These bands join the path of the stripes and both are filled together, so the crossings get
    // the same strength as the rest instead of a double coat.
    for (double y = table + 10; y < 660; y += 40) cairo_rectangle(cr, 0, y, 660, 18);
    cairo_fill(cr);
    cairo_restore(cr);
    // Vase with flowers.
    const double vx = rng.range(140, 200) + (wx > 300 ? 0 : 300), vy = table + 40;
    const Rgb vase = hsv(a.hue + 210 + rng.range(-30, 30), 0.6, 0.7);
    // The stems meet at vy - 80, which is 30 below the rim of the vase. The vase is painted
    // afterwards and hides that point, so the flowers seem to stand inside it.
    for (int i = 0; i < 7; ++i) {
        const double fx = vx + rng.range(-90, 90), fy = vy - rng.range(170, 290);
        setColour(cr, hsv(120, 0.6, 0.4));
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, vx, vy - 80);
        cairo_line_to(cr, fx, fy);
        cairo_stroke(cr);
        flower(cr, fx, fy, rng.range(30, 46), rng.between(5, 8), rng.range(0, 3), hsv(a.hue + i * 50, 0.6, 1), {1, 0.85, 0.3});
    }
    cairo_move_to(cr, vx - 30, vy - 110);
    cairo_curve_to(cr, vx - 80, vy - 60, vx - 70, vy, vx - 40, vy + 10);
    cairo_line_to(cr, vx + 40, vy + 10);
    cairo_curve_to(cr, vx + 70, vy, vx + 80, vy - 60, vx + 30, vy - 110);
    cairo_close_path(cr);
    fillPathLinear(cr, vx - 70, 0, vx + 70, 0, {{0, lighter(vase, 0.3)}, {0.4, vase}, {1, darker(vase, 0.4)}});
    setColour(cr, lighter(vase, 0.6), 0.8);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, vx - 62, vy - 50);
    cairo_curve_to(cr, vx - 20, vy - 35, vx + 20, vy - 35, vx + 62, vy - 50);
    cairo_stroke(cr);
    // Bowl of fruit.
    const double bx = wx > 300 ? rng.range(430, 490) : rng.range(170, 230), by = table + 120;
    // Shades a disc like a ball: the small inner circle of the gradient sits up and to the left,
    // so the highlight falls there and the colour darkens towards the rim. The path is filled and
    // cleared before returning, so calls do not affect one another's shape.
    auto fruit = [&](double x, double y, double r, Rgb c) {
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r);
        const Rgb hi = lighter(c, 0.45), lo = darker(c, 0.35);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 0.5, c.r, c.g, c.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    const Rgb fruits[5] = {{0.85, 0.15, 0.15}, {1, 0.6, 0.1}, {0.6, 0.8, 0.2}, {0.95, 0.85, 0.2}, {0.5, 0.2, 0.5}};
    // Builds a heap that is highest in the middle: the lift is 0 for i = 0, 42 for i = 3 and 0
    // again for i = 6. Seven fruits share five colours, so i = 5 and 6 repeat those of 0 and 1.
    // The bowl is painted later and covers the lower part.
    for (int i = 0; i < 7; ++i)
        fruit(bx + (i - 3) * 26 + rng.range(-6, 6), by - 40 - (3 - std::abs(i - 3)) * 14 + rng.range(-5, 5), rng.range(24, 34),
              fruits[(i + a.variant) % 5]);
    // Three rows of four grapes, each row 13 lower and 5 further left. For g = 6 the column is 2
    // and the row 1, which gives bx + 87 and by - 17.
    for (int g = 0; g < 12; ++g) fruit(bx + 70 + (g % 4) * 11 - (g / 4) * 5, by - 30 + (g / 4) * 13, 8, {0.45, 0.2, 0.5});
    cairo_move_to(cr, bx - 110, by - 35);
    cairo_curve_to(cr, bx - 100, by + 30, bx + 100, by + 30, bx + 110, by - 35);
    cairo_close_path(cr);
    const Rgb bowl = hsv(a.hue + 90 + rng.range(-30, 30), 0.45, 0.85);
    fillPathLinear(cr, bx - 110, 0, bx + 110, 0, {{0, lighter(bowl, 0.3)}, {1, darker(bowl, 0.35)}});
    setColour(cr, darker(bowl, 0.3));
    for (int d = 0; d < 7; ++d) {
        cairo_arc(cr, bx - 72 + d * 24, by - 10, 5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // A cup in front.
    const double cx = 330 + rng.range(-60, 60), cy = 600;
    const Rgb cup = hsv(a.hue + 300, 0.45, 0.95);
    // The saucer goes first so that the cup, whose body ends at cy + 24, stands on it.
    ellipsePath(cr, cx, cy + 28, 62, 14);
    setColour(cr, {0.9, 0.9, 0.92});
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 40, cy - 40, 80, 64);
    fillPathLinear(cr, cx - 40, 0, cx + 40, 0, {{0, lighter(cup, 0.3)}, {1, darker(cup, 0.3)}});
    ellipsePath(cr, cx, cy - 40, 40, 10);
    setColour(cr, {0.45, 0.28, 0.18});
    cairo_fill(cr);
    setColour(cr, darker(cup, 0.2));
    cairo_set_line_width(cr, 8);
    cairo_arc(cr, cx + 44, cy - 10, 16, -M_PI / 2, M_PI / 2);
    cairo_stroke(cr);
}

namespace {

// The owl has a fixed place, centred on x = 330, and only its surroundings vary with rng. hue is
// used in three strengths: a tenth for the sky, three tenths for the feathers and in full for the
// eyes, so the eyes change most from picture to picture.
void owl(cairo_t* cr, SplitMix& rng, double hue) {
    sky(cr, rng, 2, 660, hue * 0.1);
    // Night clouds, a forest edge and fireflies fill the dark.
    for (int i = 0; i < 6; ++i) cloud(cr, rng, rng.range(0, 660), rng.range(40, 300), rng.range(100, 200), {0.55, 0.58, 0.75}, 0.45);
    // This ridge is not painted; it just supplies uneven heights for the pines. Their feet stand
    // 160 below it, around 590, and the ground, based at 575 and painted next, covers those that
    // reach below its edge.
    Ridge forest(rng, 430, 30, 2.0);
    for (int x = -20; x < 680; x += 24) {
        const double h = rng.range(90, 190);
        pineTree(cr, x + rng.range(-6, 6), forest.at(x) + 160, h + 60, hsv(200, 0.45, rng.range(0.15, 0.28)), {0.1, 0.1, 0.15});
    }
    Ridge ground(rng, 575, 14, 1.5);
    ground.path(cr);
    fillPathLinear(cr, 0, 560, 0, 660, {{0, hsv(190, 0.45, 0.22)}, {1, hsv(210, 0.5, 0.12)}});
    for (int i = 0; i < 60; ++i) {
        const double x = rng.range(0, 660), y = ground.at(x) + rng.range(5, 80);
        setColour(cr, hsv(150 + rng.range(-20, 20), 0.5, rng.range(0.25, 0.4)));
        ellipsePath(cr, x, y, rng.range(6, 14), rng.range(2, 4));
        cairo_fill(cr);
    }
    for (int i = 0; i < 40; ++i) glow(cr, rng.range(0, 660), rng.range(250, 640), rng.range(6, 14), {1, 0.95, 0.5}, 0.8);
    // Branch and leaves.
    setColour(cr, {0.35, 0.22, 0.14});
    cairo_set_line_width(cr, 34);
    // The round cap stays set on cr after this stroke, so the scale arcs on the belly get rounded
    // ends as well.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -20, 520);
    cairo_curve_to(cr, 200, 480, 420, 560, 700, 500);
    cairo_stroke(cr);
    for (int i = 0; i < 16; ++i) {
        const double x = rng.range(0, 660), y = 510 + 40 * std::sin(x * 0.01) + rng.range(-30, 30);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(-1.5, 1.5));
        // The centre lies 20 out with a half length of 22, so the leaf turns about its base rather
        // than its middle.
        ellipsePath(cr, 20, 0, 22, 9);
        cairo_restore(cr);
        setColour(cr, hsv(100 + rng.range(-30, 30), 0.6, rng.range(0.4, 0.7)));
        cairo_fill(cr);
    }
    const Rgb feather = hsv(hue * 0.3 + 25, 0.55, 0.65);
    const double cx = 330, cy = 340;
    // Ears, body, belly with a scale pattern.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * 70, 190);
        cairo_line_to(cr, cx + s * 115, 130);
        cairo_line_to(cr, cx + s * 120, 230);
        cairo_close_path(cr);
    }
    setColour(cr, darker(feather, 0.2));
    cairo_fill(cr);
    ellipsePath(cr, cx, cy, 135, 175);
    fillPathLinear(cr, cx - 135, 0, cx + 135, 0, {{0, lighter(feather, 0.1)}, {1, darker(feather, 0.3)}});
    ellipsePath(cr, cx, cy + 55, 85, 110);
    setColour(cr, lighter(feather, 0.45));
    cairo_fill(cr);
    setColour(cr, darker(feather, 0.25), 0.8);
    cairo_set_line_width(cr, 3);
    for (int row = 0; row < 6; ++row)
        for (int col = -3; col <= 3; ++col) {
            const double x = cx + col * 24 + (row % 2) * 12, y = cy + 10 + row * 24;
            // Drops scales whose centre falls outside an ellipse of 80 by 100, slightly smaller
            // than the belly. In row 0, column 3 gives 72 * 72 / 6400 + 45 * 45 / 10000, about
            // 1.01, and is skipped; column 2 gives about 0.56 and stays.
            if ((x - cx) * (x - cx) / (80.0 * 80) + (y - cy - 55) * (y - cy - 55) / (100.0 * 100) > 1) continue;
            cairo_arc(cr, x, y, 9, 0.2, M_PI - 0.2);
            cairo_stroke(cr);
        }
    // Wings.
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + s * 118, cy + 40);
        cairo_rotate(cr, s * 0.2);
        ellipsePath(cr, 0, 0, 40, 110);
        cairo_restore(cr);
        setColour(cr, darker(feather, 0.3));
        cairo_fill(cr);
    }
    // Face: two big eyes and a beak.
    for (int s = -1; s <= 1; s += 2) {
        // The pale discs have radius 56 but centres 52 from the middle, so the right one, painted
        // second, reaches 4 past the centre line. The left iris ends 18 before that line and is
        // not touched.
        setColour(cr, lighter(feather, 0.6));
        cairo_arc(cr, cx + s * 52, 250, 56, 0, 2 * M_PI);
        cairo_fill(cr);
        setColour(cr, hsv(hue + 50, 0.85, 1));
        cairo_arc(cr, cx + s * 52, 250, 34, 0, 2 * M_PI);
        cairo_fill(cr);
        setColour(cr, {0.05, 0.05, 0.1});
        cairo_arc(cr, cx + s * 52, 252, 19, 0, 2 * M_PI);
        cairo_fill(cr);
        setColour(cr, {1, 1, 1});
        // The offset of -7 is not multiplied by s, so both eyes catch the light on the same side.
        cairo_arc(cr, cx + s * 52 - 7, 244, 6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 14, 285);
    cairo_line_to(cr, cx + 14, 285);
    cairo_line_to(cr, cx, 322);
    cairo_close_path(cr);
    setColour(cr, {0.95, 0.65, 0.2});
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2)
        for (int t = -1; t <= 1; ++t) {
            setColour(cr, {0.95, 0.65, 0.2});
            ellipsePath(cr, cx + s * 45 + t * 13, 512, 6, 14);
            cairo_fill(cr);
        }
}

// Room, rug and plant come first and the cat is painted over them. Its parts hang on two anchors,
// cx, cy for the body and hx, hy for the head, the latter derived from the former, so moving cx or
// cy moves the whole animal.
void cat(cairo_t* cr, SplitMix& rng, double hue) {
    // A sunny room: wall, floor, rug, a window and a plant.
    fillLinear(cr, 0, 0, 660, 430, 0, 0, 660, 0, {{0, hsv(hue + 45, 0.3, 0.95)}, {1, hsv(hue + 15, 0.35, 0.85)}});
    fillLinear(cr, 0, 430, 660, 230, 0, 430, 0, 660, {{0, hsv(30, 0.5, 0.7)}, {1, hsv(25, 0.55, 0.45)}});
    setColour(cr, hsv(25, 0.5, 0.5), 0.5);
    cairo_set_line_width(cr, 2);
    for (double y = 450; y < 660; y += 32) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 660, y);
    }
    cairo_stroke(cr);
    setColour(cr, {0.97, 0.96, 0.92});
    cairo_rectangle(cr, 60, 60, 220, 240);
    cairo_fill(cr);
    fillLinear(cr, 72, 72, 196, 216, 0, 72, 0, 288, {{0, hsv(205, 0.5, 0.95)}, {1, hsv(190, 0.2, 1)}});
    cloud(cr, rng, 170, 140, 100, {1, 1, 1});
    setColour(cr, {0.97, 0.96, 0.92});
    cairo_rectangle(cr, 165, 72, 10, 216);
    cairo_fill(cr);
    // Rug with rings.
    const Rgb rug = hsv(hue + 200, 0.55, 0.8);
    // The ellipses go from the largest, 270 by 80, to the smallest, 90 by 24. In the opposite
    // order the outer one would hide the rest.
    for (int i = 0; i < 5; ++i) {
        ellipsePath(cr, 360, 560, 270 - i * 45, 80 - i * 14);
        setColour(cr, i % 2 ? lighter(rug, 0.35) : rug);
        cairo_fill(cr);
    }
    // Plant in a pot.
    for (int l = 0; l < 9; ++l) {
        cairo_save(cr);
        cairo_translate(cr, 560, 330);
        // Nine leaves fan out from the middle of the pot's rim. l = 4 points straight up, and the
        // outermost lean 4 * 0.32 = 1.28 radians to either side. The pot is drawn afterwards and
        // covers what hangs below the rim.
        cairo_rotate(cr, -M_PI / 2 + (l - 4) * 0.32);
        ellipsePath(cr, 60, 0, 60, 15);
        cairo_restore(cr);
        setColour(cr, hsv(120 + l * 4, 0.6, 0.45 + l * 0.03));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 515, 330);
    cairo_line_to(cr, 605, 330);
    cairo_line_to(cr, 590, 430);
    cairo_line_to(cr, 530, 430);
    cairo_close_path(cr);
    setColour(cr, hsv(hue + 10, 0.65, 0.75));
    cairo_fill(cr);
    // The cat: body, tail, head, ears, stripes, face.
    const Rgb fur = rng.chance(0.5) ? hsv(30, 0.7, 0.95) : hsv(0, 0.0, 0.45);
    const double cx = 330, cy = 470;
    setColour(cr, fur);
    cairo_set_line_width(cr, 22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + 110, cy + 50);
    cairo_curve_to(cr, cx + 220, cy + 40, cx + 200, cy - 80, cx + 150, cy - 110);
    cairo_stroke(cr);
    ellipsePath(cr, cx, cy, 130, 95);
    cairo_fill(cr);
    ellipsePath(cr, cx - 5, cy + 30, 70, 60);
    setColour(cr, lighter(fur, 0.55));
    cairo_fill(cr);
    const double hx = cx - 20, hy = cy - 135;
    setColour(cr, fur);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, hx + s * 30, hy - 50);
        cairo_line_to(cr, hx + s * 75, hy - 105);
        cairo_line_to(cr, hx + s * 85, hy - 20);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    ellipsePath(cr, hx, hy, 95, 80);
    cairo_fill(cr);
    // The inner ears have to follow the head: their lower inner corners, 40 sideways and 55 up
    // from its centre, lie inside its ellipse and would be painted over.
    setColour(cr, hsv(350, 0.4, 0.95));
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, hx + s * 40, hy - 55);
        cairo_line_to(cr, hx + s * 68, hy - 88);
        cairo_line_to(cr, hx + s * 72, hy - 38);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    setColour(cr, darker(fur, 0.35), 0.8);
    cairo_set_line_width(cr, 9);
    for (int s = 0; s < 3; ++s) {
        cairo_move_to(cr, hx - 20 + s * 20, hy - 78);
        cairo_line_to(cr, hx - 16 + s * 16, hy - 52);
    }
    for (int s = 0; s < 5; ++s) {
        cairo_move_to(cr, cx - 70 + s * 40, cy - 90);
        cairo_curve_to(cr, cx - 80 + s * 40, cy - 50, cx - 60 + s * 40, cy - 20, cx - 70 + s * 40, cy + 10);
    }
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {
        setColour(cr, hsv(hue + 90, 0.8, 0.8));
        ellipsePath(cr, hx + s * 34, hy - 5, 18, 20);
        cairo_fill(cr);
        setColour(cr, {0.05, 0.05, 0.05});
        ellipsePath(cr, hx + s * 34, hy - 5, 6, 17);
        cairo_fill(cr);
    }
    setColour(cr, hsv(350, 0.5, 0.9));
    cairo_move_to(cr, hx - 10, hy + 22);
    cairo_line_to(cr, hx + 10, hy + 22);
    cairo_line_to(cr, hx, hy + 34);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, {0.15, 0.1, 0.1}, 0.8);
    cairo_set_line_width(cr, 2);
    // Three whiskers a side start from one point and spread to end at hy + 6, hy + 22 and hy + 38.
    for (int s = -1; s <= 1; s += 2)
        for (int w = -1; w <= 1; ++w) {
            cairo_move_to(cr, hx + s * 25, hy + 32);
            cairo_line_to(cr, hx + s * 100, hy + 22 + w * 16);
        }
    cairo_stroke(cr);
    // A ball of wool.
    const Rgb wool = hsv(hue + 300, 0.6, 0.9);
    setColour(cr, wool);
    cairo_arc(cr, 140, 580, 42, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, darker(wool, 0.3));
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 6; ++i) {
        cairo_arc(cr, 140, 580, 42, i * 0.5, i * 0.5 + 2.2);
        // Ends the thread here, so that the next arc is not joined to it by a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 140 + 20 * std::cos(i), 580 + 20 * std::sin(i), 30, i, i + 1.5);
        cairo_new_sub_path(cr);
    }
    cairo_stroke(cr);
}

// Sets a forest with loose leaves behind a fox built symmetrically about cx, apart from the tail.
// tint shifts the backdrop alone; fur, trunks and ground keep fixed hues.
void fox(cairo_t* cr, SplitMix& rng, double tint) {
    // An autumn forest: trunks, falling leaves, a fox sitting in front.
    fillLinear(cr, 0, 0, 660, 660, 0, 0, 0, 660,
               {{0, hsv(tint + 45, 0.35, 0.95)}, {0.6, hsv(tint + 30, 0.5, 0.85)}, {1, hsv(tint + 20, 0.6, 0.55)}});
    for (int i = 0; i < 30; ++i)
        glow(cr, rng.range(0, 660), rng.range(0, 360), rng.range(50, 120), hsv(rng.range(10, 50), 0.8, 0.95), 0.35);
    for (int i = 0; i < 9; ++i) {
        const double x = rng.range(0, 660), w = rng.range(18, 50);
        // The gradient that follows spans this trunk's own width, so a thin trunk is shaded as
        // fully as a thick one.
        cairo_rectangle(cr, x, 0, w, 520 + rng.range(0, 60));
        fillPathLinear(cr, x, 0, x + w, 0, {{0, hsv(25, 0.4, 0.45)}, {1, hsv(20, 0.5, 0.25)}});
    }
    Ridge ground(rng, 540, 18, 1.2);
    ground.path(cr);
    fillPathLinear(cr, 0, 500, 0, 660, {{0, hsv(35, 0.7, 0.7)}, {1, hsv(20, 0.7, 0.4)}});
    // The leaves are scattered over the whole canvas but painted before the fox, so none of them
    // lies on it.
    for (int i = 0; i < 120; ++i) {
        const double x = rng.range(0, 660), y = rng.range(0, 660);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(0, 6.3));
        ellipsePath(cr, 0, 0, rng.range(6, 11), rng.range(3, 5));
        cairo_restore(cr);
        setColour(cr, hsv(rng.range(0, 55), 0.85, rng.range(0.6, 1)));
        cairo_fill(cr);
    }
    const double cx = 330, cy = 470;
    const Rgb orange = hsv(22, 0.85, 0.92), white = {0.98, 0.96, 0.92};
    // Tail curling round the front.
    cairo_move_to(cr, cx + 60, cy + 90);
    cairo_curve_to(cr, cx + 250, cy + 90, cx + 230, cy - 60, cx + 150, cy - 30);
    cairo_curve_to(cr, cx + 190, cy + 10, cx + 170, cy + 60, cx + 40, cy + 60);
    cairo_close_path(cr);
    setColour(cr, orange);
    cairo_fill(cr);
    ellipsePath(cr, cx + 168, cy - 30, 28, 18);
    setColour(cr, white);
    cairo_fill(cr);
    // Body and chest.
    cairo_move_to(cr, cx - 100, cy + 110);
    cairo_curve_to(cr, cx - 110, cy - 20, cx - 60, cy - 120, cx, cy - 120);
    cairo_curve_to(cr, cx + 60, cy - 120, cx + 110, cy - 20, cx + 100, cy + 110);
    cairo_close_path(cr);
    setColour(cr, orange);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 45, cy - 100);
    cairo_curve_to(cr, cx - 60, cy, cx - 30, cy + 80, cx, cy + 100);
    cairo_curve_to(cr, cx + 30, cy + 80, cx + 60, cy, cx + 45, cy - 100);
    cairo_close_path(cr);
    setColour(cr, white);
    cairo_fill(cr);
    // Head: a wide triangle with ears.
    const double hy = cy - 170;
    // Both layers of an ear come before the head, whose curved top then covers their lower
    // corners.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * 30, hy - 40);
        cairo_line_to(cr, cx + s * 85, hy - 120);
        cairo_line_to(cr, cx + s * 100, hy - 10);
        cairo_close_path(cr);
        setColour(cr, orange);
        cairo_fill(cr);
        cairo_move_to(cr, cx + s * 50, hy - 45);
        cairo_line_to(cr, cx + s * 82, hy - 95);
        cairo_line_to(cr, cx + s * 88, hy - 30);
        cairo_close_path(cr);
        setColour(cr, {0.25, 0.15, 0.1});
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 120, hy - 20);
    cairo_curve_to(cr, cx - 60, hy - 80, cx + 60, hy - 80, cx + 120, hy - 20);
    cairo_line_to(cr, cx, hy + 90);
    cairo_close_path(cr);
    setColour(cr, orange);
    cairo_fill(cr);
    // The white cheeks share the outer edge of the head, from its corner to the chin at hy + 90.
    // Their inner corners stop 20 from the centre, which leaves an orange wedge for the muzzle.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * 120, hy - 20);
        cairo_line_to(cr, cx + s * 20, hy + 20);
        cairo_line_to(cr, cx, hy + 90);
        cairo_close_path(cr);
    }
    setColour(cr, white);
    cairo_fill(cr);
    setColour(cr, {0.1, 0.08, 0.08});
    cairo_arc(cr, cx, hy + 84, 11, 0, 2 * M_PI);
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
        ellipsePath(cr, cx + s * 40, hy - 10, 9, 12);
        cairo_fill(cr);
    }
    for (int s = -1; s <= 1; s += 2) {
        ellipsePath(cr, cx + s * 50, cy + 108, 28, 14);
        setColour(cr, {0.25, 0.15, 0.1});
        cairo_fill(cr);
    }
}

}  // namespace

// The remainder chooses the animal, so variant 7 gives 1 and the cat. Owl and cat are coloured by
// a.hue, while the fox receives a.tint, so changing the hue alone leaves the fox picture as it is.
void paintAnimal(cairo_t* cr, SceneArgs a) {
    switch (a.variant % 3) {
    case 0: owl(cr, a.rng, a.hue); break;
    case 1: cat(cr, a.rng, a.hue); break;
    default: fox(cr, a.rng, a.tint); break;
    }
}

}  // namespace assetgen::art

// Sprites of the puzzle scene: the status row (top bar, piece-count icons, clock plate, button
// icons), the tutorial finger, the rotation ring, the six frames of the hint sparkle and the
// online-match bar, gauges and gauge marks.

#include "ui/Icons.h"
#include "ui/UiAreas.h"
#include "ui/UiStyle.h"

#include <cmath>
#include <string>

namespace assetgen::ui {

namespace {

void pieceCountIcon(cairo_t* cr, int pieces) {
    const int side = static_cast<int>(std::lround(std::sqrt(pieces)));
    iconPieceGrid(cr, 34, 34, 62, side);
    TextStyle t;
    t.size = 24;
    t.outlineWidth = 4;
    drawText(cr, std::to_string(pieces), 50, 56, t, 42, 26);
}

void clockPlate(cairo_t* cr) {
    // Digits of the clock sit at x 50..130; the clock face at the left end.
    roundedRect(cr, 3, 5, 154, 36, 18);
    // Dark enough that the white digits read on the sky bar and on a cream popup alike.
    setColour(cr, colour::night, 0.82);
    cairo_fill_preserve(cr);
    setColour(cr, colour::paper, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    iconClock(cr, 24, 23, 40);
}

void finger(cairo_t* cr) {
    // A pointing hand with the finger tip at the bottom; the game turns it upside down.
    const Rgb skin = hex(0xffd3a8);
    cairo_save(cr);
    cairo_translate(cr, 48, 60);
    // Palm and folded fingers.
    roundedRect(cr, -34, -52, 68, 58, 24);
    setColour(cr, skin);
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 4 + i * 10, -2);
        cairo_line_to(cr, 4 + i * 10, 10);
    }
    // The pointing finger.
    roundedRect(cr, -12, -12, 22, 74, 11);
    setColour(cr, skin);
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_stroke(cr);
    for (int i = 0; i < 2; ++i) {
        roundedRect(cr, 10 + i * 11, -6, 12, 22, 6);
        setColour(cr, skin);
        cairo_fill_preserve(cr);
        setColour(cr, colour::ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    roundedRect(cr, -8, 44, 14, 14, 5);
    setColour(cr, colour::paper, 0.8);
    cairo_fill(cr);
    // Cuff.
    roundedRect(cr, -30, -64, 60, 18, 6);
    setColour(cr, colour::sky);
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void arrowHead(cairo_t* cr, double cx, double cy, double r, double angle, double dir) {
    // A triangle on the circle of radius r, pointing along the tangent in direction dir (+1 ccw on screen).
    const double x = cx + r * std::cos(angle), y = cy + r * std::sin(angle);
    const double tx = -std::sin(angle) * dir, ty = std::cos(angle) * dir;
    const double nx = std::cos(angle), ny = std::sin(angle);
    cairo_move_to(cr, x + tx * 22, y + ty * 22);
    cairo_line_to(cr, x + nx * 15, y + ny * 15);
    cairo_line_to(cr, x - nx * 15, y - ny * 15);
    cairo_close_path(cr);
}

void spinRing(cairo_t* cr) {
    // The grip band spans radii 88..160 around the centre. Only thin lines are drawn, and the
    // band and the centre stay clear, so the piece being turned shows through at every size.
    const double c = 165, mid = 124;
    for (double r : {mid - 22, mid + 22}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    }
    cairo_set_source_rgba(cr, 0.17, 0.2, 0.4, 0.45);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Two thin curved arrows chasing each other round the band.
    for (int k = 0; k < 2; ++k) {
        const double a0 = k * M_PI + 0.3, a1 = a0 + M_PI - 0.75;
        const Rgb fill = k == 0 ? colour::sun : colour::orange;
        for (int pass = 0; pass < 2; ++pass) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, c, c, mid, a0, a1);
            setColour(cr, pass == 0 ? colour::ink : fill);
            cairo_set_line_width(cr, pass == 0 ? 11 : 6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        arrowHead(cr, c, c, mid, a1, 1);
        setColour(cr, fill);
        cairo_fill_preserve(cr);
        setColour(cr, colour::ink);
        cairo_set_line_width(cr, 2.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // Grip dots between the arrows.
    for (int k = 0; k < 2; ++k) {
        const double a = k * M_PI + 0.0;
        for (int d = -1; d <= 1; ++d) {
            cairo_arc(cr, c + (mid + d * 12) * std::cos(a), c + (mid + d * 12) * std::sin(a), 3.5, 0, 2 * M_PI);
            setColour(cr, colour::paper);
            cairo_fill_preserve(cr);
            setColour(cr, colour::ink, 0.8);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
}

// The badge under the hint count: a berry pill with a white rim, so the small white digits
// read over the bulb and the sky-blue plate.
void hintBadge(cairo_t* cr) {
    roundedRect(cr, 1.5, 1.5, 45, 23, 11.5);
    setColour(cr, colour::berry);
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    roundedRect(cr, 4, 4, 40, 18, 9);
    setColour(cr, colour::paper, 0.55);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void hintBurst(cairo_t* cr, int frame) {
    // Six frames of a golden burst: a flash, an expanding ring, rays and sparkles flying out.
    const double c = 93.5, t = (frame + 1) / 6.0;
    const double fade = 1.0 - std::pow(t, 3.0) * 0.75;
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, 40 + 45 * t);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.85, 0.9 * (1 - t * 0.8));
    cairo_pattern_add_color_stop_rgba(glow, 0.5, 1, 0.85, 0.3, 0.45 * (1 - t * 0.7));
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.7, 0.2, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // Ring.
    cairo_arc(cr, c, c, 16 + 46 * t, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.9, 0.45, 0.95 * fade);
    cairo_set_line_width(cr, 9 * (1 - t) + 3);
    cairo_stroke(cr);
    // Rays.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6 + t * 0.4;
        const double r0 = 8 + 40 * t, r1 = r0 + (i % 2 ? 18 : 30) * (1.2 - t);
        cairo_move_to(cr, c + r0 * std::cos(a), c + r0 * std::sin(a));
        cairo_line_to(cr, c + r1 * std::cos(a), c + r1 * std::sin(a));
    }
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.9 * fade);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Sparkles.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + 0.39 + t * 0.8;
        const double r = 28 + 56 * t;
        const double s = (i % 2 ? 11 : 16) * (1.2 - t * 0.5);
        starPath(cr, c + r * std::cos(a), c + r * std::sin(a), s, s * 0.32, 4, a);
        setColour(cr, i % 2 ? colour::paper : hex(0xffe680), std::sqrt(fade));
        cairo_fill(cr);
    }
    if (frame < 3) {
        starPath(cr, c, c, 34 * (1 - t * 0.9), 9, 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_fill(cr);
    }
}

// --- online match ---

void gaugeTrackPanel(cairo_t* cr) {
    // Two grooves for the gauges, 617 x 81 each, at the panel's centre height -/+ 50.
    const double w = 720, h = 200;
    roundedRect(cr, 8, 6, w - 16, h - 12, 30);
    setColour(cr, colour::night, 0.35);
    cairo_fill_preserve(cr);
    setColour(cr, colour::paper, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int k = 0; k < 2; ++k) {
        const double cy = h / 2 + (k == 0 ? -50 : 50);
        roundedRect(cr, 41.5 - 10, cy - 30, 617 + 20, 60, 30);
        setColour(cr, colour::night, 0.55);
        cairo_fill_preserve(cr);
        setColour(cr, k == 0 ? lighter(colour::sky, 0.3) : lighter(colour::berry, 0.3), 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Tick marks for every five pieces.
    for (int i = 0; i <= 5; ++i) {
        const double x = 41.5 + 617.0 * i / 5;
        cairo_move_to(cr, x, h / 2 - 12);
        cairo_line_to(cr, x, h / 2 + 12);
    }
    setColour(cr, colour::paper, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void gaugeBar(cairo_t* cr, Rgb base) {
    // Cropped from the left by the game, so the left end is round and the rest even.
    const double y = 15, h = 51;
    cairo_save(cr);
    roundedRect(cr, 2, y, 617 + 40, h, h / 2);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, 617, 81);
    fillVertical(cr, y, y + h, lighter(base, 0.3), darker(base, 0.15));
    cairo_new_path(cr);
    for (int i = -2; i < 40; ++i) {
        cairo_move_to(cr, i * 24, y + h);
        cairo_line_to(cr, i * 24 + 12, y + h);
        cairo_line_to(cr, i * 24 + 12 + h, y);
        cairo_line_to(cr, i * 24 + h, y);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, y + 6, 617, 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    // Outline along the top, the bottom and the round left end.
    cairo_move_to(cr, 617, y);
    cairo_line_to(cr, 2 + h / 2, y);
    cairo_arc_negative(cr, 2 + h / 2, y + h / 2, h / 2, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, 617, y + h);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void gaugeEnd(cairo_t* cr, Rgb base) {
    // Centred on the bar's cut: the left half continues the bar, the right half rounds it off.
    const double y = 15, h = 51, c = 27;
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, c, y);
    cairo_arc(cr, c, y + h / 2, h / 2, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, 0, y + h);
    cairo_close_path(cr);
    fillVertical(cr, y, y + h, lighter(base, 0.3), darker(base, 0.15));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, y + 6, c + 10, 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, c, y);
    cairo_arc(cr, c, y + h / 2, h / 2, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, 0, y + h);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void gaugeHead(cairo_t* cr, Rgb base, const std::string& label) {
    const double c = 32;
    cairo_arc(cr, c, c + 2, 28, 0, 2 * M_PI);
    setColour(cr, darker(base, 0.4));
    cairo_fill(cr);
    cairo_arc(cr, c, c, 28, 0, 2 * M_PI);
    fillVertical(cr, 4, 60, lighter(base, 0.35), base);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 24;
    t.outlineWidth = 3;
    drawText(cr, label, c, c, t, 44);
}

void gaugeMark(cairo_t* cr, int count) {
    roundedRect(cr, 3, 3, 50, 34, 12);
    setColour(cr, colour::paper);
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 24;
    t.fill = colour::ink;
    t.outlineWidth = 0;
    t.shadow = false;
    drawText(cr, std::to_string(count), 28, 20, t, 42);
}

}  // namespace

void addGameSprites(Manifest& m) {
    addSprite(m, "ingame/topbar.webp", 720, 120, [](cairo_t* cr) { drawTopBar(cr, colour::sky, 41); });
    for (int pieces : {9, 25, 100, 225})
        addSprite(m, "ingame/piece" + std::to_string(pieces) + ".webp", 72, 72,
                  [pieces](cairo_t* cr) { pieceCountIcon(cr, pieces); });
    addSprite(m, "ingame/timebg.webp", 160, 46, clockPlate);
    addSprite(m, "ingame/viewon.webp", 56, 56, [](cairo_t* cr) { iconEye(cr, 28, 28, 52, true); });
    addSprite(m, "ingame/viewoff.webp", 56, 56, [](cairo_t* cr) { iconEye(cr, 28, 28, 52, false); });
    addSprite(m, "ingame/hintitem.webp", 58, 58, [](cairo_t* cr) { iconBulb(cr, 29, 31, 56); });
    addButtonFaces(m, "ingame/pauseoff.webp", "ingame/pauseon.webp", 56, 56, [](cairo_t* cr, Face f) {
        drawPressable(cr, 56, 56, f, [](cairo_t* c) { iconPause(c, 28, 28, 50); });
    });
    addSprite(m, "ingame/point.webp", 96, 128, finger);
    addSprite(m, "ingame/spin.webp", 330, 330, spinRing);
    addSprite(m, "ingame/hintbadge.webp", 48, 26, hintBadge);
    for (int i = 0; i < 6; ++i)
        addSprite(m, "ingame/hint" + std::to_string(i) + ".webp", 187, 187, [i](cairo_t* cr) { hintBurst(cr, i); });

    addSprite(m, "ingame/multitopbar.webp", 720, 120, [](cairo_t* cr) { drawTopBar(cr, colour::grape, 43); });
    addSprite(m, "ingame/multiui.webp", 720, 200, gaugeTrackPanel);
    for (int count : {0, 5, 10, 15, 20})
        addSprite(m, "ingame/multi" + std::to_string(count) + ".webp", 56, 40, [count](cairo_t* cr) { gaugeMark(cr, count); });
    const struct {
        const char* stem;
        Rgb colour;
        const char* label;
    } sides[] = {{"ingame/multime", colour::sky, "ME"}, {"ingame/multiplayer", colour::berry, "VS"}};
    for (const auto& s : sides) {
        const Rgb c = s.colour;
        const std::string label = s.label;
        addSprite(m, std::string(s.stem) + "_0.webp", 617, 81, [c](cairo_t* cr) { gaugeBar(cr, c); });
        addSprite(m, std::string(s.stem) + "_1.webp", 54, 81, [c](cairo_t* cr) { gaugeEnd(cr, c); });
        addSprite(m, std::string(s.stem) + "_2.webp", 64, 64, [c, label](cairo_t* cr) { gaugeHead(cr, c, label); });
    }
}

}  // namespace assetgen::ui

// Full-screen backgrounds (720 x 1280) and the company logo shown by the logo scene.

#include "ui/Icons.h"
#include "ui/UiAreas.h"
#include "ui/UiStyle.h"

#include <cmath>

namespace assetgen::ui {

namespace {

constexpr int kW = 720, kH = 1280;

void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
    const double dx[] = {-0.5, -0.15, 0.25, 0.55};
    const double dy[] = {0.05, -0.2, -0.1, 0.08};
    const double r[] = {0.3, 0.42, 0.36, 0.26};
    for (int i = 0; i < 4; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + dx[i] * s, y + dy[i] * s, r[i] * s, 0, 2 * M_PI);
    }
    roundedRect(cr, x - 0.75 * s, y, 1.5 * s, 0.3 * s, 0.15 * s);
    setColour(cr, colour::paper, alpha);
    cairo_fill(cr);
}

// Translucent jigsaw pieces scattered over a background.
void floatingPieces(cairo_t* cr, uint64_t seed, int count, double alpha) {
    Rng rng(seed);
    const Rgb fills[] = {colour::sun, colour::berry, colour::grass, colour::grape, colour::orange, colour::mint};
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(0, kW), y = rng.range(0, kH), s = rng.range(40, 90);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(-0.8, 0.8));
        piecePath(cr, 0, 0, s);
        setColour(cr, fills[rng.next() % 6], alpha);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void sunburst(cairo_t* cr, double cx, double cy, int rays, double alpha) {
    for (int i = 0; i < rays; ++i) {
        const double a0 = i * 2 * M_PI / rays, a1 = a0 + M_PI / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 2000 * std::cos(a0), cy + 2000 * std::sin(a0));
        cairo_line_to(cr, cx + 2000 * std::cos(a1), cy + 2000 * std::sin(a1));
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

void titleBackground(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kH);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.36, 0.72, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.62, 0.86, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.86, 0.9);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    sunburst(cr, 360, 410, 24, 0.08);
    cloud(cr, 120, 1180, 110, 0.8);
    cloud(cr, 600, 1010, 90, 0.7);
    cloud(cr, 560, 220, 120, 0.55);
    cloud(cr, 140, 560, 70, 0.5);
    floatingPieces(cr, 11, 16, 0.28);
    // Green hills along the bottom, behind the small round buttons.
    cairo_move_to(cr, 0, kH);
    cairo_line_to(cr, 0, 1150);
    cairo_curve_to(cr, 180, 1080, 320, 1120, 420, 1150);
    cairo_curve_to(cr, 540, 1110, 640, 1090, 720, 1130);
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
    fillVertical(cr, 1080, kH, lighter(colour::grass, 0.25), darker(colour::grass, 0.1));
    cairo_new_path(cr);
}

void patternBackground(cairo_t* cr, Rgb top, Rgb bottom, uint64_t seed) {
    cairo_rectangle(cr, 0, 0, kW, kH);
    fillVertical(cr, 0, kH, top, bottom);
    cairo_new_path(cr);
    // Soft diagonal stripes and dots.
    for (int i = -30; i < 40; ++i) {
        const double x = i * 60.0;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 30, 0);
        cairo_line_to(cr, x + 30 + kH * 0.6, kH);
        cairo_line_to(cr, x + kH * 0.6, kH);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.09);
    cairo_fill(cr);
    Rng rng(seed);
    for (int i = 0; i < 60; ++i) {
        cairo_arc(cr, rng.range(0, kW), rng.range(0, kH), rng.range(3, 9), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.12, 0.3));
        cairo_fill(cr);
    }
    floatingPieces(cr, seed * 7 + 3, 10, 0.12);
}

void gameBackground(cairo_t* cr) { patternBackground(cr, hex(0x7fd3e8), hex(0x6a9ff0), 21); }

void selectBackground(cairo_t* cr) { patternBackground(cr, hex(0xffd59e), hex(0xff9fb8), 31); }

// The board and tray of the puzzle scene; everything else stays transparent so the background
// shows through. The board is the 660 x 660 picture area centred on the screen, the tray the
// strip of piece slots near the bottom.
void boardFrame(cairo_t* cr) {
    const double bx = 30, by = 310, bs = 660;
    softShadow(cr, bx - 16, by - 16, bs + 32, bs + 32, 30, 10, 0.25);
    roundedRect(cr, bx - 16, by - 16, bs + 32, bs + 32, 28);
    fillVertical(cr, by - 16, by + bs + 16, hex(0xffe9b8), hex(0xf3c27a));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The board face is plain: the puzzle lays its checker ground over it on the cells of the
    // level being played, so that the pattern lines up with the pieces.
    roundedRect(cr, bx - 2, by - 2, bs + 4, bs + 4, 8);
    setColour(cr, hex(0xfffaf0));
    cairo_fill(cr);
    roundedRect(cr, bx - 2, by - 2, bs + 4, bs + 4, 8);
    setColour(cr, darker(hex(0xf3c27a), 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The tray shelf: a light neutral ground, on which pieces of sea and sky read as well as
    // the rest, with an ink rim. The row of pieces runs along y 1130 (150 above the bottom),
    // and its widest pieces reach 55 above and below that, well inside the shelf.
    const double ty = 1034, th = 194;
    softShadow(cr, 6, ty, 708, th, 26, 8, 0.25);
    roundedRect(cr, 6, ty, 708, th, 26);
    fillVertical(cr, ty, ty + th, hex(0xf4f1ea), hex(0xe4ded2), 0.96);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // An inner groove along the rim gives the shelf depth without darkening it.
    roundedRect(cr, 14, ty + 8, 692, th - 16, 20);
    setColour(cr, hex(0xc9c0ae), 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void logo(cairo_t* cr) {
    // A rounded tile with four jigsaw quarters, then the name.
    const double ix = 20, iy = 40, is = 180;
    softShadow(cr, ix, iy, is, is, 40, 8, 0.18);
    roundedRect(cr, ix, iy, is, is, 40);
    fillVertical(cr, iy, iy + is, hex(0x56b8ff), hex(0x2f73e0));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    const Rgb q[] = {colour::sun, colour::berry, colour::grass, colour::orange};
    for (int i = 0; i < 4; ++i) {
        const double cx = ix + is * (i % 2 ? 0.68 : 0.34), cy = iy + is * (i / 2 ? 0.68 : 0.34);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 2);
        iconPiece(cr, 0, 0, 70, q[i]);
        cairo_restore(cr);
    }
    TextStyle t;
    t.size = 96;
    t.fill = colour::ink;
    t.outlineWidth = 0;
    t.shadow = false;
    drawText(cr, "Quorvel", 370, 118, t, 310);
    TextStyle sub;
    sub.size = 30;
    sub.fill = colour::deepSky;
    sub.outlineWidth = 0;
    sub.shadow = false;
    sub.font = "DejaVu Sans";
    drawText(cr, "friendly games", 370, 196, sub, 300);
    // A small sparkle over the name.
    starPath(cr, 500, 58, 16, 6, 4);
    setColour(cr, colour::sun);
    cairo_fill(cr);
}

}  // namespace

void addBackgrounds(Manifest& m) {
    addSprite(m, "bg/bg.webp", kW, kH, titleBackground);
    addSprite(m, "bg/ingamebg.webp", kW, kH, gameBackground);
    addSprite(m, "bg/imagebg.webp", kW, kH, boardFrame);
    addSprite(m, "bg/selectbg.webp", kW, kH, selectBackground);
    addPngImage(m, "CI_quorvel.png", 540, 260, logo);
}

}  // namespace assetgen::ui

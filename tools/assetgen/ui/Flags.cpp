// Country flags shown beside the online gauges, named by the two-letter codes the host reports
// ("flag/KR.webp"), and "flag/none.webp" for a player whose country has no flag here. Each is a
// 72 x 48 card with rounded corners, a navy rim and a little gloss; emblems are simplified.

#include "ui/UiAreas.h"
#include "ui/UiStyle.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace assetgen::ui {

namespace {

// Pairs each file-name code with a painter in one table and registers a sprite per entry. When a
// sprite is drawn, flagCard clips to the rounded card, runs the painter, then lays the gloss and
// the rim on top, so painters cover the plain rectangle and need not care about corners. They work
// from back to front, the field first and emblems after it, since later shapes cover earlier ones.
// All of them share the cairo context's current path and source colour: most helpers use up the
// path they build, while shield leaves its path for the caller.
constexpr double W = 72, H = 48;

// Leaves c as the source colour and the path empty. The rectangle is added to the current path, so
// a path left open by the caller would be filled along with it.
void rect(cairo_t* cr, double x, double y, double w, double h, uint32_t c) {
    cairo_rectangle(cr, x, y, w, h);
    setColour(cr, hex(c));
    cairo_fill(cr);
}

// Stripes from top to bottom, their heights in proportion to the weights, or equal when none are
// given. Weights {1, 2, 1} total 4 and give 12, 24 and 12 points. A non-empty weight list needs at
// least one entry per colour, as the lookup is not checked.
void horizontal(cairo_t* cr, std::initializer_list<uint32_t> colours, std::initializer_list<double> weights = {}) {
    std::vector<double> wts(weights);
    if (wts.empty()) wts.assign(colours.size(), 1.0);
    double total = 0;
    for (double w : wts) total += w;
    double y = 0;
    size_t i = 0;
    for (uint32_t c : colours) {
        const double h = H * wts[i++] / total;
        // The extra half point runs under the next stripe, so no blended seam shows where an edge
        // falls between pixels; y still advances by the exact height.
        rect(cr, 0, y, W, h + 0.5, c);
        y += h;
    }
}

// The same scheme from left to right: weights {2, 3} split the 72 points into 28.8 and 43.2.
void vertical(cairo_t* cr, std::initializer_list<uint32_t> colours, std::initializer_list<double> weights = {}) {
    std::vector<double> wts(weights);
    if (wts.empty()) wts.assign(colours.size(), 1.0);
    double total = 0;
    for (double w : wts) total += w;
    double x = 0;
    size_t i = 0;
    for (uint32_t c : colours) {
        const double w = W * wts[i++] / total;
        rect(cr, x, 0, w + 0.5, H, c);
        x += w;
    }
}

// A cross with its upright left of centre, at x 25.92. The inner colour is used only when bordered
// is true; the outer arms then widen from 9.6 to 12.48 points to leave room for inner arms half as
// wide.
void nordic(cairo_t* cr, uint32_t field, uint32_t cross, uint32_t inner = 0, bool bordered = false) {
    rect(cr, 0, 0, W, H, field);
    const double cx = W * 0.36, t = H * (bordered ? 0.26 : 0.2);
    rect(cr, cx - t / 2, 0, t, H, cross);
    rect(cr, 0, H / 2 - t / 2, W, t, cross);
    if (bordered) {
        const double ti = t * 0.5;
        rect(cr, cx - ti / 2, 0, ti, H, inner);
        rect(cr, 0, H / 2 - ti / 2, W, ti, inner);
    }
}

// The inner radius is fixed at 0.4 of r; turn is passed on in radians.
void star(cairo_t* cr, double cx, double cy, double r, uint32_t c, double turn = 0) {
    starPath(cr, cx, cy, r, r * 0.4, 5, turn);
    setColour(cr, hex(c));
    cairo_fill(cr);
}

// Sizes derive from h, so the same drawing serves as a whole card and as a quarter of one.
void unionJack(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The diagonals end exactly in the corners, so their thick strokes would spill outside the
    // rectangle without this clip.
    cairo_clip(cr);
    rect(cr, x, y, w, h, 0x012169);
    auto diagonals = [&](double width, uint32_t c) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w, y + h);
        cairo_move_to(cr, x + w, y);
        cairo_line_to(cr, x, y + h);
        setColour(cr, hex(c));
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    };
    // White before red, and diagonals before the upright cross, so each wider white band is left
    // showing as an edge. At h 48 the white cross is 16.32 wide and the red one 9.6, which leaves
    // 3.36 of white on either side.
    diagonals(h * 0.2, 0xffffff);
    diagonals(h * 0.07, 0xc8102e);
    rect(cr, x + w / 2 - h * 0.17, y, h * 0.34, h, 0xffffff);
    rect(cr, x, y + h / 2 - h * 0.17, w, h * 0.34, 0xffffff);
    rect(cr, x + w / 2 - h * 0.1, y, h * 0.2, h, 0xc8102e);
    rect(cr, x, y + h / 2 - h * 0.1, w, h * 0.2, 0xc8102e);
    cairo_restore(cr);
}

// Builds the outline only, centred on (cx, cy) within w by h; the caller fills, strokes or clips
// it. The sides run straight down to 0.1 h below the centre, then curve in to a point at the
// bottom.
void shield(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_move_to(cr, cx - w / 2, cy - h / 2);
    cairo_line_to(cr, cx + w / 2, cy - h / 2);
    cairo_line_to(cr, cx + w / 2, cy + h * 0.1);
    cairo_curve_to(cr, cx + w / 2, cy + h * 0.4, cx, cy + h / 2, cx, cy + h / 2);
    cairo_curve_to(cr, cx, cy + h / 2, cx - w / 2, cy + h * 0.4, cx - w / 2, cy + h * 0.1);
    cairo_close_path(cr);
}

void mapleLeaf(cairo_t* cr, double cx, double cy, double s) {
    // The right half of the outline in units of s, with y pointing up, from the tip down to the
    // foot of the stem.
    const double pts[][2] = {{0, 1},         {0.12, 0.7},  {0.3, 0.8},    {0.24, 0.34}, {0.5, 0.56},
                             {0.56, 0.42},   {0.84, 0.48}, {0.72, 0.2},   {0.86, 0.12}, {0.44, -0.2},
                             {0.5, -0.38},   {0.06, -0.3}, {0.06, -0.72}};
    const int n = sizeof(pts) / sizeof(pts[0]);
    cairo_move_to(cr, cx, cy - s);
    // Down the right side, then back up the left with x negated. Both loops skip entry 0, the tip
    // on the axis, where the path already starts. Subtracting y turns the upward axis into cairo's
    // downward one.
    for (int i = 1; i < n; ++i) cairo_line_to(cr, cx + pts[i][0] * s, cy - pts[i][1] * s);
    for (int i = n - 1; i >= 1; --i) cairo_line_to(cr, cx - pts[i][0] * s, cy - pts[i][1] * s);
    cairo_close_path(cr);
    setColour(cr, hex(0xff0000));
    cairo_fill(cr);
}

void trigram(cairo_t* cr, double cx, double cy, double angle, int pattern) {
    // Three bars, each whole or broken by the bits of pattern.
    cairo_save(cr);
    // Moving first and rotating second makes the bars turn about their own centre instead of the
    // card's corner.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    for (int i = 0; i < 3; ++i) {
        const double y = (i - 1) * 3.2;
        // A set bit draws a whole bar, a clear one two 4.8-point halves with a 1.4 gap. Pattern 5
        // has bits 0 and 2 set: whole, broken, whole.
        if (pattern & (1 << i)) {
            rect(cr, -5.5, y - 1.1, 11, 2.2, 0x000000);
        } else {
            rect(cr, -5.5, y - 1.1, 4.8, 2.2, 0x000000);
            rect(cr, 0.7, y - 1.1, 4.8, 2.2, 0x000000);
        }
    }
    cairo_restore(cr);
}

void korea(cairo_t* cr) {
    rect(cr, 0, 0, W, H, 0xffffff);
    // The angle of the card's diagonal, as 48 to 72 is 2 to 3; about 33.7 degrees.
    const double cx = W / 2, cy = H / 2, r = 12, a = std::atan2(2.0, 3.0);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    // With y pointing down, the arc from pi to 2 pi is the upper half; filling closes it along the
    // diameter.
    cairo_arc(cr, 0, 0, r, M_PI, 2 * M_PI);
    setColour(cr, hex(0xcd2e3a));
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, r, 0, M_PI);
    setColour(cr, hex(0x0047a0));
    cairo_fill(cr);
    // The two half-size discs must come after the halves: each carries its colour across the
    // dividing line and bends it into an S.
    cairo_arc(cr, -r / 2, 0, r / 2, 0, 2 * M_PI);
    setColour(cr, hex(0xcd2e3a));
    cairo_fill(cr);
    cairo_arc(cr, r / 2, 0, r / 2, 0, 2 * M_PI);
    setColour(cr, hex(0x0047a0));
    cairo_fill(cr);
    cairo_restore(cr);
    // Distance of each trigram from the centre, along the diagonals. The first lands near (16.9,
    // 11.2).
    const double d = 23;
    // The added quarter turn sets the bars across the diagonal. The four patterns read the same
    // from either end, so a half turn would change nothing.
    trigram(cr, cx - d * std::cos(a), cy - d * std::sin(a), a + M_PI / 2, 7);
    trigram(cr, cx + d * std::cos(a), cy + d * std::sin(a), a + M_PI / 2, 0);
    trigram(cr, cx + d * std::cos(a), cy - d * std::sin(a), -a + M_PI / 2, 5);
    trigram(cr, cx - d * std::cos(a), cy + d * std::sin(a), -a + M_PI / 2, 2);
}

void usa(cairo_t* cr) {
    for (int i = 0; i < 13; ++i) rect(cr, 0, i * H / 13, W, H / 13 + 0.5, i % 2 ? 0xffffff : 0xb22234);
    // The canton is seven stripes deep, about 25.8 points, so its lower edge meets a stripe
    // boundary.
    rect(cr, 0, 0, W * 0.42, H * 7 / 13, 0x3c3b6e);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) {
            // Dots stand for stars at this size; odd rows shift by about half the column spacing.
            cairo_arc(cr, 2.6 + c * 4.9 + (r % 2) * 2.4, 2.6 + r * 5.0, 1.0, 0, 2 * M_PI);
            setColour(cr, colour::paper);
            cairo_fill(cr);
        }
}

void brazil(cairo_t* cr) {
    rect(cr, 0, 0, W, H, 0x009c3b);
    cairo_move_to(cr, W / 2, 5);
    cairo_line_to(cr, W - 6, H / 2);
    cairo_line_to(cr, W / 2, H - 5);
    cairo_line_to(cr, 6, H / 2);
    cairo_close_path(cr);
    setColour(cr, hex(0xffdf00));
    cairo_fill(cr);
    cairo_arc(cr, W / 2, H / 2, 11, 0, 2 * M_PI);
    setColour(cr, hex(0x002776));
    cairo_fill(cr);
    cairo_save(cr);
    // The fill used up the disc's path, so it is built again as a clip that keeps the band inside
    // the disc.
    cairo_arc(cr, W / 2, H / 2, 11, 0, 2 * M_PI);
    cairo_clip(cr);
    // Only the top of this large circle crosses the disc; it peaks at (32, 22), giving a gently
    // curved band.
    cairo_arc(cr, W / 2 - 4, H / 2 + 24, 26, 0, 2 * M_PI);
    setColour(cr, colour::paper);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void india(cairo_t* cr) {
    horizontal(cr, {0xff9933, 0xffffff, 0x138808});
    cairo_arc(cr, W / 2, H / 2, 6.5, 0, 2 * M_PI);
    setColour(cr, hex(0x000080));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Twelve full diameters, 15 degrees apart, make 24 spokes, gathered in one path and stroked
    // together.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 12;
        cairo_move_to(cr, W / 2 - 6 * std::cos(a), H / 2 - 6 * std::sin(a));
        cairo_line_to(cr, W / 2 + 6 * std::cos(a), H / 2 + 6 * std::sin(a));
    }
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
}

void turkey(cairo_t* cr) {
    rect(cr, 0, 0, W, H, 0xe30a17);
    cairo_arc(cr, 27, H / 2, 12, 0, 2 * M_PI);
    setColour(cr, colour::paper);
    cairo_fill(cr);
    // The crescent is what this red disc leaves of the white one. It reaches x 39.6, past the
    // white edge at 39, which opens the horns to the right.
    cairo_arc(cr, 30, H / 2, 9.6, 0, 2 * M_PI);
    setColour(cr, hex(0xe30a17));
    cairo_fill(cr);
    // Drawn last because the red disc would cover the star's left side.
    star(cr, 42, H / 2, 6, 0xffffff, -M_PI / 2);
}

void taiwan(cairo_t* cr) {
    rect(cr, 0, 0, W, H, 0xfe0000);
    rect(cr, 0, 0, W / 2, H / 2, 0x000095);
    starPath(cr, W / 4, H / 4, 9, 5, 12);
    setColour(cr, colour::paper);
    cairo_fill(cr);
    cairo_arc(cr, W / 4, H / 4, 4.6, 0, 2 * M_PI);
    setColour(cr, hex(0x000095));
    cairo_fill(cr);
    // A disc 0.8 smaller than the blue one leaves a thin blue ring.
    cairo_arc(cr, W / 4, H / 4, 3.8, 0, 2 * M_PI);
    setColour(cr, colour::paper);
    cairo_fill(cr);
}

void china(cairo_t* cr) {
    rect(cr, 0, 0, W, H, 0xee1c25);
    star(cr, 12, 12, 7.2, 0xffff00);
    const double sx[] = {24, 28.8, 28.8, 24}, sy[] = {4.8, 9.6, 16.8, 21.6};
    // Each small star is turned by its direction from the large star at (12, 12) plus a quarter
    // turn; the first comes to about 59 degrees.
    for (int i = 0; i < 4; ++i) star(cr, sx[i], sy[i], 2.4, 0xffff00, std::atan2(sy[i] - 12, sx[i] - 12) + M_PI / 2);
}

void mexico(cairo_t* cr) {
    vertical(cr, {0x006847, 0xffffff, 0xce1126});
    // With y pointing down this is a lower arc, open at the top, which cradles the brown disc.
    cairo_arc(cr, W / 2, H / 2 + 1, 7.5, M_PI * 0.1, M_PI * 0.9);
    setColour(cr, hex(0x2d7d3a));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, W / 2, H / 2 - 1, 5, 0, 2 * M_PI);
    setColour(cr, hex(0x8c5a2b));
    cairo_fill(cr);
}

void australia(cairo_t* cr) {
    rect(cr, 0, 0, W, H, 0x00008b);
    unionJack(cr, 0, 0, W / 2, H / 2);
    starPath(cr, W / 4, H * 0.75, 6, 2.8, 7);
    setColour(cr, colour::paper);
    cairo_fill(cr);
    const double sx[] = {54, 62, 54, 46, 58}, sy[] = {10, 22, 40, 20, 28}, sr[] = {3.2, 3.2, 3.2, 3.2, 1.8};
    for (int i = 0; i < 5; ++i) {
        // No colour is set here: the white from the large star is still the source. The last star
        // is the small one with five points.
        starPath(cr, sx[i], sy[i], sr[i], sr[i] * 0.45, i == 4 ? 5 : 7);
        cairo_fill(cr);
    }
}

void cyprus(cairo_t* cr) {
    rect(cr, 0, 0, W, H, 0xffffff);
    cairo_move_to(cr, 20, 22);
    cairo_curve_to(cr, 28, 14, 40, 16, 50, 12);
    cairo_curve_to(cr, 46, 18, 54, 20, 52, 24);
    cairo_curve_to(cr, 42, 28, 32, 27, 22, 27);
    cairo_close_path(cr);
    setColour(cr, hex(0xd57800));
    cairo_fill(cr);
    // Side -1 and then +1 mirrors one branch about the card's middle.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, W / 2 + side * 3, 38);
        cairo_curve_to(cr, W / 2 + side * 10, 37, W / 2 + side * 14, 34, W / 2 + side * 16, 31);
        setColour(cr, hex(0x4e5b31));
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
    }
}

void croatia(cairo_t* cr) {
    horizontal(cr, {0xff0000, 0xffffff, 0x171796});
    shield(cr, W / 2, H / 2 + 1, 14, 18);
    cairo_save(cr);
    // Preserving the path lets the same outline serve as the clip and as the white ground.
    cairo_clip_preserve(cr);
    setColour(cr, colour::paper);
    cairo_fill(cr);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if ((r + c) % 2 == 0) rect(cr, W / 2 - 7 + c * 2.8, H / 2 - 8 + r * 3.6, 2.8, 3.6, 0xff0000);
    cairo_restore(cr);
}

void portugal(cairo_t* cr) {
    vertical(cr, {0x006600, 0xff0000}, {2, 3});
    // Ring and shield are centred at x 28.8, the seam between the 2 to 3 bands.
    cairo_arc(cr, W * 0.4, H / 2, 9, 0, 2 * M_PI);
    setColour(cr, hex(0xffe000));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    shield(cr, W * 0.4, H / 2, 9, 11);
    setColour(cr, colour::paper);
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xff0000));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    rect(cr, W * 0.4 - 1.5, H / 2 - 3, 3, 5, 0x003399);
}

void spain(cairo_t* cr) {
    horizontal(cr, {0xaa151b, 0xf1bf00, 0xaa151b}, {1, 2, 1});
    shield(cr, 22, H / 2, 9, 12);
    setColour(cr, hex(0xaa151b));
    cairo_fill(cr);
    // Covers y 16 to 19, overlapping the shield's top edge at 18.
    rect(cr, 17, H / 2 - 8, 10, 3, 0xc8a200);
}

void slovenia(cairo_t* cr) {
    horizontal(cr, {0xffffff, 0x005da4, 0xed1c24});
    shield(cr, 21, 17, 10, 13);
    setColour(cr, hex(0x005da4));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xed1c24));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_move_to(cr, 17, 20);
    cairo_line_to(cr, 21, 14);
    cairo_line_to(cr, 25, 20);
    cairo_close_path(cr);
    setColour(cr, colour::paper);
    cairo_fill(cr);
}

void slovakia(cairo_t* cr) {
    horizontal(cr, {0xffffff, 0x0b4ea2, 0xee1c25});
    shield(cr, 24, H / 2, 15, 20);
    setColour(cr, hex(0xee1c25));
    cairo_fill_preserve(cr);
    setColour(cr, colour::paper);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    rect(cr, 23, 16, 2.4, 13, 0xffffff);
    rect(cr, 19.5, 19, 9.5, 2, 0xffffff);
    rect(cr, 18.5, 23, 11.5, 2, 0xffffff);
    // The upper half of a disc, drawn after the cross so that it covers the foot at y 29.
    cairo_arc(cr, 24, 33, 4.5, M_PI, 2 * M_PI);
    setColour(cr, hex(0x0b4ea2));
    cairo_fill(cr);
}

void malta(cairo_t* cr) {
    vertical(cr, {0xffffff, 0xcf142b});
    // Both bars are centred on (9, 10), forming an even cross.
    rect(cr, 7, 5, 4, 10, 0xa0a0a0);
    rect(cr, 4, 8, 10, 4, 0xa0a0a0);
}

void liechtenstein(cairo_t* cr) {
    horizontal(cr, {0x002b7f, 0xce1126});
    cairo_move_to(cr, 10, 16);
    cairo_line_to(cr, 10, 8);
    cairo_line_to(cr, 14, 12);
    cairo_line_to(cr, 17, 6);
    cairo_line_to(cr, 20, 12);
    cairo_line_to(cr, 24, 8);
    cairo_line_to(cr, 24, 16);
    cairo_close_path(cr);
    setColour(cr, hex(0xffd83d));
    cairo_fill(cr);
}

void greece(cairo_t* cr) {
    for (int i = 0; i < 9; ++i) rect(cr, 0, i * H / 9, W, H / 9 + 0.5, i % 2 ? 0xffffff : 0x0d5eaf);
    // The canton is a square five stripes high, and the cross arms are one stripe thick.
    rect(cr, 0, 0, H * 5 / 9, H * 5 / 9, 0x0d5eaf);
    rect(cr, H * 2 / 9, 0, H / 9, H * 5 / 9, 0xffffff);
    rect(cr, 0, H * 2 / 9, H * 5 / 9, H / 9, 0xffffff);
}

void czechia(cairo_t* cr) {
    horizontal(cr, {0xffffff, 0xd7141a});
    cairo_move_to(cr, 0, 0);
    // The triangle goes over both stripes, with its tip at the card's centre.
    cairo_line_to(cr, W / 2, H / 2);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    setColour(cr, hex(0x11457e));
    cairo_fill(cr);
}

void unknown(cairo_t* cr) {
    rect(cr, 0, 0, W, H, 0xc9cdd8);
    cairo_arc(cr, W / 2, H / 2, 15, 0, 2 * M_PI);
    setColour(cr, hex(0x9aa3b5));
    cairo_fill(cr);
    TextStyle t;
    t.size = 28;
    t.outlineWidth = 0;
    t.shadow = false;
    drawText(cr, "?", W / 2, H / 2, t);
}

// The code becomes the file name, and draw paints the unclipped field. Codes point to string
// literals, so they outlive the table.
struct FlagDef {
    const char* code;
    std::function<void(cairo_t*)> draw;
};

std::vector<FlagDef> flags() {
    using C = cairo_t*;
    return {
        {"AT", [](C cr) { horizontal(cr, {0xed2939, 0xffffff, 0xed2939}); }},
        {"BE", [](C cr) { vertical(cr, {0x000000, 0xfdda24, 0xef3340}); }},
        {"BG", [](C cr) { horizontal(cr, {0xffffff, 0x00966e, 0xd62612}); }},
        {"CY", cyprus},
        {"CZ", czechia},
        {"DE", [](C cr) { horizontal(cr, {0x000000, 0xdd0000, 0xffce00}); }},
        {"DK", [](C cr) { nordic(cr, 0xc8102e, 0xffffff); }},
        {"EE", [](C cr) { horizontal(cr, {0x0072ce, 0x000000, 0xffffff}); }},
        {"ES", spain},
        {"FI", [](C cr) { nordic(cr, 0xffffff, 0x002f6c); }},
        {"FR", [](C cr) { vertical(cr, {0x0055a4, 0xffffff, 0xef4135}); }},
        {"GB", [](C cr) { unionJack(cr, 0, 0, W, H); }},
        {"GR", greece},
        {"HR", croatia},
        {"HU", [](C cr) { horizontal(cr, {0xcd2a3e, 0xffffff, 0x436f4d}); }},
        {"IE", [](C cr) { vertical(cr, {0x169b62, 0xffffff, 0xff883e}); }},
        {"IT", [](C cr) { vertical(cr, {0x009246, 0xffffff, 0xce2b37}); }},
        {"LT", [](C cr) { horizontal(cr, {0xfdb913, 0x006a44, 0xc1272d}); }},
        {"LU", [](C cr) { horizontal(cr, {0xea141d, 0xffffff, 0x51adda}); }},
        {"LV", [](C cr) { horizontal(cr, {0x9e3039, 0xffffff, 0x9e3039}, {2, 1, 2}); }},
        {"MT", malta},
        {"NL", [](C cr) { horizontal(cr, {0xae1c28, 0xffffff, 0x21468b}); }},
        {"PL", [](C cr) { horizontal(cr, {0xffffff, 0xdc143c}); }},
        {"PT", portugal},
        {"RO", [](C cr) { vertical(cr, {0x002b7f, 0xfcd116, 0xce1126}); }},
        {"SE", [](C cr) { nordic(cr, 0x006aa7, 0xfecc00); }},
        {"SI", slovenia},
        {"SK", slovakia},
        {"IS", [](C cr) { nordic(cr, 0x02529c, 0xffffff, 0xdc1e35, true); }},
        {"LI", liechtenstein},
        {"NO", [](C cr) { nordic(cr, 0xba0c2f, 0xffffff, 0x00205b, true); }},
        {"KR", korea},
        {"JP", [](C cr) {
             rect(cr, 0, 0, W, H, 0xffffff);
             cairo_arc(cr, W / 2, H / 2, H * 0.3, 0, 2 * M_PI);
             setColour(cr, hex(0xbc002d));
             cairo_fill(cr);
         }},
        {"CN", china},
        {"TW", taiwan},
        {"US", usa},
        {"BR", brazil},
        {"RU", [](C cr) { horizontal(cr, {0xffffff, 0x0039a6, 0xd52b1e}); }},
        {"IN", india},
        {"TR", turkey},
        {"TH", [](C cr) { horizontal(cr, {0xa51931, 0xf4f5f8, 0x2d2a4a, 0xf4f5f8, 0xa51931}, {1, 1, 2, 1, 1}); }},
        {"ID", [](C cr) { horizontal(cr, {0xce1126, 0xffffff}); }},
        {"VN", [](C cr) {
             rect(cr, 0, 0, W, H, 0xda251d);
             star(cr, W / 2, H / 2 + 1, 14, 0xffff00);
         }},
        {"MX", mexico},
        {"CA", [](C cr) {
             vertical(cr, {0xff0000, 0xffffff, 0xff0000}, {1, 2, 1});
             // The middle band is 36 points wide and the leaf about 22, so it stays clear of the
             // red.
             mapleLeaf(cr, W / 2, H / 2 + 1, 13);
         }},
        {"AU", australia},
        {"none", unknown},
    };
}

// The field runs inside a saved state, so its clip and the gloss do not reach the rim.
void flagCard(cairo_t* cr, const std::function<void(cairo_t*)>& field) {
    cairo_save(cr);
    roundedRect(cr, 1.5, 1.5, W - 3, H - 3, 7);
    cairo_clip(cr);
    field(cr);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(gloss, 0.45, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 0, 0, 0, 0.12);
    // The context takes its own reference to the pattern, so ours can be dropped after painting.
    cairo_set_source(cr, gloss);
    cairo_paint(cr);
    cairo_pattern_destroy(gloss);
    // The clip must be lifted before the rim is stroked, or its outer half would be cut off.
    // Centred 1.5 points in and 3 wide, the rim reaches exactly to the image's edge.
    cairo_restore(cr);
    roundedRect(cr, 1.5, 1.5, W - 3, H - 3, 7);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace

void addFlagSprites(Manifest& m) {
    for (const auto& f : flags()) {
        // Copied so that the sprite's callback owns its painter; the table is a temporary that
        // ends with the loop.
        const auto draw = f.draw;
        addSprite(m, std::string("flag/") + f.code + ".webp", static_cast<int>(W), static_cast<int>(H),
                  [draw](cairo_t* cr) { flagCard(cr, draw); });
    }
}

}  // namespace assetgen::ui

// Sprites of the picture-selection scene: its top bar and star counter, the three catalogue
// tabs with their turning marker, the piece-level button of a list row, the star ratings and
// the lock, add and jump placards of the rows.

#include "ui/Icons.h"
#include "ui/UiAreas.h"
#include "ui/UiStyle.h"

#include <cmath>
#include <string>
#include <vector>

namespace assetgen::ui {

namespace {

// Draws one catalogue tab for a 101-pixel sprite: 2 pixels of margin plus a 97-pixel button leave
// the same 2 pixels on the far side. An unselected tab differs twice, in a body colour mixed with
// stone and in the pressed face.
void tab(cairo_t* cr, Rgb base, bool on, const IconDraw& icon) {
    const Rgb body = on ? base : mix(base, colour::stone, 0.7);
    ButtonStyle s;
    s.base = body;
    s.radius = 26;
    s.lip = 6;
    // drawButton reports the top and height of the face through these two, so the pictogram
    // follows the face when the pressed state moves it.
    double fy = 0, fh = 0;
    drawButton(cr, 2, 2, 97, 97, s, on ? Face::Normal : Face::Pressed, &fy, &fh);
    // The pictogram in the upper part; the scene writes the tab's name under it.
    icon(cr, 50.5, fy + fh * 0.38, fh * 0.5);
}

// Has the parameters of an IconDraw, so placard can take it like any icon. The first pass strokes
// in ink at 0.16 s, the second in paper at 0.08 s, which leaves an ink rim of 0.04 s on each side.
// cairo_stroke clears the path, hence the path is built again in each pass.
void arrowRight(cairo_t* cr, double cx, double cy, double s) {
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, cx - s * 0.3, cy);
        cairo_line_to(cr, cx + s * 0.28, cy);
        cairo_move_to(cr, cx + s * 0.08, cy - s * 0.22);
        cairo_line_to(cr, cx + s * 0.3, cy);
        cairo_line_to(cr, cx + s * 0.08, cy + s * 0.22);
        setColour(cr, pass == 0 ? colour::ink : colour::paper);
        cairo_set_line_width(cr, pass == 0 ? s * 0.16 : s * 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

void tabMarker(cairo_t* cr) {
    // Four-fold, so a quarter turn every half second reads as a steady spin.
    const double c = 75;
    // The gradient runs from radius 30 to 75, and the middle stop falls at 30 + 0.75 * 45 = 63.75.
    // From there the glow fades, so the star's tips at radius 74 have an alpha of only about 0.08.
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 30, c, c, 75);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.6, 1.0);
    cairo_pattern_add_color_stop_rgba(glow, 0.75, 1, 0.85, 0.25, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.2, 0.0);
    starPath(cr, c, c, 74, 50, 8);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Sparks sit on the diagonals at radius 64 and reach out 10, to the same 74 as the big star.
    // Their number must stay a multiple of four, or a quarter turn would no longer map the picture
    // onto itself.
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2 + M_PI / 4;
        starPath(cr, c + 64 * std::cos(a), c + 64 * std::sin(a), 10, 3.5, 4);
        setColour(cr, colour::paper);
        cairo_fill(cr);
    }
}

// Layers from back to front: a darker plate set lower as the edge, the light plate with its
// outline, then an inset whose centre, 84 + 118 / 2 = 143, matches the rating's x.
void pieceButton(cairo_t* cr) {
    // Level icon goes at (43, 46.5), the star rating at (143, 46.5).
    roundedRect(cr, 3, 6, 220, 83, 22);
    setColour(cr, darker(colour::sky, 0.35));
    cairo_fill(cr);
    roundedRect(cr, 3, 3, 220, 80, 22);
    fillVertical(cr, 3, 83, colour::paper, hex(0xe4f3ff));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundedRect(cr, 84, 20, 118, 52, 16);
    setColour(cr, hex(0xcfe6fb), 0.8);
    cairo_fill(cr);
}

// Three cells of 42 pixels fill the 126-pixel sprite, with centres at 21, 63 and 105. The flag
// holds for the leading stars: with stars = 2 it is true for the first two and false for the
// third.
void starRating(cairo_t* cr, int stars) {
    for (int i = 0; i < 3; ++i) iconStar(cr, 21 + i * 42, 21, 38, i < stars);
}

void starCounter(cairo_t* cr) {
    // The star total digits, right-aligned, end at x 136 of this plate.
    roundedRect(cr, 4, 8, 152, 40, 20);
    setColour(cr, colour::night, 0.5);
    // Keeps the path, so the outline below follows the same capsule.
    cairo_fill_preserve(cr);
    setColour(cr, colour::paper, 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    iconStar(cr, 30, 27, 46, true);
}

// The panel is partly transparent, so a picture under it stays visible but dimmed behind the lock.
void lockOverlay(cairo_t* cr) {
    roundedRect(cr, 2, 2, 196, 196, 20);
    cairo_set_source_rgba(cr, 0.08, 0.1, 0.2, 0.55);
    cairo_fill(cr);
    iconLock(cr, 100, 96, 110);
}

// A row placard: its pictogram in a round badge, then pictograms that say what the row does.
void placard(cairo_t* cr, Rgb base, const IconDraw& icon, const std::vector<IconDraw>& says) {
    const double w = 640, h = 210;
    roundedRect(cr, 6, 10, w - 12, h - 16, 34);
    setColour(cr, darker(base, 0.35));
    cairo_fill(cr);
    roundedRect(cr, 6, 6, w - 12, h - 18, 34);
    fillVertical(cr, 6, h - 12, lighter(base, 0.55), lighter(base, 0.25));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    roundedRect(cr, 18, 18, w - 36, h - 42, 26);
    setColour(cr, colour::paper, 0.85);
    cairo_set_line_width(cr, 3);
    const double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern stays in the cairo context, so without this reset the badge's ring and any
    // icon strokes after it would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_arc(cr, 110, 100, 62, 0, 2 * M_PI);
    setColour(cr, colour::paper);
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    icon(cr, 110, 100, 86);
    // Centres the row on x 390: three pictograms land at 280, 390 and 500, four at 225, 335, 445
    // and 555. Five would start at 170, inside the badge, which reaches 172. The size is cast
    // before the subtraction so that an empty list cannot wrap around.
    const double step = 110, x0 = 390 - step * (static_cast<double>(says.size()) - 1) / 2;
    for (size_t i = 0; i < says.size(); ++i) says[i](cr, x0 + step * static_cast<double>(i), 100, 84);
}

}  // namespace

void addSelectSprites(Manifest& m) {
    addSprite(m, "select/selecttopbar.webp", 720, 120, [](cairo_t* cr) { drawTopBar(cr, colour::berry, 51); });
    addSprite(m, "select/star.webp", 160, 56, starCounter);
    const struct {
        const char* stem;
        Rgb colour;
        IconDraw icon;
    } tabs[] = {
        {"select/btn_nomal", colour::sky, [](cairo_t* cr, double x, double y, double s) { iconPiece(cr, x, y, s, colour::sun); }},
        {"select/btn_addphoto", colour::grass, iconGallery},
        {"select/btn_import", colour::grape, iconCamera},
    };
    for (const auto& t : tabs) {
        const Rgb c = t.colour;
        const IconDraw icon = t.icon;
        // The closures capture copies of the colour and icon, so they do not depend on the local
        // table. Suffix _1 is the selected look, _0 the unselected one.
        addSprite(m, std::string(t.stem) + "_1.webp", 101, 101, [=](cairo_t* cr) { tab(cr, c, true, icon); });
        addSprite(m, std::string(t.stem) + "_0.webp", 101, 101, [=](cairo_t* cr) { tab(cr, c, false, icon); });
    }
    addSprite(m, "select/btn_select_ani.webp", 150, 150, tabMarker);
    addSprite(m, "select/btn_piece.webp", 226, 92, pieceButton);
    for (int s = 0; s <= 3; ++s)
        addSprite(m, "select/selectstar_" + std::to_string(s) + ".webp", 126, 42, [s](cairo_t* cr) { starRating(cr, s); });
    addSprite(m, "select/lockicon_1.webp", 200, 200, lockOverlay);
    // Shares its stem with lockicon_1 but is a different kind of art: a full row placard, not a
    // square overlay.
    addSprite(m, "select/lockicon_0.webp", 640, 210, [](cairo_t* cr) {
        placard(cr, colour::stone, iconLock, {iconRuby, arrowRight, iconCamera});
    });
    // iconPlus and iconPiece also need a colour, so small lambdas bind it and give them the
    // IconDraw form.
    addSprite(m, "select/addicon.webp", 640, 210, [](cairo_t* cr) {
        placard(
            cr, colour::grass, [](cairo_t* c, double x, double y, double s) { iconPlus(c, x, y, s * 0.9, colour::grass); },
            {iconCamera, iconGallery, arrowRight, [](cairo_t* c, double x, double y, double s) { iconPiece(c, x, y, s * 0.8, colour::sun); }});
    });
    addSprite(m, "select/buyicon.webp", 640, 210, [](cairo_t* cr) {
        placard(cr, colour::orange, iconGallery, {iconGallery, arrowRight, iconLock});
    });
}

}  // namespace assetgen::ui

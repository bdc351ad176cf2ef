// Sprites shared by several scenes: the round plates of the top bars and their icons, the
// settings buttons, the loading art and bar, the message buttons and the ruby counter.

#include "ui/Icons.h"
#include "ui/UiAreas.h"
#include "ui/UiStyle.h"

#include <cmath>

namespace assetgen::ui {

namespace {

void plate(cairo_t* cr, double w, double h, Rgb base) {
    ButtonStyle s;
    s.base = base;
    s.radius = std::min(w, h) * 0.32;
    s.lip = 6;
    drawButton(cr, 2, 2, w - 4, h - 4, s, Face::Normal);
}

void addIconPair(Manifest& m, const std::string& stem, int size, IconDraw icon) {
    addButtonFaces(m, stem + "_0.webp", stem + "_1.webp", size, size, [size, icon](cairo_t* cr, Face f) {
        drawPressable(cr, size, size, f, [&](cairo_t* c) { icon(c, size / 2.0, size / 2.0, size * 0.86); });
    });
}

// A settings button: its pictogram in a badge at the left end and an empty face, where the
// scene puts the label in the player's language. The plate fills the top 48 of the image's 68
// points and the rest stays transparent, so that the player's ID, which the title's settings
// popup shows close under the rewarded-advertisement button, stays clear of it.
void addSettingsButton(Manifest& m, const std::string& stem, Rgb base, IconDraw icon) {
    addButtonFaces(m, stem + "_0.webp", stem + "_1.webp", kSettingsButtonW, kSettingsButtonH, [=](cairo_t* cr, Face f) {
        drawLabelButton(cr, kSettingsButtonW, kSettingsPlateH, "", base, f, icon);
    });
}

void loadingArt(cairo_t* cr) {
    // A piece and three dots: waiting, in any language.
    iconPiece(cr, 120, 46, 66, colour::sun);
    iconDots(cr, 270, 50, 150);
}

void loadingBar(cairo_t* cr) {
    // The bar the progress node reveals from left to right: candy stripes in a rounded tube.
    const double w = 420, h = 34;
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    fillVertical(cr, 2, h - 2, lighter(colour::grass, 0.2), darker(colour::grass, 0.1));
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    for (int i = -2; i < 30; ++i) {
        cairo_move_to(cr, i * 20, h);
        cairo_line_to(cr, i * 20 + 10, h);
        cairo_line_to(cr, i * 20 + 10 + h, 0);
        cairo_line_to(cr, i * 20 + h, 0);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    roundedRect(cr, 8, 6, w - 16, 8, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace

void addCommonSprites(Manifest& m) {
    // Top-bar plates: the wide one carries back, settings and pause, the small one preview and hint.
    addSprite(m, "common/topbar_0.webp", 100, 92, [](cairo_t* cr) { plate(cr, 100, 92, colour::orange); });
    addSprite(m, "common/topbar_2.webp", 82, 82, [](cairo_t* cr) { plate(cr, 82, 82, colour::sky); });
    addIconPair(m, "common/back", 64, iconBack);
    addIconPair(m, "common/set", 64, iconGear);

    addSettingsButton(m, "common/soundon", colour::grass,
                      [](cairo_t* cr, double x, double y, double s) { iconSpeaker(cr, x, y, s, true); });
    addSettingsButton(m, "common/soundoff", colour::stone,
                      [](cairo_t* cr, double x, double y, double s) { iconSpeaker(cr, x, y, s, false); });
    addSettingsButton(m, "common/review", colour::berry, iconHeartStar);
    addSettingsButton(m, "common/reward", colour::grape, iconRuby);
    addSettingsButton(m, "common/facebook", hex(0x4a6fdc), iconFacebook);

    addSprite(m, "common/loading.webp", 420, 90, loadingArt);
    addSprite(m, "common/loading_1.webp", 420, 34, loadingBar);
    addSprite(m, "common/moregame.webp", 200, 90,
              [](cairo_t* cr) { drawIconButton(cr, 200, 90, colour::orange, Face::Normal, {iconGamepad, [](cairo_t* c, double x, double y, double sz) { iconPlus(c, x, y, sz * 0.8, colour::grass); }}); });
    addSprite(m, "common/ok.webp", 200, 90, [](cairo_t* cr) {
        drawIconButton(cr, 200, 90, colour::sky, Face::Normal,
                       {[](cairo_t* c, double x, double y, double s) { iconCheck(c, x, y, s, colour::paper); }});
    });
    addSprite(m, "common/ruby.webp", 230, 56, drawRubyCounter);
}

}  // namespace assetgen::ui

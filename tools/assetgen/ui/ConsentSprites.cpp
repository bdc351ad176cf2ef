// Sprites of the consent screens and of the terms screen: the consent board, its title plates
// and content panels, its buttons, the waiting spinner, and the check box and tick of the Korean
// terms screen. The consent art carries no words: the game draws the titles, the paragraphs and
// the button captions over it in the player's language, in the rooms these drawings leave
// (consent/GdprBoard lays its labels out to match).

#include "ui/Icons.h"
#include "ui/UiAreas.h"
#include "ui/UiStyle.h"

#include <cmath>
#include <functional>
#include <string>

namespace assetgen::ui {

namespace {

void consentBoard(cairo_t* cr) {
    // Title at (338.5, 75) and the close button at (610, 70) from the top-left corner.
    drawBoard(cr, 2, 2, 673, 676, 40, colour::deepSky, 130, colour::deepSky);
}

// A round paper badge holding an emblem, as at the left end of the game's buttons.
void emblemBadge(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy + 2, r, 0, 2 * M_PI);
    setColour(cr, colour::night, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillVertical(cr, cy - r, cy + r, colour::paper, hex(0xdfe9f7));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The title plate (440 x 64) that sits in the board's blue ribbon: a darker inset pill with a
// light edge, and the emblem in a badge at its left end; the words go right of the badge.
void titlePlate(cairo_t* cr, const std::function<void(cairo_t*, double, double, double)>& emblem) {
    roundedRect(cr, 8, 9, 428, 48, 24);
    setColour(cr, colour::night, 0.22);
    cairo_fill_preserve(cr);
    setColour(cr, colour::paper, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    emblemBadge(cr, 33, 31, 27);
    emblem(cr, 33, 31, 46);
}

// An inked shield of the emblem's proportions, filled top to bottom from `top` to `bottom`.
void emblemShield(cairo_t* cr, double cx, double cy, double s, Rgb top, Rgb bottom) {
    shieldPath(cr, cx, cy, s, kEmblemShield);
    fillVertical(cr, cy - s * kEmblemShield.half, cy + s * kEmblemShield.half, top, bottom);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, std::max(2.0, s * 0.06));
    cairo_stroke(cr);
}

// A padlock on a shield: what the consent board is about.
void privacyEmblem(cairo_t* cr, double cx, double cy, double s) {
    emblemShield(cr, cx, cy, s, lighter(colour::sky, 0.2), colour::deepSky);
    iconLock(cr, cx, cy - s * 0.02, s * 0.56);
}

// The same shield in orange with a question mark: the board that asks before withdrawing.
void questionEmblem(cairo_t* cr, double cx, double cy, double s) {
    emblemShield(cr, cx, cy, s, colour::sun, colour::orange);
    // The question mark: a hook and a dot, drawn as strokes.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy - s * 0.13, s * 0.13, M_PI * 1.05, M_PI * 2.3);
        cairo_line_to(cr, cx, cy + s * 0.1);
        setColour(cr, pass == 0 ? colour::ink : colour::paper);
        cairo_set_line_width(cr, pass == 0 ? s * 0.15 : s * 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy + s * 0.25, pass == 0 ? s * 0.075 : s * 0.04, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// The content panel (600 x 230): a light sheet of paper with a soft shadow and a coloured band
// down its left edge; the paragraph goes inside it, right of the band.
void contentPanel(cairo_t* cr, Rgb accent) {
    softShadow(cr, 8, 9, 584, 212, 18, 4, 0.18);
    roundedRect(cr, 6, 6, 588, 212, 18);
    fillVertical(cr, 6, 218, colour::paper, hex(0xf3f6fb));
    setColour(cr, mix(colour::stone, colour::paper, 0.35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_save(cr);
    roundedRect(cr, 6, 6, 588, 212, 18);
    cairo_clip(cr);
    cairo_rectangle(cr, 6, 6, 9, 212);
    fillVertical(cr, 6, 218, lighter(accent, 0.15), accent);
    cairo_restore(cr);
}

void smallClose(cairo_t* cr) {
    cairo_arc(cr, 36, 38, 30, 0, 2 * M_PI);
    setColour(cr, darker(colour::stone, 0.4));
    cairo_fill(cr);
    cairo_arc(cr, 36, 35, 30, 0, 2 * M_PI);
    fillVertical(cr, 5, 65, colour::paper, hex(0xd9dde8));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    iconCross(cr, 36, 35, 40, colour::berry);
}

// The detail page's button (196 x 48): a light pill with an "i" in a blue badge at its left end;
// the caption goes right of the badge.
void learnMore(cairo_t* cr) {
    roundedRect(cr, 3, 3, 190, 42, 21);
    setColour(cr, hex(0xe4f1ff));
    cairo_fill_preserve(cr);
    setColour(cr, colour::deepSky);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, 24, 24, 15, 0, 2 * M_PI);
    setColour(cr, colour::deepSky);
    cairo_fill(cr);
    cairo_arc(cr, 24, 16.5, 2.8, 0, 2 * M_PI);
    setColour(cr, colour::paper);
    cairo_fill(cr);
    cairo_move_to(cr, 24, 22);
    cairo_line_to(cr, 24, 32);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void spinner(cairo_t* cr) {
    // Twelve dots fading round the circle; the scene turns the sprite.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_arc(cr, 48 + 34 * std::cos(a), 48 + 34 * std::sin(a), 4 + i * 0.45, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.15 + i * 0.07);
        cairo_fill(cr);
    }
}

void termsCheckBox(cairo_t* cr) {
    // The tick is drawn by the scene 120 pixels left of this sprite's centre, on the square.
    roundedRect(cr, 3, 3, 394, 70, 35);
    fillVertical(cr, 3, 73, colour::paper, hex(0xe8ecf5));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundedRect(cr, 54, 12, 52, 52, 10);
    setColour(cr, colour::paper);
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    TextStyle t;
    t.font = fontKorean;
    t.size = 28;
    t.fill = colour::ink;
    t.outlineWidth = 0;
    t.shadow = false;
    drawText(cr, "위 약관에 동의합니다", 250, 38, t, 270);
}

void tick(cairo_t* cr, double x, double y, double s) {
    iconCheck(cr, x, y, s, colour::paper);
}

void cross(cairo_t* cr, double x, double y, double s) {
    iconCross(cr, x, y, s, colour::paper);
}

}  // namespace

void addConsentSprites(Manifest& m) {
    addSprite(m, "gdpr/board.webp", 677, 680, consentBoard);
    addSprite(m, "gdpr/title_gdpr.webp", 440, 64, [](cairo_t* cr) { titlePlate(cr, privacyEmblem); });
    addSprite(m, "gdpr/title_notice.webp", 440, 64, [](cairo_t* cr) { titlePlate(cr, questionEmblem); });
    addSprite(m, "gdpr/content_gdpr.webp", 600, 230, [](cairo_t* cr) { contentPanel(cr, colour::sky); });
    addSprite(m, "gdpr/content_notice.webp", 600, 230, [](cairo_t* cr) { contentPanel(cr, colour::orange); });
    addSprite(m, "gdpr/bt_agree_a.webp", 400, 100,
              [](cairo_t* cr) { drawLabelButton(cr, 400, 100, "", colour::grass, Face::Normal, tick); });
    addSprite(m, "gdpr/bt_agree_b.webp", 260, 96,
              [](cairo_t* cr) { drawLabelButton(cr, 260, 96, "", colour::grass, Face::Normal, tick); });
    addSprite(m, "gdpr/bt_disagree.webp", 260, 96,
              [](cairo_t* cr) { drawLabelButton(cr, 260, 96, "", colour::berry, Face::Normal, cross); });
    addSprite(m, "gdpr/bt_yes.webp", 260, 96,
              [](cairo_t* cr) { drawLabelButton(cr, 260, 96, "", colour::berry, Face::Normal, tick); });
    addSprite(m, "gdpr/bt_no.webp", 260, 96,
              [](cairo_t* cr) { drawLabelButton(cr, 260, 96, "", colour::grass, Face::Normal, cross); });
    addSprite(m, "gdpr/bt_close.webp", 72, 72, smallClose);
    addSprite(m, "gdpr/learnmore.webp", 196, 48, learnMore);
    addSprite(m, "gdpr/loading.webp", 96, 96, spinner);

    addSprite(m, "agree/notice_check_00.webp", 400, 76, termsCheckBox);
    addSprite(m, "agree/notice_check_01.webp", 64, 64, [](cairo_t* cr) { iconCheck(cr, 34, 30, 62, colour::grass); });
}

}  // namespace assetgen::ui

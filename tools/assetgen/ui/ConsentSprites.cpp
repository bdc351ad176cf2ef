// Sprites of the consent screens and of the terms screen: the consent board with its titles,
// texts and buttons (the texts are part of the images), the waiting spinner, and the check
// box and tick of the Korean terms screen.

#include "ui/Icons.h"
#include "ui/UiAreas.h"
#include "ui/UiStyle.h"

#include <cmath>
#include <string>

namespace assetgen::ui {

namespace {

void consentBoard(cairo_t* cr) {
    // Title at (338.5, 75) and the close button at (610, 70) from the top-left corner.
    drawBoard(cr, 2, 2, 673, 676, 40, colour::deepSky, 130, colour::deepSky);
}

void paragraph(cairo_t* cr, double w, double h, const std::string& text) {
    TextStyle t;
    t.font = "DejaVu Sans";
    t.size = 25;
    t.fill = colour::ink;
    t.outlineWidth = 0;
    t.shadow = false;
    t.lineSpacing = 1.15;
    drawText(cr, text, w / 2, h / 2, t, w - 10, h - 10);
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

void learnMore(cairo_t* cr) {
    roundedRect(cr, 3, 3, 164, 42, 21);
    setColour(cr, hex(0xe4f1ff));
    cairo_fill_preserve(cr);
    setColour(cr, colour::deepSky);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 22;
    t.fill = colour::deepSky;
    t.outlineWidth = 0;
    t.shadow = false;
    drawText(cr, "Learn more \xE2\x80\xBA", 85, 24, t, 150);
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
    addSprite(m, "gdpr/title_gdpr.webp", 440, 64, [](cairo_t* cr) {
        TextStyle t;
        t.size = 44;
        t.outlineWidth = 5;
        drawText(cr, "Your Privacy", 220, 32, t, 430, 60);
    });
    addSprite(m, "gdpr/title_notice.webp", 440, 64, [](cairo_t* cr) {
        TextStyle t;
        t.size = 44;
        t.outlineWidth = 5;
        drawText(cr, "Withdraw Consent?", 220, 32, t, 430, 60);
    });
    addSprite(m, "gdpr/content_gdpr.webp", 600, 230, [](cairo_t* cr) {
        paragraph(cr, 600, 230,
                  "We and our partners use data from your device\n"
                  "to show ads and to learn how the game is played.\n"
                  "Tap Agree to allow this. You can change\n"
                  "your choice at any time in Settings.");
    });
    addSprite(m, "gdpr/content_notice.webp", 600, 230, [](cairo_t* cr) {
        paragraph(cr, 600, 230,
                  "If you withdraw your consent, the game\n"
                  "will close now and ask you again\n"
                  "the next time you start it.\n"
                  "Do you want to withdraw your consent?");
    });
    addSprite(m, "gdpr/bt_agree_a.webp", 400, 100,
              [](cairo_t* cr) { drawLabelButton(cr, 400, 100, "", colour::grass, Face::Normal, tick); });
    addSprite(m, "gdpr/bt_agree_b.webp", 260, 96,
              [](cairo_t* cr) { drawLabelButton(cr, 260, 96, "", colour::grass, Face::Normal, tick); });
    addSprite(m, "gdpr/bt_disagree.webp", 260, 96,
              [](cairo_t* cr) { drawLabelButton(cr, 260, 96, "", colour::berry, Face::Normal, cross); });
    addSprite(m, "gdpr/bt_yes.webp", 260, 96, [](cairo_t* cr) { drawLabelButton(cr, 260, 96, "", colour::berry, Face::Normal, tick); });
    addSprite(m, "gdpr/bt_no.webp", 260, 96, [](cairo_t* cr) { drawLabelButton(cr, 260, 96, "", colour::grass, Face::Normal, cross); });
    addSprite(m, "gdpr/bt_close.webp", 72, 72, smallClose);
    addSprite(m, "gdpr/learnmore.webp", 170, 48, learnMore);
    addSprite(m, "gdpr/loading.webp", 96, 96, spinner);

    addSprite(m, "agree/notice_check_00.webp", 400, 76, termsCheckBox);
    addSprite(m, "agree/notice_check_01.webp", 64, 64, [](cairo_t* cr) { iconCheck(cr, 34, 30, 62, colour::grass); });
}

}  // namespace assetgen::ui

// Contents of the popups: titles that sit on the boards' header ribbons, the picture backdrop,
// the option boxes of the picture popup, the attendance calendar and its stamps, the online
// result marks, the purchase and photo-source art, and the settings and pause boards.

#include "ui/Icons.h"
#include "ui/UiAreas.h"
#include "ui/UiStyle.h"

#include <cmath>
#include <string>
#include <vector>

namespace assetgen::ui {

namespace {

// Pictograms (and numbers) centred on a header ribbon, side by side.
void ribbonIcons(cairo_t* cr, double w, double h, const std::vector<IconDraw>& icons) {
    const double s = h * 0.9, x0 = w / 2 - s * 1.05 * (static_cast<double>(icons.size()) - 1) / 2;
    for (size_t i = 0; i < icons.size(); ++i) icons[i](cr, x0 + s * 1.05 * static_cast<double>(i), h / 2, s);
}

// A number set in the ribbon's white outlined style, as a pictogram of its own.
IconDraw numberIcon(const std::string& digits, double widthFactor = 1.0) {
    return [digits, widthFactor](cairo_t* cr, double cx, double cy, double s) {
        TextStyle t;
        t.size = s * 0.72;
        t.outlineWidth = 5;
        drawText(cr, digits, cx, cy, t, s * widthFactor, s);
    };
}

// A ribbon title's pictogram at its left end; the scene writes the title in the player's
// language on the rest.
void ribbonLead(cairo_t* cr, double h, const IconDraw& icon) {
    icon(cr, h * 0.6, h / 2, h * 0.9);
}

void pictureBackdrop(cairo_t* cr) {
    // A soft glow with faint rays: it sits behind pictures, the calendar and the mystery card,
    // and fades out at its edge so it never shows a hard border.
    const double c = 200;
    cairo_save(cr);
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + 300 * std::cos(a0), c + 300 * std::sin(a0));
        cairo_line_to(cr, c + 300 * std::cos(a1), c + 300 * std::sin(a1));
        cairo_close_path(cr);
    }
    cairo_clip(cr);
    cairo_pattern_t* rays = cairo_pattern_create_radial(c, c, 60, c, c, 200);
    cairo_pattern_add_color_stop_rgba(rays, 0, 1, 0.86, 0.45, 0.5);
    cairo_pattern_add_color_stop_rgba(rays, 1, 1, 0.86, 0.45, 0);
    cairo_set_source(cr, rays);
    cairo_paint(cr);
    cairo_pattern_destroy(rays);
    cairo_restore(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, 200);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.85, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 0.7, 1, 0.93, 0.75, 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.7, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

void startButton(cairo_t* cr) {
    drawLabelButton(cr, 300, 100, "", colour::grass, Face::Normal, iconPlay);
}

void optionBox(cairo_t* cr) {
    roundedRect(cr, 4, 7, 88, 86, 20);
    setColour(cr, darker(colour::sky, 0.3));
    cairo_fill(cr);
    roundedRect(cr, 4, 4, 88, 86, 20);
    fillVertical(cr, 4, 90, colour::paper, hex(0xe1f0ff));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void gridOverlay(cairo_t* cr) {
    // A 4 x 4 jigsaw outline shown over the picture preview while the guide is on.
    const double n = 4, c = 660 / n;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 1; k < n; ++k) {
            for (int seg = 0; seg < n; ++seg) {
                const double a = seg * c, b = k * c, dir = ((k + seg) % 2) ? 1 : -1;
                // Vertical line with a bump, then the horizontal one.
                for (int orient = 0; orient < 2; ++orient) {
                    auto P = [&](double along, double across) {
                        return orient == 0 ? std::pair<double, double>{b + across, a + along}
                                           : std::pair<double, double>{a + along, b + across};
                    };
                    auto [x0, y0] = P(0, 0);
                    cairo_move_to(cr, x0, y0);
                    auto [x1, y1] = P(c * 0.38, 0);
                    cairo_line_to(cr, x1, y1);
                    auto [x2, y2] = P(c * 0.3, dir * c * 0.2);
                    auto [x3, y3] = P(c * 0.7, dir * c * 0.2);
                    auto [x4, y4] = P(c * 0.62, 0);
                    cairo_curve_to(cr, x2, y2, x3, y3, x4, y4);
                    auto [x5, y5] = P(c, 0);
                    cairo_line_to(cr, x5, y5);
                }
            }
        }
        if (pass == 0) {
            cairo_set_source_rgba(cr, 0, 0, 0.1, 0.45);
            cairo_set_line_width(cr, 9);
        } else {
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
            cairo_set_line_width(cr, 4);
        }
        cairo_stroke(cr);
    }
}

void smallPlus(cairo_t* cr) {
    cairo_arc(cr, 24, 25, 20, 0, 2 * M_PI);
    setColour(cr, darker(colour::grass, 0.4));
    cairo_fill(cr);
    cairo_arc(cr, 24, 23, 20, 0, 2 * M_PI);
    fillVertical(cr, 3, 43, lighter(colour::grass, 0.3), colour::grass);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    iconPlus(cr, 24, 23, 26, colour::paper);
}

void challengeReward(cairo_t* cr) {
    roundedRect(cr, 3, 3, 474, 58, 29);
    setColour(cr, colour::sun);
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A clock, the time to beat, an arrow and the rubies it wins.
    iconClock(cr, 110, 32, 40);
    TextStyle t;
    t.size = 30;
    t.fill = colour::ink;
    t.outlineWidth = 0;
    t.shadow = false;
    drawText(cr, "50:00", 190, 32, t, 110);
    cairo_move_to(cr, 262, 32);
    cairo_line_to(cr, 332, 32);
    cairo_move_to(cr, 318, 20);
    cairo_line_to(cr, 334, 32);
    cairo_line_to(cr, 318, 44);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    iconRuby(cr, 410, 32, 34);
    TextStyle n;
    n.size = 24;
    n.outlineWidth = 3;
    drawText(cr, "30", 448, 32, n, 40);
}

// --- attendance calendar ---

// Stamp centres inside the 380 x 380 calendar, one per day, where the popup puts the stamps.
constexpr double kDayX[9] = {77.5, 193, 308.5, 59.5, 175.5, 308.5, 59.5, 193, 326.5};
constexpr double kDayY[9] = {73.5, 55.5, 55.5, 206.5, 171.5, 189, 322.5, 304.5, 322.5};
const Rgb kDayColour[9] = {colour::berry, colour::orange, colour::sun, colour::grass, colour::mint,
                           colour::sky, colour::grape, colour::berry, colour::orange};

void calendarBoard(cairo_t* cr) {
    roundedRect(cr, 4, 4, 372, 372, 36);
    fillVertical(cr, 4, 376, hex(0xfff2d6), hex(0xffe0b3));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // A dotted trail from day to day.
    cairo_move_to(cr, kDayX[0], kDayY[0]);
    for (int i = 1; i < 9; ++i) cairo_line_to(cr, kDayX[i], kDayY[i]);
    const double dash[] = {2, 12};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, darker(hex(0xffe0b3), 0.3));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void calendarEmpty(cairo_t* cr) {
    calendarBoard(cr);
    for (int i = 0; i < 9; ++i) {
        cairo_arc(cr, kDayX[i], kDayY[i], 44, 0, 2 * M_PI);
        setColour(cr, colour::paper, 0.85);
        cairo_fill_preserve(cr);
        setColour(cr, darker(hex(0xffe0b3), 0.35));
        const double dash[] = {8, 6};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        if (i == 8) {
            iconGift(cr, kDayX[i], kDayY[i] - 4, 52);
        } else {
            TextStyle t;
            t.size = 34;
            t.fill = darker(hex(0xffe0b3), 0.35);
            t.outlineWidth = 0;
            t.shadow = false;
            drawText(cr, std::to_string(i + 1), kDayX[i], kDayY[i], t);
        }
    }
}

void calendarFull(cairo_t* cr) {
    roundedRect(cr, 4, 4, 372, 372, 36);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillVertical(cr, 4, 376, hex(0xffe27a), hex(0xff9f5a));
    cairo_new_path(cr);
    for (int i = 0; i < 20; ++i) {
        const double a0 = i * M_PI / 10, a1 = a0 + M_PI / 20;
        cairo_move_to(cr, 190, 190);
        cairo_line_to(cr, 190 + 400 * std::cos(a0), 190 + 400 * std::sin(a0));
        cairo_line_to(cr, 190 + 400 * std::cos(a1), 190 + 400 * std::sin(a1));
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    Rng rng(77);
    const Rgb confetti[] = {colour::berry, colour::sky, colour::grass, colour::grape, colour::paper};
    for (int i = 0; i < 40; ++i) {
        cairo_save(cr);
        cairo_translate(cr, rng.range(10, 370), rng.range(10, 370));
        cairo_rotate(cr, rng.range(0, M_PI));
        cairo_rectangle(cr, -6, -3, 12, 6);
        setColour(cr, confetti[rng.next() % 5]);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    roundedRect(cr, 4, 4, 372, 372, 36);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // All nine days: the gift, crowned with a tick.
    iconGift(cr, 190, 210, 150);
    cairo_arc(cr, 190, 70, 40, 0, 2 * M_PI);
    setColour(cr, colour::grass);
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    iconCheck(cr, 190, 70, 56, colour::paper);
}

void dayStamp(cairo_t* cr, int day) {
    const Rgb c = kDayColour[day - 1];
    const double m = 52;
    cairo_save(cr);
    cairo_translate(cr, m, m);
    cairo_rotate(cr, (day % 3 - 1) * 0.12);
    piecePath(cr, 4, 2, 96);
    fillVertical(cr, -48, 48, lighter(c, 0.3), darker(c, 0.1));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 34;
    t.outlineWidth = 4;
    drawText(cr, std::to_string(day), -7, 12, t);
    cairo_restore(cr);
}

// --- online result and challenge marks ---

// The online result: a golden crown between two stars for a win, a grey crown knocked over
// for a loss.
void resultMark(cairo_t* cr, bool win) {
    const double w = 320, h = 120;
    if (win) {
        for (int i = 0; i < 2; ++i) {
            const double x = i == 0 ? 34 : w - 34;
            starPath(cr, x, 60, 28, 12);
            fillVertical(cr, 30, 90, lighter(colour::sun, 0.3), colour::sun);
            setColour(cr, colour::ink);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    if (!win) cairo_rotate(cr, -0.45);
    iconCrown(cr, 0, 0, 104);
    cairo_restore(cr);
    if (!win) {
        // Greyed: the crown's colours washed out where it was drawn.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, 0.56, 0.7, 1.0, 0.55);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
}

void newRecord(cairo_t* cr) {
    roundedRect(cr, 4, 6, 232, 52, 26);
    fillVertical(cr, 6, 58, lighter(colour::berry, 0.25), colour::berry);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // A trophy with sparkles and an upward arrow: a better time than ever.
    iconTrophy(cr, 120, 32, 44);
    for (double x : {60.0, 180.0}) {
        starPath(cr, x, 32, 14, 5, 4);
        setColour(cr, hex(0xfff3a0));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 200, 46);
    cairo_line_to(cr, 214, 18);
    cairo_line_to(cr, 228, 46);
    cairo_close_path(cr);
    setColour(cr, hex(0xfff3a0));
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void mysteryCard(cairo_t* cr) {
    roundedRect(cr, 6, 6, 318, 318, 30);
    fillVertical(cr, 6, 324, hex(0x9b7bff), hex(0x5a3fc4));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_save(cr);
    roundedRect(cr, 6, 6, 318, 318, 30);
    cairo_clip(cr);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            if ((r + c) % 2) continue;
            cairo_rectangle(cr, 6 + c * 53, 6 + r * 53, 53, 53);
        }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
    cairo_fill(cr);
    cairo_restore(cr);
    TextStyle t;
    t.size = 200;
    t.fill = colour::sun;
    t.outlineWidth = 8;
    drawText(cr, "?", 165, 160, t);
    // Under the question mark, a small picture frame: a picture, chosen at random.
    iconGallery(cr, 165, 288, 50);
    Rng rng(5);
    for (int i = 0; i < 9; ++i) {
        starPath(cr, rng.range(30, 300), rng.range(30, 240), rng.range(6, 12), 3, 4);
        setColour(cr, colour::paper, 0.8);
        cairo_fill(cr);
    }
}

void photoSourceButton(cairo_t* cr, Rgb base, const IconDraw& icon) {
    ButtonStyle s;
    s.base = base;
    s.radius = 30;
    s.lip = 8;
    double fy = 0, fh = 0;
    drawButton(cr, 2, 2, 216, 196, s, Face::Normal, &fy, &fh);
    // The pictogram in the upper part; the scene writes its caption under it.
    cairo_arc(cr, 110, fy + fh * 0.4, 52, 0, 2 * M_PI);
    setColour(cr, colour::paper, 0.9);
    cairo_fill(cr);
    icon(cr, 110, fy + fh * 0.4, 82);
}

void socialGift(cairo_t* cr) {
    // The page, an arrow, and the five rubies a first visit brings.
    iconFacebook(cr, 90, 96, 130);
    cairo_move_to(cr, 175, 100);
    cairo_line_to(cr, 225, 100);
    cairo_move_to(cr, 210, 84);
    cairo_line_to(cr, 228, 100);
    cairo_line_to(cr, 210, 116);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) iconRuby(cr, 270 + i * 46, 110 - (i % 2) * 10, 56);
    TextStyle n;
    n.size = 60;
    n.fill = colour::sun;
    n.outlineWidth = 6;
    drawText(cr, "\xC3\x97" "5", 440, 106, n, 120);
}

void roundIconTile(cairo_t* cr, const IconDraw& icon, Rgb ring) {
    cairo_arc(cr, 65, 65, 58, 0, 2 * M_PI);
    fillVertical(cr, 7, 123, colour::paper, hex(0xeaf4ff));
    setColour(cr, ring);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    icon(cr, 65, 65, 88);
}

void slotIcon(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.42, cy - s * 0.36, s * 0.84, s * 0.72, s * 0.08);
    setColour(cr, colour::paper);
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    const double dash[] = {s * 0.08, s * 0.06};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    iconPlus(cr, cx, cy, s * 0.5, colour::grass);
}

void rubyPile(cairo_t* cr, bool plenty) {
    if (plenty) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(130, 66, 0, 130, 66, 110);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.8);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.5, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    }
    const double xs[] = {70, 190, 100, 160, 130};
    const double ys[] = {80, 80, 62, 62, 48};
    const double ss[] = {56, 56, 60, 60, 70};
    for (int i = 0; i < 5; ++i) iconRuby(cr, xs[i], ys[i], ss[i]);
    if (!plenty) {
        // Rubies greyed out, with an empty sign over them.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, 0.55, 0.58, 0.66, 0.6);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_arc(cr, 205, 40, 26, 0, 2 * M_PI);
        setColour(cr, colour::berry);
        cairo_fill_preserve(cr);
        setColour(cr, colour::ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        TextStyle t;
        t.size = 36;
        t.outlineWidth = 0;
        t.shadow = false;
        drawText(cr, "!", 205, 40, t);
    } else {
        for (int i = 0; i < 4; ++i) {
            starPath(cr, 40 + i * 60, 20 + (i % 2) * 80, 10, 3, 4);
            setColour(cr, colour::paper);
            cairo_fill(cr);
        }
    }
}

// A board whose header carries a pictogram in a round badge at its left end; the scene puts
// the title in the player's language beside it.
void settingsBoard(cairo_t* cr, double w, double h, const IconDraw& icon, Rgb colour) {
    drawBoard(cr, 2, 2, w - 4, h - 4, 40, colour, 96, colour);
    cairo_arc(cr, 78, 54, 34, 0, 2 * M_PI);
    setColour(cr, darker(colour, 0.3), 0.6);
    cairo_fill(cr);
    icon(cr, 78, 54, 54);
}

void nineSliceWindow(cairo_t* cr) {
    // 18-pixel caps on each side hold the rounded corners; the middle 12 pixels stretch.
    roundedRect(cr, 1.5, 1.5, 45, 45, 14);
    setColour(cr, colour::paper);
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 6, 6, 36, 36, 10);
    setColour(cr, hex(0xf2e3c4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The result popup's star stamp, drawn at the size it stamps in at (four times its resting size)
// so that it is sharp while it is largest. A bold, plain shape with a thick outline and a soft
// golden glow reads at every scale on the way down; the glow stays inside the square, since the
// sprite shows exactly this square.
void resultStar(cairo_t* cr, double side) {
    const double c = side / 2;
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, side * 0.12, c, c, side * 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.86, 0.35, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 0.75, 1.0, 0.8, 0.25, 0.22);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.8, 0.25, 0);
    cairo_arc(cr, c, c, side / 2, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);

    const double outer = side * 0.44, inner = side * 0.215, cy = c + side * 0.03;
    starPath(cr, c, cy, outer, inner);
    fillVertical(cr, cy - outer, cy + outer * 0.8, hex(0xffe680), hex(0xffa21f));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, side * 0.07);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // A sheen on the upper left arms and a small sparkle: light from the top left, as on the
    // buttons.
    starPath(cr, c - side * 0.045, cy - side * 0.04, outer * 0.5, inner * 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    cairo_arc(cr, c - side * 0.13, cy - side * 0.13, side * 0.035, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
}

}  // namespace

void addPopupSprites(Manifest& m) {
    addSprite(m, "popup/resultstar.webp", 152, 152, [](cairo_t* cr) { resultStar(cr, 152); });
    for (int pieces : {9, 25, 100, 225}) {
        // A piece and the count: "225" reads the same in every language.
        const std::string count = std::to_string(pieces);
        addSprite(m, "popup/" + count + "piece.webp", 380, 72, [count](cairo_t* cr) {
            ribbonIcons(cr, 380, 72, {[](cairo_t* c, double x, double y, double s) { iconPiece(c, x, y, s * 0.9, colour::sun); }, numberIcon(count, 1.9)});
        });
    }
    addSprite(m, "popup/best.webp", 160, 52, [](cairo_t* cr) {
        // The trophy at the left end; the scene writes the caption in the player's language.
        iconTrophy(cr, 28, 26, 46);
    });
    addButtonFaces(m, "popup/bt_option_gdpr.webp", "popup/bt_option_gdpr_light.webp", kSettingsButtonW,
                   kSettingsButtonH, [](cairo_t* cr, Face f) {
                       // The second face is the lit one shown under the finger; the plate is the
                       // other settings buttons' one.
                       const Rgb base = f == Face::Normal ? colour::deepSky : lighter(colour::deepSky, 0.35);
                       drawLabelButton(cr, kSettingsButtonW, kSettingsPlateH, "", base, Face::Normal, iconShield);
                   });
    addSprite(m, "popup/btn_next_1.webp", 300, 100, startButton);
    addSprite(m, "popup/picturebg.webp", 400, 400, pictureBackdrop);
    addSprite(m, "popup/ruby_0.webp", 40, 40, [](cairo_t* cr) { iconRuby(cr, 20, 21, 38); });
    addSprite(m, "popup/setupbg.webp", 600, 700, [](cairo_t* cr) { settingsBoard(cr, 600, 700, iconGear, colour::sky); });
    addSprite(m, "popup/setupbg2.webp", 600, 640, [](cairo_t* cr) { settingsBoard(cr, 600, 640, iconPause, colour::grape); });
    addSprite(m, "popup/window.webp", 48, 48, nineSliceWindow);

    addSprite(m, "popup/popup1/box.webp", 96, 96, optionBox);
    // The option captions: a hint bulb, a turning arrow, a struck-out grid at the left end, and
    // room on the right for the caption in the player's language.
    const IconDraw options[] = {iconBulb, [](cairo_t* c, double x, double y, double s) { iconRotate(c, x, y, s, colour::sky); }, iconNoGrid};
    for (int i = 0; i < 3; ++i) {
        const IconDraw icon = options[i];
        addSprite(m, "popup/popup1/boxtext_" + std::to_string(i) + ".webp", 170, 34, [icon](cairo_t* cr) { icon(cr, 17, 17, 32); });
    }
    addSprite(m, "popup/popup1/check.webp", 72, 72, [](cairo_t* cr) { iconCheck(cr, 36, 36, 68, colour::grass); });
    addSprite(m, "popup/popup1/grid.webp", 660, 660, gridOverlay);
    addSprite(m, "popup/popup1/hint_1.webp", 48, 48, smallPlus);
    addSprite(m, "popup/popup1/reward.webp", 480, 64, challengeReward);

    for (int day = 1; day <= 9; ++day)
        addSprite(m, "popup/popup2/c" + std::to_string(day) + ".webp", 104, 104, [day](cairo_t* cr) { dayStamp(cr, day); });
    addSprite(m, "popup/popup2/everyday.webp", 420, 72, [](cairo_t* cr) { ribbonLead(cr, 72, iconGift); });
    addSprite(m, "popup/popup2/everyday_0.webp", 380, 380, calendarEmpty);
    addSprite(m, "popup/popup2/everyday_1.webp", 380, 380, calendarFull);
    addSprite(m, "popup/popup2/win.webp", 320, 120, [](cairo_t* cr) { resultMark(cr, true); });
    addSprite(m, "popup/popup2/lose.webp", 320, 120, [](cairo_t* cr) { resultMark(cr, false); });
    addSprite(m, "popup/popup2/new.webp", 240, 64, newRecord);
    addSprite(m, "popup/popup2/random.webp", 330, 330, mysteryCard);
    addSprite(m, "popup/popup2/selectpiece.webp", 420, 72, [](cairo_t* cr) { ribbonLead(cr, 72, [](cairo_t* c, double x, double y, double s) { iconPieceGrid(c, x, y, s, 3); }); });

    addSprite(m, "popup/popup3/takephoto.webp", 220, 200, [](cairo_t* cr) { photoSourceButton(cr, colour::sky, iconCamera); });
    addSprite(m, "popup/popup3/fromgallery.webp", 220, 200, [](cairo_t* cr) { photoSourceButton(cr, colour::grass, iconGallery); });
    addSprite(m, "popup/popup3/get.webp", 520, 200, socialGift);
    addSprite(m, "popup/popup3/getitem.webp", 420, 64, [](cairo_t* cr) { ribbonLead(cr, 64, iconRuby); });
    addSprite(m, "popup/popup3/hintbuy.webp", 130, 130, [](cairo_t* cr) { roundIconTile(cr, iconBulb, colour::sun); });
    addSprite(m, "popup/popup3/select.webp", 420, 64, [](cairo_t* cr) { ribbonLead(cr, 64, iconCamera); });
    addSprite(m, "popup/popup3/sloticon.webp", 130, 130, [](cairo_t* cr) { roundIconTile(cr, slotIcon, colour::grass); });

    addSprite(m, "popup/popup4/rubybg_0.webp", 260, 120, [](cairo_t* cr) { rubyPile(cr, true); });
    addSprite(m, "popup/popup4/rubybg_1.webp", 260, 120, [](cairo_t* cr) { rubyPile(cr, false); });
}

}  // namespace assetgen::ui

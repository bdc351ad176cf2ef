// Sprites of the title scene: the title art in English, Korean and Japanese, the main menu
// buttons, the round buttons along the bottom, and the side panel with its online-service
// buttons in the three languages.

#include "ui/Icons.h"
#include "ui/UiAreas.h"
#include "ui/UiStyle.h"

#include <cmath>
#include <string>
#include <vector>

namespace assetgen::ui {

namespace {

struct Language {
    const char* folder;  // title/<folder>/
    const char* suffix;  // letter at the end of the slide-button names
    const char* font;
};
// The order is a contract: the index into this table also picks the entry of SlideButton::text, so
// a language must be added or moved in both.
const Language kLanguages[] = {{"en", "e", fontLatin}, {"kr", "k", fontKorean}, {"jp", "j", fontJapanese}};

// Paints back to front on a 660-wide canvas: plaque, four corner pieces, the name, then the ribbon
// with the subtitle.
void titleArt(cairo_t* cr, const std::string& name, const std::string& subtitle, const std::string& font) {
    const double w = 660;
    // A cloud-like plaque behind the name.
    roundedRect(cr, 30, 40, w - 60, 200, 90);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    const Rgb pieces[] = {colour::sun, colour::berry, colour::grass, colour::grape};
    const double px[] = {60, 600, 92, 570};
    const double py[] = {60, 70, 250, 250};
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        // Moving the origin first makes each piece turn about its own centre. The angles run from
        // -0.525 to 0.525 radians in steps of 0.35, and the restore keeps them from adding up.
        cairo_translate(cr, px[i], py[i]);
        cairo_rotate(cr, (i - 1.5) * 0.35);
        iconPiece(cr, 0, 0, 62, pieces[i]);
        cairo_restore(cr);
    }
    // The name, one candy colour per letter for Latin text, a gradient for the others.
    TextStyle t;
    t.font = font;
    t.size = 124;
    t.outlineWidth = 9;
    t.fill = colour::sun;
    // This branch walks the name byte by byte, which suits only single-byte letters; Korean or
    // Japanese UTF-8 text would be cut inside its characters, so it is drawn whole below.
    if (font == fontLatin) {
        const Rgb letters[] = {colour::berry, colour::orange, colour::sun, colour::grass, colour::sky, colour::grape, colour::mint, colour::berry};
        double total = 0;
        std::vector<double> widths;
        TextStyle probe = t;
        for (char c : name) {
            double lw = 0;
            measureText(std::string(1, c), probe, &lw, nullptr);
            // Each advance is 93% of the measured width, which sets the letters closer together.
            widths.push_back(lw * 0.93);
            total += lw * 0.93;
        }
        // Shrinks long names to 540 pixels and never enlarges short ones. A total of 600 gives
        // 0.9, so the size drops from 124 to 111.6 and the first letter's cell starts at x 60. The
        // widths were measured at full size, so each later use must multiply by this scale.
        const double scale = std::min(1.0, 540 / total);
        t.size *= scale;
        double x = w / 2 - total * scale / 2;
        for (size_t i = 0; i < name.size(); ++i) {
            TextStyle lt = t;
            // The palette repeats after eight letters, and its first and last entries are both
            // berry, so a ninth letter would match the eighth.
            lt.fill = letters[i % 8];
            // Letters alternate between 6 pixels below and 6 above the line at y 140, starting
            // below.
            const double wobble = (i % 2 ? -1 : 1) * 6;
            drawText(cr, std::string(1, name[i]), x + widths[i] * scale / 2, 140 + wobble, lt);
            x += widths[i] * scale;
        }
    } else {
        // Uses the same 540-pixel width limit as the Latin branch, here applied by drawText.
        drawText(cr, name, w / 2, 140, t, 540, 150);
    }
    // The subtitle on a ribbon.
    roundedRect(cr, 150, 232, 360, 62, 31);
    fillVertical(cr, 232, 294, lighter(colour::berry, 0.2), colour::berry);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    TextStyle s;
    s.font = font;
    s.size = 36;
    s.outlineWidth = 4;
    drawText(cr, subtitle, w / 2, 263, s, 320, 48);
}

// The label chooses the layout as well as the text. An empty one centres a larger icon; anything
// else, even a single space, moves the icon up and makes it smaller. At size 170, r is 79, so the
// icon shrinks from about 87 to 75 and its centre rises from 85 to about 69.
void roundMenuButton(cairo_t* cr, double size, Rgb base, const std::string& label, const IconDraw& icon) {
    const double c = size / 2, r = size / 2 - 6;
    cairo_arc(cr, c, c + 5, r, 0, 2 * M_PI);
    setColour(cr, darker(base, 0.4));
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    fillVertical(cr, c - r, c + r, lighter(base, 0.3), darker(base, 0.05));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_save(cr);
    // The gloss is a circle whose lowest point is exactly the button's centre, clipped to a disc 6
    // pixels inside the rim, so it lightens the upper half only. The save and restore pair removes
    // the clip before the icon and label are drawn.
    cairo_arc(cr, c, c, r - 6, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_arc(cr, c, c - r * 0.9, r * 0.9, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    cairo_restore(cr);
    if (label.empty()) {
        icon(cr, c, c, r * 1.1);
        return;
    }
    icon(cr, c, c - r * 0.2, r * 0.95);
    TextStyle t;
    t.size = r * 0.27;
    t.outlineWidth = 3;
    t.outline = darker(base, 0.55);
    drawText(cr, label, c, c + r * 0.58, t, r * 1.55);
}

void sidePanel(cairo_t* cr) {
    const double w = 495, h = 1280;
    // The shape is 60 pixels wider than the sprite, which pushes its right border and right
    // corners out of the picture. Only the left side shows rounding, and the right side ends in a
    // straight cut.
    roundedRect(cr, 0, 0, w + 60, h, 50);
    fillVertical(cr, 0, h, hex(0x5b4fd6), hex(0x3a2f9e));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Rng rng(61);
    for (int i = 0; i < 40; ++i) {
        starPath(cr, rng.range(20, w - 10), rng.range(10, h - 10), rng.range(3, 8), 1.5, 4);
        cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.2, 0.5));
        cairo_fill(cr);
    }
    // A grip on the left edge and the panel's heading.
    roundedRect(cr, 12, h / 2 - 70, 10, 140, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    iconGamepad(cr, w / 2, 150, 160);
}

void slideButton(cairo_t* cr, const std::string& label, Rgb base, const std::string& font, const IconDraw& icon) {
    drawLabelButton(cr, 420, 110, label, base, Face::Normal, icon, font, 40);
}

}  // namespace

void addTitleSprites(Manifest& m) {
    addSprite(m, "title/topbar.webp", 720, 120, [](cairo_t* cr) {
        drawTopBar(cr, colour::orange, 71);
        // The title shows the ruby count on the bar itself, digits at x 327..423.
        cairo_save(cr);
        // drawRubyCounter takes no position, so shifting the origin places it on the bar.
        cairo_translate(cr, 245, 32);
        drawRubyCounter(cr);
        cairo_restore(cr);
    });
    // The title paths are written out because they break the suffix pattern of the slide buttons:
    // the English file has no language letter, the other two do.
    addSprite(m, "title/en/title.webp", 660, 320,
              [](cairo_t* cr) { titleArt(cr, "Tilvanor", "Picture Puzzle", fontLatin); });
    addSprite(m, "title/kr/title_k.webp", 660, 320,
              [](cairo_t* cr) { titleArt(cr, "틸바노르", "그림 퍼즐", fontKorean); });
    addSprite(m, "title/jp/title_j.webp", 660, 320,
              [](cairo_t* cr) { titleArt(cr, "ティルバノール", "ピクチャーパズル", fontJapanese); });

    // The menu buttons carry a pictogram and an empty label, so one image serves all three
    // languages.
    addSprite(m, "title/play.webp", 380, 100,
              [](cairo_t* cr) { drawLabelButton(cr, 380, 100, "", colour::grass, Face::Normal, iconPlay); });
    addSprite(m, "title/challenge.webp", 380, 100, [](cairo_t* cr) {
        drawLabelButton(cr, 380, 100, "", colour::orange, Face::Normal, iconClock);
    });
    addSprite(m, "title/multi.webp", 380, 100, [](cairo_t* cr) {
        drawLabelButton(cr, 380, 100, "", colour::grape, Face::Normal, iconPeople);
    });
    // The three round menu buttons keep the room under the pictogram for the scene's caption.
    addSprite(m, "title/achieve.webp", 170, 170,
              [](cairo_t* cr) { roundMenuButton(cr, 170, colour::sun, " ", iconTrophy); });
    addSprite(m, "title/more.webp", 170, 170,
              [](cairo_t* cr) { roundMenuButton(cr, 170, colour::berry, " ", iconGamepad); });
    addSprite(m, "title/leader.webp", 170, 170,
              [](cairo_t* cr) { roundMenuButton(cr, 170, colour::sky, " ", iconCrown); });
    // The empty label selects the centred layout of roundMenuButton; a space here would shift and
    // shrink the icon.
    addSprite(m, "title/bottommore.webp", 100, 100, [](cairo_t* cr) { roundMenuButton(cr, 100, colour::berry, "", iconGamepad); });
    addSprite(m, "title/bottomshare.webp", 100, 100, [](cairo_t* cr) { roundMenuButton(cr, 100, colour::grass, "", iconShare); });
    addSprite(m, "title/bottomface.webp", 100, 100, [](cairo_t* cr) { roundMenuButton(cr, 100, hex(0x4a6fdc), "", iconFacebook); });
    addSprite(m, "title/bottomyoutube.webp", 100, 100, [](cairo_t* cr) { roundMenuButton(cr, 100, colour::paper, "", iconVideo); });
    addSprite(m, "title/bottompad.webp", 100, 100, [](cairo_t* cr) { roundMenuButton(cr, 100, colour::grape, "", iconMenu); });

    addSprite(m, "title/slide.webp", 495, 1280, sidePanel);
    addSprite(m, "title/slide_in.webp", 420, 110,
              [](cairo_t* cr) { drawLabelButton(cr, 420, 110, "", colour::grass, Face::Normal, iconPeople); });
    addSprite(m, "title/slide_out.webp", 420, 110,
              [](cairo_t* cr) { drawLabelButton(cr, 420, 110, "", colour::stone, Face::Normal, iconBack); });

    // One row yields three sprites that share colour and icon and differ only in text, font and
    // file name.
    struct SlideButton {
        const char* stem;
        const char* text[3];  // English, Korean, Japanese
        Rgb colour;
        IconDraw icon;
    };
    const SlideButton buttons[] = {
        {"slide_multi", {"Online Match", "온라인 대전", "オンライン対戦"}, colour::berry, iconPeople},
        {"slide_achieve", {"Achievements", "업적", "実績"}, colour::sun, iconTrophy},
        {"slide_leader", {"Leaderboards", "순위표", "ランキング"}, colour::sky, iconCrown},
        {"slide_friend", {"Play with Friends", "친구와 대전", "友達と対戦"}, colour::grass, iconPeople},
        {"slide_invitation", {"Invitations", "초대함", "招待状"}, colour::orange, iconMail},
    };
    for (const auto& b : buttons) {
        for (int l = 0; l < 3; ++l) {
            const Language& lang = kLanguages[l];
            // The suffix follows the stem directly: slide_multi with l = 1 becomes
            // title/kr/slide_multik.webp.
            const std::string name = std::string("title/") + lang.folder + "/" + b.stem + lang.suffix + ".webp";
            // Text and font become owned strings and are captured by value, so the closure keeps
            // no reference to the local button table or to the loop variables.
            const std::string text = b.text[l];
            const std::string font = lang.font;
            const Rgb c = b.colour;
            const IconDraw icon = b.icon;
            addSprite(m, name, 420, 110, [=](cairo_t* cr) { slideButton(cr, text, c, font, icon); });
        }
    }
}

}  // namespace assetgen::ui

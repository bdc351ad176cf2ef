// The two shared sprite sheets. "gfx/popup.plist" holds the popup boards and the buttons that
// every scene's popups share; "gfx/num.plist" the digit strips: 12 glyph cells side by side,
// digits 0..9 in cells 0..9 and two sign cells after them. The game reads those sign cells as:
//   timenum   (16 x 21): cell 10 the colon of the clock, cell 11 the "x" before a price;
//   hintnum   (11 x 15): cell 10 the "x" before the hint count, cell 11 a plus;
//   resultnum (17 x 25): cell 10 the colon of the clear and best times, cell 11 an "x";
//   buynum    (34 x 42): cells 10 and 11 both the "x" of an amount, so either reading of the
//                        amount glyph shows the same sign.

#include "ui/Icons.h"
#include "ui/SheetPacker.h"
#include "ui/UiAreas.h"
#include "ui/UiStyle.h"

#include <cmath>
#include <string>
#include <vector>

namespace assetgen::ui {

namespace {

struct SheetFrame {
    std::string name;
    int width;
    int height;
    Draw draw;
};

// Registers the plist and the image of one sheet; both follow from the frame list alone.
void addSheet(Manifest& manifest, const std::string& plistName, const std::string& imageName, int maxWidth,
              std::vector<SheetFrame> frames) {
    std::vector<FrameSize> sizes;
    for (const auto& f : frames) sizes.push_back({f.name, f.width, f.height});
    const SheetLayout layout = packSheet(sizes, maxWidth);
    const std::string textureFile = imageName.substr(imageName.rfind('/') + 1);
    manifest.add({plistName, 0, 0, AssetKind::Plist, [layout, textureFile] { return bytesOf(sheetPlist(layout, textureFile)); }});
    manifest.add({imageName, layout.width, layout.height, AssetKind::WebpLossy, [layout, frames] {
                      const Raster sheet = render(layout.width, layout.height, [&](cairo_t* cr) {
                          for (size_t i = 0; i < frames.size(); ++i) {
                              const FramePlace& p = layout.frames[i];
                              cairo_save(cr);
                              cairo_translate(cr, p.x, p.y);
                              cairo_rectangle(cr, 0, 0, p.width, p.height);
                              cairo_clip(cr);
                              frames[i].draw(cr);
                              cairo_restore(cr);
                          }
                      });
                      return encodeWebpLossy(sheet, 90.0f);
                  }});
}

// --- popup sheet frames ---

Draw popupBoard(int w, int h, Rgb border, double header) {
    return [=](cairo_t* cr) { drawBoard(cr, 2, 2, w - 4, h - 4, 40, border, header, border); };
}

void closeButton(cairo_t* cr) {
    // A round red button centred in a 105 x 105 frame; the frame sits on a popup's corner.
    const double c = 52.5, r = 36;
    cairo_arc(cr, c, c + 4, r, 0, 2 * M_PI);
    setColour(cr, darker(colour::berry, 0.4));
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    fillVertical(cr, c - r, c + r, lighter(colour::berry, 0.25), colour::berry);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, c, c - r * 0.35, r * 0.6, M_PI * 1.1, M_PI * 1.9);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    iconCross(cr, c, c, r * 1.25, colour::paper);
}

void buyButton(cairo_t* cr) {
    // The game lays a ruby and the price over the middle; a cart at the right end says "buy".
    ButtonStyle s;
    s.base = colour::grass;
    double fy = 0, fh = 0;
    drawButton(cr, 0, 0, 268, 90, s, Face::Normal, &fy, &fh);
    iconCart(cr, 222, fy + fh / 2, 50, colour::paper);
}

void rubyBar(cairo_t* cr) {
    // A dark capsule with a ruby at its left end; the ruby count digits go on its right part.
    roundedRect(cr, 2, 2, 199, 38, 19);
    setColour(cr, colour::night, 0.55);
    cairo_fill_preserve(cr);
    setColour(cr, colour::paper, 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_arc(cr, 26, 21, 18, 0, 2 * M_PI);
    setColour(cr, colour::paper);
    cairo_fill(cr);
    iconRuby(cr, 26, 22, 28);
}

void separatorLine(cairo_t* cr) {
    // Every row of the 606-pixel line is the same, so a one-pixel cut of it looks right too;
    // the ends fade out so the line may be a little wider than a popup.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 606, 0);
    const Rgb c = hex(0xb08a52);
    cairo_pattern_add_color_stop_rgba(p, 0.0, c.r, c.g, c.b, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.08, c.r, c.g, c.b, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.92, c.r, c.g, c.b, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 1.0, c.r, c.g, c.b, 0.0);
    cairo_rectangle(cr, 0, 0, 606, 4);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

std::vector<SheetFrame> popupFrames() {
    return {
        // Picture options and single-play result: picture, options row, start button, tall.
        {"popupbg_1.webp", 640, 1000, popupBoard(640, 1000, colour::sky, 150)},
        // Piece choice, picture purchase, online result, attendance calendar and challenge.
        {"popupbg_2.webp", 600, 780, popupBoard(600, 780, colour::grape, 104)},
        // Hint, slot and photo-source purchases, the social-page gift.
        {"popupbg_3.webp", 640, 560, popupBoard(640, 560, colour::orange, 82)},
        // Short messages with up to three buttons along the bottom.
        {"popupbg_4.webp", 640, 420, popupBoard(640, 420, colour::mint, 0)},
        // Scaled up by the game to dim the whole screen behind a popup.
        {"pop_back.webp", 32, 57, [](cairo_t* cr) {
             setColour(cr, colour::night);
             cairo_paint(cr);
         }},
        {"btn_x.webp", 105, 105, closeButton},
        {"yes.webp", 177, 90, [](cairo_t* cr) {
             drawLabelButton(cr, 177, 90, "", colour::grass, Face::Normal,
                             [](cairo_t* c, double x, double y, double sz) { iconCheck(c, x, y, sz, colour::paper); });
         }},
        {"no.webp", 177, 90, [](cairo_t* cr) {
             drawLabelButton(cr, 177, 90, "", colour::berry, Face::Normal,
                             [](cairo_t* c, double x, double y, double sz) { iconCross(c, x, y, sz, colour::paper); });
         }},
        {"btn.webp", 268, 90, buyButton},
        {"line.webp", 606, 4, separatorLine},
        {"rubybar.webp", 203, 42, rubyBar},
    };
}

// --- digit strips ---

struct StripStyle {
    Rgb top, bottom;
    double outline;
    bool shadow;
};

Draw digitStrip(int cellW, int cellH, const std::string& cell10, const std::string& cell11, StripStyle st) {
    return [=](cairo_t* cr) {
        const std::string glyphs[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", cell10, cell11};
        // One size for all digits, chosen so the widest digit fits its cell.
        TextStyle t;
        t.font = fontLatin;
        t.outlineWidth = st.outline;
        t.shadow = false;
        t.size = cellH * 1.2;
        for (int i = 0; i < 40; ++i) {
            double w = 0, h = 0;
            measureText("0", t, &w, &h);
            if (w <= cellW - 1 && h <= cellH - 1) break;
            t.size *= 0.95;
        }
        for (int i = 0; i < 12; ++i) {
            const double cx = i * cellW + cellW / 2.0, cy = cellH / 2.0;
            cairo_save(cr);
            cairo_rectangle(cr, i * cellW, 0, cellW, cellH);
            cairo_clip(cr);
            if (st.shadow) {
                TextStyle sh = t;
                sh.fill = colour::ink;
                sh.outline = colour::ink;
                drawText(cr, glyphs[i], cx, cy + 1.5, sh, cellW - 1, cellH - 1);
            }
            // The fill: the glyph drawn twice, clipped to top and bottom halves for a two-tone look.
            TextStyle top = t;
            top.fill = st.top;
            drawText(cr, glyphs[i], cx, cy, top, cellW - 1, cellH - 1);
            cairo_rectangle(cr, i * cellW, cellH * 0.55, cellW, cellH);
            cairo_clip(cr);
            TextStyle inner = t;
            inner.fill = st.bottom;
            drawText(cr, glyphs[i], cx, cy, inner, cellW - 1, cellH - 1);
            cairo_restore(cr);
        }
    };
}

}  // namespace

void addPopupSheet(Manifest& manifest) { addSheet(manifest, "gfx/popup.plist", "gfx/popup.webp", 2048, popupFrames()); }

void addDigitSheet(Manifest& manifest) {
    const StripStyle white{colour::paper, hex(0xdbe8ff), 2.0, false};
    const StripStyle smallWhite{colour::paper, hex(0xe4eeff), 1.4, false};
    const StripStyle gold{hex(0xfff2a8), colour::sun, 2.4, true};
    const StripStyle big{colour::paper, hex(0xffe27a), 3.5, true};
    addSheet(manifest, "gfx/num.plist", "gfx/num.webp", 512,
             {
                 {"timenum.webp", 16 * 12, 21, digitStrip(16, 21, ":", "\xC3\x97", white)},
                 {"hintnum.webp", 11 * 12, 15, digitStrip(11, 15, "\xC3\x97", "+", smallWhite)},
                 {"resultnum.webp", 17 * 12, 25, digitStrip(17, 25, ":", "\xC3\x97", gold)},
                 {"buynum.webp", 34 * 12, 42, digitStrip(34, 42, "\xC3\x97", "\xC3\x97", big)},
             });
}

}  // namespace assetgen::ui

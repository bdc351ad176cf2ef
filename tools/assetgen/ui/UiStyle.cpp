/*
 * Turns drawing callbacks into encoded images and supplies the shapes, buttons and text those
 * drawings are built from. Registration stores a closure with its own copy of the drawing, and the
 * pixels are made when the manifest entry is encoded, on a fresh surface. The shape helpers share
 * the Cairo context's current path and source, so the order of path, fill and stroke calls
 * matters. The labelled and pictogram buttons draw the body first and place their contents from
 * the face position it hands back. Measuring and drawing text go through the same layout set-up,
 * so both see the same fonts and hinting.
 */
#include "ui/UiStyle.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace assetgen::ui {

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Raster render(int width, int height, const Draw& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports a failed creation through the surface's status instead of a null pointer, so
    // the status is what has to be tested.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo: cannot create surface");
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    draw(cr);
    // Cairo errors stick to the context, so one check after the drawing catches a failure in any
    // of its calls. It must be read before the context is destroyed.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    Raster out = rasterFromCairo(surface);
    cairo_surface_destroy(surface);
    // Thrown after the context and surface are released, so a failed drawing does not leak them.
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
    return out;
}

// The closure captures the size and the drawing by value because it runs after this call has
// returned. The size declared to the manifest and the size rendered come from the same arguments
// and so agree.
void addSprite(Manifest& manifest, const std::string& name, int width, int height, Draw draw) {
    manifest.add({name, width, height, AssetKind::WebpLossy,
                  [width, height, draw] { return encodeWebpLossy(render(width, height, draw), 90.0f); }});
}

void addPngImage(Manifest& manifest, const std::string& name, int width, int height, Draw draw) {
    manifest.add({name, width, height, AssetKind::Png, [width, height, draw] { return encodePng(render(width, height, draw)); }});
}

// Both faces get the same size, and each entry holds its own copy of the drawing, bound to one
// face.
void addButtonFaces(Manifest& manifest, const std::string& normalName, const std::string& pressedName, int width,
                    int height, const FaceDraw& draw) {
    addSprite(manifest, normalName, width, height, [draw](cairo_t* cr) { draw(cr, Face::Normal); });
    addSprite(manifest, pressedName, width, height, [draw](cairo_t* cr) { draw(cr, Face::Pressed); });
}

// Changes the source and leaves the path alone, so it can stand between a preserving fill and the
// stroke that follows.
void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so w = 100, h = 20, r = 30 gives 10 and a pill
    // shape. A negative radius becomes 0, which gives square corners.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    // Without a new sub-path the first arc would be joined by a line to whatever point the context
    // was left at. The four arcs then run clockwise from the top right, and Cairo adds the
    // straight edges between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The first vertex points straight up, since y grows downwards, and turn rotates it in
        // radians. Steps are half a point apart: 36 degrees for five points, with even steps on
        // the outer radius and odd ones on the inner.
        const double a = -M_PI / 2 + turn + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Keeps the path so that the caller can stroke it next; a caller that goes on to another shape
// must clear it first. The gradient is placed by y0 and y1, not by the shape, and beyond them the
// end colours continue.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // Drops this function's own reference; the context holds another for as long as the pattern is
    // its source.
    cairo_pattern_destroy(p);
}

void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha) {
    // One layer per whole pixel of spread, and at least one, which also keeps the divisions below
    // from dividing by zero.
    const int steps = std::max(1, static_cast<int>(spread));
    for (int i = steps; i >= 1; --i) {
        const double grow = spread * i / steps;
        roundedRect(cr, x - grow, y - grow, w + 2 * grow, h + 2 * grow, r + grow);
        // The layers overlap towards the middle, so darkness builds up inwards. With spread 6 and
        // alpha 0.25 each of six layers has about 0.042; the outermost rim gets one of them, while
        // the centre gets all six and reaches about 0.225.
        cairo_set_source_rgba(cr, 0, 0, 0.1, alpha / steps);
        cairo_fill(cr);
    }
}

void drawButton(cairo_t* cr, double x, double y, double w, double h, const ButtonStyle& s, Face face, double* faceY,
                double* faceH) {
    const bool pressed = face == Face::Pressed;
    const Rgb base = pressed ? darker(s.base, 0.22) : s.base;
    // A stroke is centred on its path, so insetting by half the outline keeps the whole line
    // inside the given rectangle.
    const double half = s.outline / 2;
    const double bodyH = h - s.lip - s.outline;
    // A pressed body drops by 70% of the lip height, leaving the rest of the lip visible. For h =
    // 68, outline 4 and lip 4.76, the body is 59.24 high and its top moves from 2 to about 5.33.
    const double top = y + half + (pressed ? s.lip * 0.7 : 0);
    // The lip: a darker copy of the body peeking out below it.
    roundedRect(cr, x + half, y + half + s.lip, w - s.outline, bodyH, s.radius);
    setColour(cr, darker(base, 0.35));
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, s.outline);
    cairo_stroke(cr);
    // The body.
    roundedRect(cr, x + half, top, w - s.outline, bodyH, s.radius);
    fillVertical(cr, top, top + bodyH, lighter(base, 0.18), darker(base, 0.08));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, s.outline);
    cairo_stroke(cr);
    // Gloss on the upper half, inset from the rim.
    const double inset = s.outline + 3;
    // The highlight covers 45% of the height left inside the inset. On a very low button this
    // comes to 2 or less, even below zero, and the highlight is left out.
    const double glossH = (bodyH - 2 * inset) * 0.45;
    if (glossH > 2) {
        roundedRect(cr, x + half + inset, top + inset, w - s.outline - 2 * inset, glossH,
                    std::max(2.0, s.radius - inset));
        // The highlight fades in opacity, whereas fillVertical takes a single alpha for both ends,
        // so the pattern is built here.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top + inset, 0, top + inset + glossH);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, pressed ? 0.30 : 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Either pointer may be null. The top includes the pressed shift, so contents placed from it
    // move down with the body.
    if (faceY) *faceY = top;
    if (faceH) *faceH = bodyH;
}

void drawBoard(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb border, double headerHeight,
               Rgb header) {
    const double lw = 6;
    // Outer coloured rim, then the cream body inside it.
    roundedRect(cr, x + lw / 2, y + lw / 2, w - lw, h - lw, radius);
    fillVertical(cr, y, y + h, lighter(border, 0.15), darker(border, 0.1));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    const double rim = 14;
    const double ix = x + rim, iy = y + rim, iw = w - 2 * rim, ih = h - 2 * rim;
    // The inner corners are 8.4 tighter than the outer ones, so radius 30 becomes 21.6. For a
    // radius below 8.4 the result is negative and roundedRect turns it into square corners.
    roundedRect(cr, ix, iy, iw, ih, radius - rim * 0.6);
    fillVertical(cr, iy, iy + ih, colour::paper, colour::cream);
    setColour(cr, darker(border, 0.35), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (headerHeight > 0) {
        // The clip keeps the ribbon inside the rounded inner corners. A clip can be narrowed but
        // not widened again, so the save and restore pair is what removes it for later drawing.
        cairo_save(cr);
        roundedRect(cr, ix, iy, iw, ih, radius - rim * 0.6);
        cairo_clip(cr);
        cairo_rectangle(cr, ix, iy, iw, headerHeight);
        fillVertical(cr, iy, iy + headerHeight, lighter(header, 0.25), header);
        // fillVertical leaves the header rectangle in the path; without this it would be filled
        // again together with the wave.
        cairo_new_path(cr);
        // A soft wave closes the ribbon.
        cairo_move_to(cr, ix, iy + headerHeight);
        // Forty segments trace three full sine waves, 6 pixels up and down, which start and end at
        // the header's lower edge.
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0;
            cairo_line_to(cr, ix + iw * t, iy + headerHeight + 6 * std::sin(t * M_PI * 6));
        }
        // The band's upper edge lies 8 pixels above the header's lower edge. The wave rises at
        // most 6, so the band stays at least 2 thick and overlaps the gradient without a gap.
        cairo_line_to(cr, ix + iw, iy + headerHeight - 8);
        cairo_line_to(cr, ix, iy + headerHeight - 8);
        cairo_close_path(cr);
        setColour(cr, header);
        cairo_fill(cr);
        cairo_restore(cr);
        // Little dots along the ribbon for a playful touch.
        for (int i = 0; i < 12; ++i) {
            // The half step centres each dot in one of twelve equal cells: at iw = 600 the offsets
            // are 25, 75 and so on up to 575.
            cairo_arc(cr, ix + iw * (i + 0.5) / 12, iy + 10, 3, 0, 2 * M_PI);
            setColour(cr, colour::paper, 0.45);
            cairo_fill(cr);
        }
    }
}

void drawLabelButton(cairo_t* cr, double w, double h, const std::string& label, Rgb base, Face face,
                     const IconDraw& icon, const std::string& font, double textSize) {
    // The proportions follow the height: h = 68 gives radius 27.2, outline 4 and lip 4.76.
    // drawIconButton uses the same figures, so a change here has to be repeated there for the two
    // kinds to match.
    ButtonStyle style;
    style.base = base;
    style.radius = std::min(h * 0.4, 30.0);
    style.outline = h >= 60 ? 4 : 3;
    style.lip = std::max(4.0, h * 0.07);
    double fy = 0, fh = 0;
    drawButton(cr, 0, 0, w, h, style, face, &fy, &fh);
    double left = style.outline + 8;
    if (icon) {
        // The badge takes 74% of the face height and pushes the label's left limit to the right.
        // On a 340 x 68 button it is about 43.8 wide, left becomes 57.8, and the label is centred
        // near x = 192 instead of 169.
        const double s = fh * 0.74;
        const double cx = style.outline + 6 + s / 2, cy = fy + fh / 2;
        cairo_arc(cr, cx, cy, s / 2, 0, 2 * M_PI);
        setColour(cr, darker(base, 0.3), 0.55);
        cairo_fill(cr);
        icon(cr, cx, cy, s * 0.8);
        left = cx + s / 2 + 4;
    }
    const double right = w - style.outline - 10;
    TextStyle t;
    t.font = font;
    // A size of 0 or less means half the face height. Either way it is a starting size, which
    // drawText reduces until the label fits between left and right and within 70% of the face
    // height.
    t.size = textSize > 0 ? textSize : fh * 0.5;
    t.outlineWidth = std::max(2.0, t.size * 0.1);
    t.outline = darker(base, 0.55);
    drawText(cr, label, (left + right) / 2, fy + fh * 0.5, t, right - left, fh * 0.7);
}

void drawIconButton(cairo_t* cr, double w, double h, Rgb base, Face face, const std::vector<IconDraw>& icons) {
    ButtonStyle style;
    style.base = base;
    style.radius = std::min(h * 0.4, 30.0);
    style.outline = h >= 60 ? 4 : 3;
    style.lip = std::max(4.0, h * 0.07);
    double fy = 0, fh = 0;
    drawButton(cr, 0, 0, w, h, style, face, &fy, &fh);
    // An empty list leaves the plain button and keeps the division by the icon count from meeting
    // zero.
    if (icons.empty()) return;
    // Each icon gets a square cell, limited by the face height or by its share of the width. Three
    // icons on a 340 x 68 button are limited by height to about 47.4, with centres near x = 122.6,
    // 170 and 217.4.
    const double s = std::min(fh * 0.8, (w - 2 * style.outline - 16) / static_cast<double>(icons.size()));
    const double x0 = w / 2 - s * (static_cast<double>(icons.size()) - 1) / 2;
    for (size_t i = 0; i < icons.size(); ++i) icons[i](cr, x0 + s * static_cast<double>(i), fy + fh / 2, s);
}

void drawTopBar(cairo_t* cr, Rgb base, uint64_t seed) {
    const double w = 720, h = 120;
    softShadow(cr, 0, 4, w, h - 12, 24, 6, 0.25);
    // The bar extends 30 beyond each side of the canvas. With radius 28 the rounded corners and
    // the side outlines fall outside the picture, so it seems to run on past both edges.
    roundedRect(cr, -30, 2, w + 60, h - 10, 28);
    fillVertical(cr, 2, h - 8, lighter(base, 0.25), darker(base, 0.12));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundedRect(cr, 10, 10, w - 20, 26, 13);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    Rng rng(seed);
    for (int i = 0; i < 14; ++i) {
        // The centres lie in x 20 to 700 and y 40 to 100, below the highlight strip, which ends at
        // y = 36.
        starPath(cr, rng.range(20, 700), rng.range(40, 100), 5, 2, 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
    }
}

void drawPressable(cairo_t* cr, double w, double h, Face face, const Draw& draw) {
    // The group gives the drawing its own transparent layer, so the tint below can follow its
    // shape. It also saves the context's state, and popping it undoes the scaling and the operator
    // change.
    cairo_push_group(cr);
    if (face == Face::Pressed) {
        // Scales about the canvas centre and lowers the result by 2. On a 100 x 100 canvas, x 0 to
        // 100 becomes 4 to 96 and y becomes 6 to 98.
        cairo_translate(cr, w / 2, h / 2 + 2);
        cairo_scale(cr, 0.92, 0.92);
        cairo_translate(cr, -w / 2, -h / 2);
    }
    draw(cr);
    if (face == Face::Pressed) {
        // ATOP paints where the layer already has pixels and keeps their alpha, so the transparent
        // surroundings are not darkened.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, 0, 0, 0.08, 0.3);
        cairo_paint(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

namespace {

// A PangoLayout is a reference-counted GObject, so the smart pointer must drop a reference instead
// of calling delete.
struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};

std::unique_ptr<PangoLayout, LayoutDeleter> makeLayout(cairo_t* cr, const std::string& utf8, const TextStyle& style,
                                                       double size) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* opts = cairo_font_options_create();
    // Unhinted outlines scale smoothly and do not depend on the screen set-up of the machine.
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), opts);
    cairo_font_options_destroy(opts);
    // The layout was created before its context's font options changed and has to be told to
    // discard what it derived from the old ones.
    pango_layout_context_changed(layout);
    PangoFontDescription* desc = pango_font_description_from_string(style.font.c_str());
    // An absolute size is in pixels, given in Pango units, so it does not depend on a DPI setting.
    // It replaces any size named in the font string.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    if (style.lineSpacing != 1.0) pango_layout_set_line_spacing(layout, static_cast<float>(style.lineSpacing));
    pango_layout_set_text(layout, utf8.c_str(), -1);
    return std::unique_ptr<PangoLayout, LayoutDeleter>(layout);
}

// A scratch context for measuring outside a drawing.
struct Scratch {
    // Members are initialised in declaration order, so the surface must stay above the context
    // that is created from it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(surface);
    ~Scratch() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

}  // namespace

// Measures at the style's full size, without the shrinking drawText may apply. The ink box is in
// whole pixels, the outline width is added once to each dimension, and either out pointer may be
// null.
void measureText(const std::string& utf8, const TextStyle& style, double* width, double* height) {
    Scratch s;
    auto layout = makeLayout(s.cr, utf8, style, style.size);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
    if (width) *width = ink.width + style.outlineWidth;
    if (height) *height = ink.height + style.outlineWidth;
}

void drawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style, double maxWidth,
              double maxHeight) {
    double size = style.size;
    std::unique_ptr<PangoLayout, LayoutDeleter> layout;
    PangoRectangle ink{}, logical{};
    // Each try lays the text out afresh, 6% smaller than the last. A limit of 0 or less is
    // ignored. Once the size is below 6 the text is accepted even if it does not fit; from 32 that
    // takes 28 reductions.
    for (int attempt = 0; attempt < 40; ++attempt) {
        layout = makeLayout(cr, utf8, style, size);
        pango_layout_get_extents(layout.get(), &ink, &logical);
        const double w = ink.width / double(PANGO_SCALE) + style.outlineWidth;
        const double h = ink.height / double(PANGO_SCALE) + style.outlineWidth;
        const bool fits = (maxWidth <= 0 || w <= maxWidth) && (maxHeight <= 0 || h <= maxHeight);
        if (fits || size < 6) break;
        size *= 0.94;
    }
    const double inkX = ink.x / double(PANGO_SCALE), inkY = ink.y / double(PANGO_SCALE);
    const double inkW = ink.width / double(PANGO_SCALE), inkH = ink.height / double(PANGO_SCALE);
    // The ink box rarely starts at the layout's origin, so its offset is subtracted. With cx =
    // 200, ink x = 2 and ink width 100, ox is 148 and the ink covers 150 to 250.
    const double ox = cx - inkX - inkW / 2, oy = cy - inkY - inkH / 2;
    cairo_save(cr);
    if (style.shadow) {
        cairo_move_to(cr, ox, oy + std::max(2.0, size * 0.06));
        pango_cairo_layout_path(cr, layout.get());
        cairo_set_source_rgba(cr, 0, 0, 0.12, 0.35);
        if (style.outlineWidth > 0) {
            // The shadow is stroked as wide as the outline, so it has the shape of the outlined
            // letters and not just of their fill.
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, ox, oy);
    pango_cairo_layout_path(cr, layout.get());
    if (style.outlineWidth > 0) {
        setColour(cr, style.outline);
        // Half of a stroke falls inside the letter, so doubling the width leaves outlineWidth
        // visible outside. The fill must come afterwards to cover the inner half, or the letters
        // would look thinner.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen::ui

/*
 * Draws small cartoon icons, plus one fixed-size counter panel, as vector shapes on a Cairo
 * context. Apart from that panel, an icon takes a centre (cx, cy) and a size s, and its
 * coordinates are mostly fractions of s, so the same code serves different sizes. The usual step
 * is to trace a path and hand it to a helper that fills it, outlines it in ink and leaves the path
 * empty for the next shape; later shapes cover earlier ones. Colour, line width, cap and join stay
 * changed on return, and the context should arrive without a current point, because some icons
 * begin with an arc that would be joined to it.
 */
#include "ui/Icons.h"

#include <algorithm>
#include <cmath>

namespace assetgen::ui {

namespace {

// Fills the current path with a colour and outlines it in ink; the outline scales with size.
void inked(cairo_t* cr, Rgb fill, double s, double alpha = 1.0) {
    setColour(cr, fill, alpha);
    // The path has to survive the fill, because the same path is stroked below. The final
    // cairo_stroke then clears it, so the next shape starts from nothing.
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink);
    // The floor of 1.5 keeps the outline visible on small icons: at s = 20 the scaled width would
    // be 1.2 and 1.5 is used, while s = 50 gives 3. The two meet at s = 25.
    cairo_set_line_width(cr, std::max(1.5, s * 0.06));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Counterpart of inked with a vertical gradient, lighter at y0 and darker at y1, which callers set
// to roughly the top and bottom of the shape. The stroke relies on fillVertical leaving the path
// in place. Line cap is not set here, which does not matter for closed outlines.
void gradientInked(cairo_t* cr, Rgb fill, double y0, double y1, double s) {
    fillVertical(cr, y0, y1, lighter(fill, 0.3), darker(fill, 0.1));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, std::max(1.5, s * 0.06));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Paints a mostly opaque white highlight without an outline. It must be called with an empty path,
// since cairo_arc would otherwise draw a line from the current point to the start of the circle.
void shine(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

}  // namespace

// Builds a cut gem from three heights: the flat top, the widest line at mid, and the point at
// bottom. For s = 100 the gem is 86 wide and 74 high, with mid about 9 above cy, so the part below
// the widest line is the taller one.
void iconRuby(cairo_t* cr, double cx, double cy, double s) {
    const double w = s * 0.86, h = s * 0.74;
    const double top = cy - h * 0.5, mid = cy - h * 0.12, bottom = cy + h * 0.5;
    cairo_move_to(cr, cx - w * 0.28, top);
    cairo_line_to(cr, cx + w * 0.28, top);
    cairo_line_to(cr, cx + w * 0.5, mid);
    cairo_line_to(cr, cx, bottom);
    cairo_line_to(cr, cx - w * 0.5, mid);
    cairo_close_path(cr);
    gradientInked(cr, colour::ruby, top, bottom, s);
    // Facets.
    cairo_move_to(cr, cx - w * 0.5, mid);
    // The facet lines are gathered into one path and stroked once: the widest line, two edges
    // running down to the point, and a zigzag between top and mid. They reuse the corner fractions
    // 0.28 and 0.5 of the outline, so a change to the outline has to be repeated here.
    cairo_line_to(cr, cx + w * 0.5, mid);
    cairo_move_to(cr, cx - w * 0.14, mid);
    cairo_line_to(cr, cx, bottom);
    cairo_line_to(cr, cx + w * 0.14, mid);
    cairo_move_to(cr, cx - w * 0.28, top);
    cairo_line_to(cr, cx - w * 0.14, mid);
    cairo_line_to(cr, cx, top);
    cairo_line_to(cr, cx + w * 0.14, mid);
    cairo_line_to(cr, cx + w * 0.28, top);
    setColour(cr, darker(colour::ruby, 0.45), 0.8);
    cairo_set_line_width(cr, std::max(1.0, s * 0.03));
    cairo_stroke(cr);
    // A white triangle just inside the upper left facet gives the glint. It comes after the facet
    // stroke so that the lines do not cross it.
    cairo_move_to(cr, cx - w * 0.26, top + h * 0.06);
    cairo_line_to(cr, cx - w * 0.05, top + h * 0.06);
    cairo_line_to(cr, cx - w * 0.16, mid - h * 0.04);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
}

// Both states share the same outline, so a filled and an empty star line up when placed side by
// side. Only the filled one gets the gradient and the small pale star up and to the left that
// serves as a highlight.
void iconStar(cairo_t* cr, double cx, double cy, double s, bool filled) {
    starPath(cr, cx, cy + s * 0.04, s * 0.48, s * 0.22);
    if (filled) {
        gradientInked(cr, colour::sun, cy - s / 2, cy + s / 2, s);
        starPath(cr, cx - s * 0.06, cy - s * 0.02, s * 0.2, s * 0.09);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_fill(cr);
    } else {
        inked(cr, hex(0xc9cdd8), s);
    }
}

void iconBulb(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.3;
    // Rays.
    for (int i = 0; i < 7; ++i) {
        // Y grows downwards, so angles from pi to 2 pi cover the upper half. The seven rays are 30
        // degrees apart: i = 0 points left, i = 3 straight up and i = 6 right. They run from 1.3 r
        // to 1.6 r around the same centre as the glass.
        const double a = M_PI + i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 1.3, cy - s * 0.1 + std::sin(a) * r * 1.3);
        cairo_line_to(cr, cx + std::cos(a) * r * 1.6, cy - s * 0.1 + std::sin(a) * r * 1.6);
    }
    setColour(cr, colour::sun);
    cairo_set_line_width(cr, s * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The arc sweeps 252 degrees clockwise and leaves a gap at the bottom, which the next lines
    // narrow into the neck. The neck ends at cy + 0.22 s, exactly where the base rectangle starts,
    // so the two values must move together.
    cairo_arc(cr, cx, cy - s * 0.1, r, M_PI * 0.8, M_PI * 2.2);
    cairo_line_to(cr, cx + r * 0.45, cy + s * 0.22);
    cairo_line_to(cr, cx - r * 0.45, cy + s * 0.22);
    cairo_close_path(cr);
    gradientInked(cr, hex(0xffe066), cy - s * 0.4, cy + s * 0.2, s);
    roundedRect(cr, cx - r * 0.5, cy + s * 0.22, r, s * 0.16, s * 0.04);
    inked(cr, colour::stone, s);
    shine(cr, cx - r * 0.35, cy - s * 0.2, r * 0.18);
}

void iconEye(cairo_t* cr, double cx, double cy, double s, bool open) {
    const double w = s * 0.46, h = s * 0.3;
    cairo_move_to(cr, cx - w, cy);
    // The control points sit 1.3 h above the centre line, but a cubic curve with both control
    // points at the same height reaches only three quarters of that, 0.975 h. For s = 100 the lid
    // therefore rises about 29, not 39.
    cairo_curve_to(cr, cx - w * 0.5, cy - h * 1.3, cx + w * 0.5, cy - h * 1.3, cx + w, cy);
    cairo_curve_to(cr, cx + w * 0.5, cy + h * 1.3, cx - w * 0.5, cy + h * 1.3, cx - w, cy);
    cairo_close_path(cr);
    inked(cr, colour::paper, s);
    if (open) {
        // Iris, pupil and highlight are stacked from large to small. The iris radius of 0.75 h
        // stays within the lid height of about h, so no clipping is needed.
        cairo_arc(cr, cx, cy, h * 0.75, 0, 2 * M_PI);
        inked(cr, colour::sky, s);
        cairo_arc(cr, cx, cy, h * 0.35, 0, 2 * M_PI);
        setColour(cr, colour::ink);
        cairo_fill(cr);
        shine(cr, cx - h * 0.25, cy - h * 0.25, h * 0.15);
    } else {
        // A closed lid with lashes.
        cairo_move_to(cr, cx - w * 0.8, cy);
        cairo_curve_to(cr, cx - w * 0.3, cy + h * 0.8, cx + w * 0.3, cy + h * 0.8, cx + w * 0.8, cy);
        setColour(cr, colour::ink);
        cairo_set_line_width(cr, s * 0.07);
        cairo_stroke(cr);
        // The berry bar crosses the whole eye from upper left to lower right and is painted last,
        // so it lies over both the outline and the lid curve.
        cairo_move_to(cr, cx - w, cy - h * 1.0);
        cairo_line_to(cr, cx + w, cy + h * 1.0);
        setColour(cr, colour::berry);
        cairo_set_line_width(cr, s * 0.1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void iconPause(cairo_t* cr, double cx, double cy, double s) {
    // The bars cover -0.3 s to -0.08 s and 0.08 s to 0.3 s, so they mirror each other around cx
    // with a gap of 0.16 s before the outlines take their share.
    roundedRect(cr, cx - s * 0.3, cy - s * 0.33, s * 0.22, s * 0.66, s * 0.06);
    inked(cr, colour::paper, s);
    roundedRect(cr, cx + s * 0.08, cy - s * 0.33, s * 0.22, s * 0.66, s * 0.06);
    inked(cr, colour::paper, s);
}

void iconPlay(cairo_t* cr, double cx, double cy, double s) {
    // The triangle reaches 0.25 s to the left but 0.35 s to the right. Centring its box instead
    // would put its visual weight further left, because a triangle's centroid is nearer its flat
    // side.
    cairo_move_to(cr, cx - s * 0.25, cy - s * 0.35);
    cairo_line_to(cr, cx + s * 0.35, cy);
    cairo_line_to(cr, cx - s * 0.25, cy + s * 0.35);
    cairo_close_path(cr);
    inked(cr, colour::paper, s);
}

void iconBack(cairo_t* cr, double cx, double cy, double s) {
    // One closed outline traces an arrow pointing left, starting at the tip and going round
    // clockwise. The head is 0.72 s high and the shaft 0.28 s, both symmetric about cy.
    cairo_move_to(cr, cx - s * 0.4, cy);
    cairo_line_to(cr, cx - s * 0.02, cy - s * 0.36);
    cairo_line_to(cr, cx - s * 0.02, cy - s * 0.14);
    cairo_line_to(cr, cx + s * 0.38, cy - s * 0.14);
    cairo_line_to(cr, cx + s * 0.38, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.02, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.02, cy + s * 0.36);
    cairo_close_path(cr);
    inked(cr, colour::paper, s);
}

void iconGear(cairo_t* cr, double cx, double cy, double s) {
    const int teeth = 8;
    const double ro = s * 0.44, ri = s * 0.34;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * 2 * M_PI / (teeth * 4);
        // Four points make one tooth: two on the outer radius, then two on the inner one. With 8
        // teeth that is 32 points, 11.25 degrees apart, so points 0 and 1 form the first tooth top
        // and points 2 and 3 the valley after it.
        const double r = (i % 4 == 0 || i % 4 == 1) ? ro : ri;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole runs against the direction of the teeth. Under Cairo's default winding rule the two
    // directions cancel inside the circle, so it stays unfilled and shows what lies behind; a
    // plain cairo_arc here would fill it. The new sub-path before it prevents a line from the rim
    // to the hole.
    cairo_arc_negative(cr, cx, cy, s * 0.14, 2 * M_PI, 0);
    cairo_close_path(cr);
    inked(cr, colour::paper, s);
}

void iconSpeaker(cairo_t* cr, double cx, double cy, double s, bool on) {
    // The speaker body is shifted left by 0.12 s to leave room for the waves or the cross on its
    // right.
    const double x = cx - s * 0.12;
    cairo_move_to(cr, x - s * 0.3, cy - s * 0.13);
    cairo_line_to(cr, x - s * 0.12, cy - s * 0.13);
    cairo_line_to(cr, x + s * 0.1, cy - s * 0.34);
    cairo_line_to(cr, x + s * 0.1, cy + s * 0.34);
    cairo_line_to(cr, x - s * 0.12, cy + s * 0.13);
    cairo_line_to(cr, x - s * 0.3, cy + s * 0.13);
    cairo_close_path(cr);
    inked(cr, colour::paper, s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (on) {
        for (int i = 1; i <= 2; ++i) {
            cairo_new_sub_path(cr);
            // The two waves have radii 0.18 s and 0.32 s and open about 56 degrees above and below
            // the horizontal. Each is stroked wide in ink and then narrower in paper over the kept
            // path, which leaves an ink rim of 0.035 s on both sides.
            cairo_arc(cr, x + s * 0.12, cy, s * 0.14 * i + s * 0.04, -M_PI / 3.2, M_PI / 3.2);
            setColour(cr, colour::ink);
            cairo_set_line_width(cr, s * 0.13);
            cairo_stroke_preserve(cr);
            setColour(cr, colour::paper);
            cairo_set_line_width(cr, s * 0.06);
            cairo_stroke(cr);
        }
    } else {
        const double ox = x + s * 0.3;
        // Both bars of the cross are stroked in ink before either is stroked in berry. Finishing
        // one bar at a time would let the ink rim of the second cut through the colour of the
        // first. The path is traced again because cairo_stroke clears it.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, ox - s * 0.12, cy - s * 0.12);
            cairo_line_to(cr, ox + s * 0.12, cy + s * 0.12);
            cairo_move_to(cr, ox + s * 0.12, cy - s * 0.12);
            cairo_line_to(cr, ox - s * 0.12, cy + s * 0.12);
            setColour(cr, pass == 0 ? colour::ink : colour::berry);
            cairo_set_line_width(cr, pass == 0 ? s * 0.15 : s * 0.08);
            cairo_stroke(cr);
        }
    }
}

void iconLock(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Angles pi to 2 pi give the upper half circle of the shackle, and the line after it adds the
    // right leg. The left leg is stroked separately below.
    cairo_arc(cr, cx, cy - s * 0.1, s * 0.22, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + s * 0.22, cy);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, s * 0.15);
    cairo_stroke_preserve(cr);
    setColour(cr, colour::stone);
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - s * 0.22, cy);
    cairo_line_to(cr, cx - s * 0.22, cy - s * 0.1);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, s * 0.15);
    cairo_stroke_preserve(cr);
    setColour(cr, colour::stone);
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
    // The body is painted after the shackle and starts at cy - 0.06 s, while the legs end at cy,
    // so their lower ends disappear behind it.
    roundedRect(cr, cx - s * 0.34, cy - s * 0.06, s * 0.68, s * 0.5, s * 0.08);
    gradientInked(cr, colour::sun, cy - s * 0.06, cy + s * 0.44, s);
    cairo_arc(cr, cx, cy + s * 0.14, s * 0.07, 0, 2 * M_PI);
    setColour(cr, colour::ink);
    cairo_fill(cr);
    // The slot overlaps the lower part of the round keyhole, so the two read as one shape. It is
    // filled with the ink colour set for the circle.
    cairo_rectangle(cr, cx - s * 0.03, cy + s * 0.16, s * 0.06, s * 0.14);
    cairo_fill(cr);
}

void iconPlus(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    // Here a is half the thickness of an arm and b its reach from the centre. For s = 100 the plus
    // is 84 across with arms 28 thick, before the outline.
    const double a = s * 0.14, b = s * 0.42;
    cairo_move_to(cr, cx - a, cy - b);
    cairo_line_to(cr, cx + a, cy - b);
    cairo_line_to(cr, cx + a, cy - a);
    cairo_line_to(cr, cx + b, cy - a);
    cairo_line_to(cr, cx + b, cy + a);
    cairo_line_to(cr, cx + a, cy + a);
    cairo_line_to(cr, cx + a, cy + b);
    cairo_line_to(cr, cx - a, cy + b);
    cairo_line_to(cr, cx - a, cy + a);
    cairo_line_to(cr, cx - b, cy + a);
    cairo_line_to(cr, cx - b, cy - a);
    cairo_line_to(cr, cx - a, cy - a);
    cairo_close_path(cr);
    inked(cr, fill, s);
}

void iconCheck(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    // The tick is an open line, so its outline comes from stroking twice: ink at 0.24 s, then the
    // fill colour at 0.13 s, leaving a rim of 0.055 s. Ink has to go first or it would hide the
    // colour.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, cx - s * 0.34, cy + s * 0.0);
        cairo_line_to(cr, cx - s * 0.08, cy + s * 0.26);
        cairo_line_to(cr, cx + s * 0.36, cy - s * 0.28);
        setColour(cr, pass == 0 ? colour::ink : fill);
        cairo_set_line_width(cr, pass == 0 ? s * 0.24 : s * 0.13);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

void iconCross(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    // Same two-pass outline as iconCheck, with both diagonals in one path so that the coloured
    // centre joins without an ink line through it. The rim is 0.06 s.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, cx - s * 0.28, cy - s * 0.28);
        cairo_line_to(cr, cx + s * 0.28, cy + s * 0.28);
        cairo_move_to(cr, cx + s * 0.28, cy - s * 0.28);
        cairo_line_to(cr, cx - s * 0.28, cy + s * 0.28);
        setColour(cr, pass == 0 ? colour::ink : fill);
        cairo_set_line_width(cr, pass == 0 ? s * 0.26 : s * 0.14);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void iconCamera(cairo_t* cr, double cx, double cy, double s) {
    // The hump ends at cy - 0.18 s and the body begins at cy - 0.22 s, so the body, painted
    // second, hides the hump's lower edge.
    roundedRect(cr, cx - s * 0.18, cy - s * 0.32, s * 0.36, s * 0.14, s * 0.04);
    inked(cr, colour::stone, s);
    roundedRect(cr, cx - s * 0.44, cy - s * 0.22, s * 0.88, s * 0.56, s * 0.1);
    gradientInked(cr, colour::sky, cy - s * 0.22, cy + s * 0.34, s);
    cairo_arc(cr, cx, cy + s * 0.06, s * 0.19, 0, 2 * M_PI);
    inked(cr, colour::paper, s);
    cairo_arc(cr, cx, cy + s * 0.06, s * 0.11, 0, 2 * M_PI);
    inked(cr, colour::ink, s);
    shine(cr, cx - s * 0.04, cy + s * 0.02, s * 0.035);
    cairo_arc(cr, cx + s * 0.32, cy - s * 0.12, s * 0.04, 0, 2 * M_PI);
    setColour(cr, colour::sun);
    cairo_fill(cr);
}

void iconGallery(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.34, cy - s * 0.42, s * 0.76, s * 0.62, s * 0.06);
    inked(cr, colour::paper, s);
    roundedRect(cr, cx - s * 0.44, cy - s * 0.3, s * 0.78, s * 0.64, s * 0.06);
    inked(cr, colour::paper, s);
    // The clip must not outlive this picture, and Cairo can only widen a clip again by restoring a
    // saved state, hence the save and restore pair. Without it, later drawing on the same context
    // would be cut to this small window.
    cairo_save(cr);
    roundedRect(cr, cx - s * 0.38, cy - s * 0.24, s * 0.66, s * 0.52, s * 0.03);
    cairo_clip(cr);
    // Sky and hills deliberately reach past the window and are trimmed by the clip. The window
    // sits 0.06 s inside the front card on all four sides, which leaves an even paper frame.
    cairo_rectangle(cr, cx - s * 0.4, cy - s * 0.3, s, s);
    setColour(cr, lighter(colour::sky, 0.4));
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.4, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.15, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.02, cy + s * 0.15);
    cairo_line_to(cr, cx + s * 0.14, cy + s * 0.05);
    cairo_line_to(cr, cx + s * 0.32, cy + s * 0.3);
    cairo_close_path(cr);
    setColour(cr, colour::grass);
    cairo_fill(cr);
    cairo_arc(cr, cx + s * 0.14, cy - s * 0.1, s * 0.06, 0, 2 * M_PI);
    setColour(cr, colour::sun);
    cairo_fill(cr);
    cairo_restore(cr);
}

void iconTrophy(cairo_t* cr, double cx, double cy, double s) {
    // Handles.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx - s * 0.24, cy - s * 0.16, s * 0.13, M_PI / 2, 3 * M_PI / 2);
    cairo_new_sub_path(cr);
    // The right handle mirrors the left one. It starts at the bottom and goes anticlockwise
    // through angle 0, so it bulges to the right. Both handles are drawn before the cup, which
    // then overlaps their inner ends.
    cairo_arc_negative(cr, cx + s * 0.24, cy - s * 0.16, s * 0.13, M_PI / 2, -M_PI / 2);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, s * 0.11);
    cairo_stroke_preserve(cr);
    setColour(cr, colour::sun);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - s * 0.28, cy - s * 0.36);
    cairo_line_to(cr, cx + s * 0.28, cy - s * 0.36);
    cairo_curve_to(cr, cx + s * 0.28, cy + s * 0.02, cx + s * 0.12, cy + s * 0.1, cx, cy + s * 0.1);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.1, cx - s * 0.28, cy + s * 0.02, cx - s * 0.28, cy - s * 0.36);
    cairo_close_path(cr);
    gradientInked(cr, colour::sun, cy - s * 0.36, cy + s * 0.1, s);
    // The parts stack without gaps: the cup ends at cy + 0.1 s, the stem fills from there to 0.24
    // s, and the base goes on to 0.38 s. Changing one height means shifting the parts below it.
    cairo_rectangle(cr, cx - s * 0.06, cy + s * 0.1, s * 0.12, s * 0.14);
    inked(cr, darker(colour::sun, 0.1), s);
    roundedRect(cr, cx - s * 0.22, cy + s * 0.24, s * 0.44, s * 0.14, s * 0.03);
    inked(cr, colour::orange, s);
    starPath(cr, cx, cy - s * 0.15, s * 0.12, s * 0.05);
    setColour(cr, colour::paper, 0.85);
    cairo_fill(cr);
}

void iconCrown(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.4, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.44, cy - s * 0.2);
    cairo_line_to(cr, cx - s * 0.2, cy);
    cairo_line_to(cr, cx, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.2, cy);
    cairo_line_to(cr, cx + s * 0.44, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.4, cy + s * 0.28);
    cairo_close_path(cr);
    gradientInked(cr, colour::sun, cy - s * 0.34, cy + s * 0.28, s);
    // These offsets repeat the three tips of the outline above, so that a ball sits on each tip.
    // If a tip moves, its entry here has to move too.
    const double xs[] = {-0.44, 0, 0.44};
    const double ys[] = {-0.2, -0.34, -0.2};
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, cx + s * xs[i], cy + s * ys[i], s * 0.06, 0, 2 * M_PI);
        inked(cr, colour::berry, s);
    }
    cairo_arc(cr, cx, cy + s * 0.12, s * 0.07, 0, 2 * M_PI);
    inked(cr, colour::sky, s);
}

void iconShare(cairo_t* cr, double cx, double cy, double s) {
    const double px[] = {cx + s * 0.24, cx - s * 0.24, cx + s * 0.24};
    const double py[] = {cy - s * 0.26, cy, cy + s * 0.26};
    cairo_move_to(cr, px[0], py[0]);
    cairo_line_to(cr, px[1], py[1]);
    cairo_line_to(cr, px[2], py[2]);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, s * 0.14);
    // The links are drawn as one bent line through all three points before the discs, so the discs
    // cover the line ends and the corner.
    cairo_stroke_preserve(cr);
    setColour(cr, colour::paper);
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, px[i], py[i], s * 0.13, 0, 2 * M_PI);
        inked(cr, colour::paper, s);
    }
}

void iconFacebook(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.38, cy - s * 0.38, s * 0.76, s * 0.76, s * 0.16);
    inked(cr, hex(0x3b5ccc), s);
    TextStyle t;
    t.size = s * 0.7;
    // The letter is shifted slightly right and down from the centre of the tile. Outline and
    // shadow are switched off, and the remaining style fields keep their defaults.
    t.outlineWidth = 0;
    t.shadow = false;
    drawText(cr, "f", cx + s * 0.05, cy + s * 0.04, t);
}

void iconVideo(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.42, cy - s * 0.3, s * 0.84, s * 0.6, s * 0.18);
    inked(cr, hex(0xff3b30), s);
    cairo_move_to(cr, cx - s * 0.1, cy - s * 0.15);
    cairo_line_to(cr, cx + s * 0.18, cy);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.15);
    cairo_close_path(cr);
    setColour(cr, colour::paper);
    cairo_fill(cr);
}

void iconMenu(cairo_t* cr, double cx, double cy, double s) {
    for (int i = -1; i <= 1; ++i) {
        // The corner radius is half the bar height, which makes the ends fully round. At s = 100
        // the bars are 22 apart and 14 high, leaving 8 between them; the 6 wide outlines take 3
        // from each side, so only 2 stay open.
        roundedRect(cr, cx - s * 0.34, cy + i * s * 0.22 - s * 0.07, s * 0.68, s * 0.14, s * 0.07);
        inked(cr, colour::paper, s);
    }
}

void iconClock(cairo_t* cr, double cx, double cy, double s) {
    cairo_arc(cr, cx, cy, s * 0.42, 0, 2 * M_PI);
    inked(cr, colour::paper, s);
    cairo_arc(cr, cx, cy, s * 0.32, 0, 2 * M_PI);
    setColour(cr, lighter(colour::sky, 0.7));
    cairo_fill(cr);
    // Both hands are one line bent at the centre: the long hand points to twelve, the shorter one
    // a little past four. The berry dot is painted afterwards to cover the bend.
    cairo_move_to(cr, cx, cy - s * 0.24);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, cx + s * 0.16, cy + s * 0.1);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, s * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, s * 0.05, 0, 2 * M_PI);
    setColour(cr, colour::berry);
    cairo_fill(cr);
}

void iconPeople(cairo_t* cr, double cx, double cy, double s) {
    const double offs[] = {-0.18, 0.18};
    const Rgb fills[] = {colour::sky, colour::berry};
    for (int i = 0; i < 2; ++i) {
        const double x = cx + offs[i] * s;
        cairo_new_sub_path(cr);
        // Shoulders are the upper half of a circle closed along its flat bottom. The second figure
        // is painted over the first, and the shoulders overlap by 0.04 s around cx. The head stops
        // 0.06 s above them, a gap the two outlines just fill from about s = 25 upwards.
        cairo_arc(cr, x, cy + s * 0.34, s * 0.2, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        inked(cr, fills[i], s);
        cairo_arc(cr, x, cy - s * 0.06, s * 0.14, 0, 2 * M_PI);
        inked(cr, hex(0xffd8b0), s);
    }
}

void iconMail(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.4, cy - s * 0.27, s * 0.8, s * 0.54, s * 0.06);
    inked(cr, colour::paper, s);
    cairo_move_to(cr, cx - s * 0.36, cy - s * 0.22);
    cairo_line_to(cr, cx, cy + s * 0.06);
    cairo_line_to(cr, cx + s * 0.36, cy - s * 0.22);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, s * 0.06);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The badge is painted last so that it covers the upper right corner of the envelope.
    cairo_arc(cr, cx + s * 0.32, cy - s * 0.24, s * 0.1, 0, 2 * M_PI);
    inked(cr, colour::berry, s);
}

void iconGamepad(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.44, cy - s * 0.22, s * 0.88, s * 0.46, s * 0.22);
    gradientInked(cr, colour::grape, cy - s * 0.22, cy + s * 0.24, s);
    // Two rectangles crossing at cx - 0.21 s form the direction pad. They are wound the same way,
    // so the overlap stays filled and a single fill paints the whole cross.
    cairo_rectangle(cr, cx - s * 0.3, cy - s * 0.03, s * 0.18, s * 0.06);
    cairo_rectangle(cr, cx - s * 0.24, cy - s * 0.09, s * 0.06, s * 0.18);
    setColour(cr, colour::paper);
    cairo_fill(cr);
    cairo_arc(cr, cx + s * 0.2, cy - s * 0.05, s * 0.05, 0, 2 * M_PI);
    setColour(cr, colour::sun);
    cairo_fill(cr);
    cairo_arc(cr, cx + s * 0.3, cy + s * 0.05, s * 0.05, 0, 2 * M_PI);
    setColour(cr, colour::berry);
    cairo_fill(cr);
}

// Only traces the outline; painting is left to the caller. The fields of k are fractions of s:
// half sets the top and bottom points, shoulder the height of the upper corners, width their
// distance from cx, and inner and waist bend the sides towards the lower point. The left half
// mirrors the right, so a change to one curve needs the same change in its partner.
void shieldPath(cairo_t* cr, double cx, double cy, double s, const ShieldShape& k) {
    cairo_move_to(cr, cx, cy - s * k.half);
    cairo_curve_to(cr, cx + s * 0.2, cy - s * k.shoulder, cx + s * 0.3, cy - s * k.shoulder, cx + s * k.width,
                   cy - s * k.shoulder);
    cairo_curve_to(cr, cx + s * k.width, cy + s * 0.1, cx + s * k.inner, cy + s * k.waist, cx, cy + s * k.half);
    cairo_curve_to(cr, cx - s * k.inner, cy + s * k.waist, cx - s * k.width, cy + s * 0.1, cx - s * k.width,
                   cy - s * k.shoulder);
    cairo_curve_to(cr, cx - s * 0.3, cy - s * k.shoulder, cx - s * 0.2, cy - s * k.shoulder, cx, cy - s * k.half);
    cairo_close_path(cr);
}

void iconShield(cairo_t* cr, double cx, double cy, double s) {
    shieldPath(cr, cx, cy, s, kIconShield);
    gradientInked(cr, colour::sky, cy - s * 0.42, cy + s * 0.42, s);
    // The tick gets half the size, and its line widths follow: the ink pass is 0.12 s wide instead
    // of 0.24 s.
    iconCheck(cr, cx, cy, s * 0.5, colour::paper);
}

void iconHeartStar(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + s * 0.36);
    // Each half of the heart is a single curve between the lower point and the notch at cy - 0.18
    // s. The lobes peak near cy - 0.26 s, well below their control points at 0.44 s.
    cairo_curve_to(cr, cx - s * 0.5, cy + s * 0.02, cx - s * 0.34, cy - s * 0.44, cx, cy - s * 0.18);
    cairo_curve_to(cr, cx + s * 0.34, cy - s * 0.44, cx + s * 0.5, cy + s * 0.02, cx, cy + s * 0.36);
    cairo_close_path(cr);
    gradientInked(cr, colour::berry, cy - s * 0.4, cy + s * 0.36, s);
    starPath(cr, cx, cy - s * 0.02, s * 0.16, s * 0.07);
    setColour(cr, colour::sun);
    cairo_fill(cr);
}

void iconGift(cairo_t* cr, double cx, double cy, double s) {
    cairo_rectangle(cr, cx - s * 0.34, cy - s * 0.08, s * 0.68, s * 0.44);
    gradientInked(cr, colour::berry, cy - s * 0.08, cy + s * 0.36, s);
    // The lid reaches 0.02 s below the top of the box and is painted after it, hiding the box's
    // upper edge. The ribbon that follows runs from the top of the lid to the bottom of the box,
    // 0.6 s in all.
    cairo_rectangle(cr, cx - s * 0.4, cy - s * 0.24, s * 0.8, s * 0.18);
    gradientInked(cr, lighter(colour::berry, 0.1), cy - s * 0.24, cy - s * 0.06, s);
    cairo_rectangle(cr, cx - s * 0.07, cy - s * 0.24, s * 0.14, s * 0.6);
    inked(cr, colour::sun, s);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx, cy - s * 0.24);
        // Each bow loop starts and ends at the middle of the lid's top edge, so the curve closes
        // itself. The side factor of -1 or 1 mirrors it.
        cairo_curve_to(cr, cx + side * s * 0.1, cy - s * 0.5, cx + side * s * 0.34, cy - s * 0.36, cx, cy - s * 0.24);
        inked(cr, colour::sun, s);
    }
}

// Unlike the icons, this panel uses fixed coordinates. The pill spans x 4 to 226 and y 8 to 48,
// and the disc on the left is taller, from y 3 to 53, or 1.5 to 54.5 with its outline, so the
// target surface needs at least that height. The plus starts near x 197 and stays clear of the
// digits.
void drawRubyCounter(cairo_t* cr) {
    // The ruby count digits go on the right part (x 82..178); the ruby sits at the left end.
    roundedRect(cr, 4, 8, 222, 40, 20);
    setColour(cr, colour::night, 0.5);
    cairo_fill_preserve(cr);
    setColour(cr, colour::paper, 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, 30, 28, 25, 0, 2 * M_PI);
    fillVertical(cr, 3, 53, colour::paper, hex(0xffe3ea));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    iconRuby(cr, 30, 29, 36);
    iconPlus(cr, 206, 28, 22, colour::grass);
}

void piecePath(cairo_t* cr, double cx, double cy, double s) {
    // Body of side b with a round tab on the top and one on the right.
    const double b = s * 0.62;
    // The body is shifted left and down to make room for the tabs, so the whole piece ends up
    // roughly centred. For s = 100 the body is 62 wide and the tabs stick out about 19, giving
    // about -42 to 39 across and -41 to 40 down.
    const double x0 = cx - s * 0.42, y0 = cy - s * 0.22;
    const double t = b * 0.2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x0 + b * 0.36, y0);
    // The arc covers about 281 degrees and begins and ends slightly inside the body, which pinches
    // the tab into a neck. Cairo adds the short line from the edge to the arc's start. The right
    // tab uses the same arc turned by a quarter circle.
    cairo_arc(cr, x0 + b * 0.5, y0 - t * 0.55, t, M_PI * 0.72, M_PI * 2.28);
    cairo_line_to(cr, x0 + b, y0);
    cairo_line_to(cr, x0 + b, y0 + b * 0.36);
    cairo_arc(cr, x0 + b + t * 0.55, y0 + b * 0.5, t, M_PI * 1.22, M_PI * 2.78);
    cairo_line_to(cr, x0 + b, y0 + b);
    cairo_line_to(cr, x0, y0 + b);
    cairo_close_path(cr);
}

// Paints the piece outline with the same steps as gradientInked, spreading the gradient over the
// full height s around cy.
void iconPiece(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    piecePath(cr, cx, cy, s);
    fillVertical(cr, cy - s / 2, cy + s / 2, lighter(fill, 0.3), darker(fill, 0.1));
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, std::max(1.5, s * 0.06));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void iconPieceGrid(cairo_t* cr, double cx, double cy, double s, int n) {
    const Rgb cells[] = {colour::sky,   colour::sun,    colour::berry, colour::grass,
                         colour::grape, colour::orange, colour::mint};
    const double side = s * 0.8, x0 = cx - side / 2, y0 = cy - side / 2;
    roundedRect(cr, x0 - 3, y0 - 3, side + 6, side + 6, s * 0.1);
    inked(cr, colour::paper, s);
    const int shown = std::min(n, 5);  // larger boards show a 5 x 5 pattern; the number tells the rest
    // The cell size divides by the number of cells shown, so n should be at least 1. With s = 100
    // and n = 8, five cells share a side of 80, so c is 16.
    const double c = side / shown;
    for (int r = 0; r < shown; ++r)
        for (int k = 0; k < shown; ++k) {
            // One unit is taken off every side of a cell, leaving a gap of 2 between neighbours.
            // This needs c above 2, which for a 5 x 5 pattern means s above 12.5.
            roundedRect(cr, x0 + k * c + 1, y0 + r * c + 1, c - 2, c - 2, std::min(4.0, c * 0.2));
            // A step to the right moves 2 colours on and a step down moves 3, so cells sharing an
            // edge never match. Adding n shifts the pattern between board sizes: n = 4, r = 1, k =
            // 2 gives 11 % 7 = 4, grape. The 7 must equal the length of cells.
            setColour(cr, cells[(r * 3 + k * 2 + n) % 7]);
            cairo_fill(cr);
        }
}

}  // namespace assetgen::ui

namespace assetgen::ui {

void iconCart(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    // A shopping cart: handle, basket, two wheels.
    cairo_move_to(cr, cx - s * 0.46, cy - s * 0.32);
    cairo_line_to(cr, cx - s * 0.32, cy - s * 0.32);
    cairo_line_to(cr, cx - s * 0.18, cy + s * 0.14);
    cairo_line_to(cr, cx + s * 0.34, cy + s * 0.14);
    cairo_line_to(cr, cx + s * 0.44, cy - s * 0.2);
    cairo_line_to(cr, cx - s * 0.28, cy - s * 0.2);
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass starts from an empty path and traces the cart afresh, because cairo_stroke
        // clears it. The line stays open and ends at (-0.28 s, -0.2 s), which lies almost exactly
        // on the slanted post, so the basket looks closed.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.46, cy - s * 0.32);
        cairo_line_to(cr, cx - s * 0.32, cy - s * 0.32);
        cairo_line_to(cr, cx - s * 0.18, cy + s * 0.14);
        cairo_line_to(cr, cx + s * 0.34, cy + s * 0.14);
        cairo_line_to(cr, cx + s * 0.44, cy - s * 0.2);
        cairo_line_to(cr, cx - s * 0.28, cy - s * 0.2);
        setColour(cr, pass == 0 ? colour::ink : fill);
        cairo_set_line_width(cr, pass == 0 ? s * 0.16 : s * 0.07);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    for (double x : {-0.12, 0.28}) {
        cairo_arc(cr, cx + s * x, cy + s * 0.3, s * 0.08, 0, 2 * M_PI);
        inked(cr, fill, s);
    }
}

void iconRotate(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    // Three quarters of a circle with an arrow head: "turn it".
    const double r = s * 0.3, a0 = -M_PI * 0.35, a1 = M_PI * 1.15;
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, a0, a1);
        setColour(cr, pass == 0 ? colour::ink : fill);
        cairo_set_line_width(cr, pass == 0 ? s * 0.2 : s * 0.1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    const double x = cx + r * std::cos(a0), y = cy + r * std::sin(a0);
    const double tx = -std::sin(a0), ty = std::cos(a0);  // tangent along the arc's start, backwards
    const double nx = std::cos(a0), ny = std::sin(a0);
    // The tip lies 0.22 s before the arc's start and the base spreads 0.2 s to either side along
    // the radius, so the arrow points anticlockwise. For s = 100 the arc starts at about (14, -27)
    // from the centre and the tip lands at about (-6, -37).
    cairo_move_to(cr, x - tx * s * 0.22, y - ty * s * 0.22);
    cairo_line_to(cr, x + nx * s * 0.2, y + ny * s * 0.2);
    cairo_line_to(cr, x - nx * s * 0.2, y - ny * s * 0.2);
    cairo_close_path(cr);
    inked(cr, fill, s);
}

void iconNoGrid(cairo_t* cr, double cx, double cy, double s) {
    // A small board of outlined cells, struck through: "no guide".
    const double side = s * 0.7, x0 = cx - side / 2, y0 = cy - side / 2;
    roundedRect(cr, x0, y0, side, side, s * 0.08);
    inked(cr, colour::paper, s);
    // Two lines each way split the board into 3 x 3 cells. They stop 0.04 s short of the edge to
    // keep off the outline, and all four are stroked together after the loop.
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, x0 + side * i / 3, y0 + s * 0.04);
        cairo_line_to(cr, x0 + side * i / 3, y0 + side - s * 0.04);
        cairo_move_to(cr, x0 + s * 0.04, y0 + side * i / 3);
        cairo_line_to(cr, x0 + side - s * 0.04, y0 + side * i / 3);
    }
    setColour(cr, colour::stone);
    cairo_set_line_width(cr, std::max(1.0, s * 0.035));
    cairo_stroke(cr);
    for (int pass = 0; pass < 2; ++pass) {
        // The bar extends 0.07 s past the board's corners on each axis, so it reads as a strike
        // and not as another grid line. Ink goes first, berry on top.
        cairo_move_to(cr, cx - s * 0.42, cy + s * 0.42);
        cairo_line_to(cr, cx + s * 0.42, cy - s * 0.42);
        setColour(cr, pass == 0 ? colour::ink : colour::berry);
        cairo_set_line_width(cr, pass == 0 ? s * 0.17 : s * 0.09);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void iconDots(cairo_t* cr, double cx, double cy, double s) {
    // Three dots of a wait, growing from left to right.
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, cx + (i - 1) * s * 0.32, cy, s * (0.09 + 0.03 * i), 0, 2 * M_PI);
        // Passing 0.6 s thins the outline to 0.036 s, so that it does not swamp the smallest dot,
        // whose radius is 0.09 s. Below a size of about 42 the 1.5 minimum in inked takes over.
        inked(cr, colour::paper, s * 0.6);
    }
}

}  // namespace assetgen::ui

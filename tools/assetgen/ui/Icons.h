#pragma once
// Pictograms shared by several sprites, each drawn centred on (cx, cy) inside a square of side
// s, in the palette of UiStyle with the navy outline.

#include "ui/UiStyle.h"

namespace assetgen::ui {

void iconRuby(cairo_t* cr, double cx, double cy, double s);
void iconStar(cairo_t* cr, double cx, double cy, double s, bool filled);
void iconBulb(cairo_t* cr, double cx, double cy, double s);
void iconEye(cairo_t* cr, double cx, double cy, double s, bool open);
void iconPause(cairo_t* cr, double cx, double cy, double s);
void iconPlay(cairo_t* cr, double cx, double cy, double s);
void iconBack(cairo_t* cr, double cx, double cy, double s);
void iconGear(cairo_t* cr, double cx, double cy, double s);
void iconSpeaker(cairo_t* cr, double cx, double cy, double s, bool on);
void iconLock(cairo_t* cr, double cx, double cy, double s);
void iconPlus(cairo_t* cr, double cx, double cy, double s, Rgb fill);
void iconCheck(cairo_t* cr, double cx, double cy, double s, Rgb fill);
void iconCross(cairo_t* cr, double cx, double cy, double s, Rgb fill);
void iconCamera(cairo_t* cr, double cx, double cy, double s);
void iconGallery(cairo_t* cr, double cx, double cy, double s);
void iconTrophy(cairo_t* cr, double cx, double cy, double s);
void iconCrown(cairo_t* cr, double cx, double cy, double s);
void iconShare(cairo_t* cr, double cx, double cy, double s);
void iconFacebook(cairo_t* cr, double cx, double cy, double s);
void iconVideo(cairo_t* cr, double cx, double cy, double s);
void iconMenu(cairo_t* cr, double cx, double cy, double s);
void iconClock(cairo_t* cr, double cx, double cy, double s);
void iconPeople(cairo_t* cr, double cx, double cy, double s);
void iconMail(cairo_t* cr, double cx, double cy, double s);
void iconGamepad(cairo_t* cr, double cx, double cy, double s);
void iconShield(cairo_t* cr, double cx, double cy, double s);
// A shield's proportions, as fractions of its size: point and top `half` from the centre,
// shoulders `shoulder` above it and `width` out to either side; the lower sides curve in through
// `inner` across at `waist` below the centre.
struct ShieldShape {
    double half, shoulder, width, inner, waist;
};
constexpr ShieldShape kIconShield{0.42, 0.32, 0.36, 0.2, 0.3};
constexpr ShieldShape kEmblemShield{0.46, 0.36, 0.4, 0.22, 0.32};
// Adds the shield's outline centred at (cx, cy) to the path.
void shieldPath(cairo_t* cr, double cx, double cy, double s, const ShieldShape& shape);
void iconHeartStar(cairo_t* cr, double cx, double cy, double s);  // "rate us"
void iconGift(cairo_t* cr, double cx, double cy, double s);
// A jigsaw piece with a tab on the right and on top, filled with the colour.
void piecePath(cairo_t* cr, double cx, double cy, double s);
void iconPiece(cairo_t* cr, double cx, double cy, double s, Rgb fill);
// A shopping cart (buy), a turning arrow (rotation), a struck-out grid (no guide), three dots (wait).
void iconCart(cairo_t* cr, double cx, double cy, double s, Rgb fill);
void iconRotate(cairo_t* cr, double cx, double cy, double s, Rgb fill);
void iconNoGrid(cairo_t* cr, double cx, double cy, double s);
void iconDots(cairo_t* cr, double cx, double cy, double s);
// A small board of n x n coloured cells (the piece-count icons).
void iconPieceGrid(cairo_t* cr, double cx, double cy, double s, int n);

}  // namespace assetgen::ui

#pragma once
// The picture families. Each paints a whole 660x660 picture on the context from its random
// stream; `variant` picks the mood or sub-motif and `hue` turns the palette, so that the
// pictures of one family still look different from each other.

#include "SplitMix.h"

#include <cairo.h>

namespace assetgen::art {

struct SceneArgs {
    SplitMix& rng;
    int variant;
    double hue;
    double tint;
};

void paintMeadow(cairo_t* cr, SceneArgs a);
void paintMountainLake(cairo_t* cr, SceneArgs a);
void paintWinterVillage(cairo_t* cr, SceneArgs a);
void paintBalloons(cairo_t* cr, SceneArgs a);
void paintSeaside(cairo_t* cr, SceneArgs a);
void paintUnderwater(cairo_t* cr, SceneArgs a);
void paintSkyline(cairo_t* cr, SceneArgs a);
void paintSpace(cairo_t* cr, SceneArgs a);
void paintFlowerGarden(cairo_t* cr, SceneArgs a);
void paintStillLife(cairo_t* cr, SceneArgs a);
void paintAnimal(cairo_t* cr, SceneArgs a);
void paintGeometric(cairo_t* cr, SceneArgs a);
void paintMosaic(cairo_t* cr, SceneArgs a);
void paintMandala(cairo_t* cr, SceneArgs a);
void paintQuilt(cairo_t* cr, SceneArgs a);

}  // namespace assetgen::art

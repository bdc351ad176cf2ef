#pragma once
// The words of image buttons and popup titles whose art carries only a pictogram: a label of the
// game's own table, added as a child of the image, centred in the room the art leaves for it and
// shrunk to fit, so that long words in any language stay on the plate.

#include "app/GameLabels.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

#include <string>

namespace engine {
class Label;
class Node;
}  // namespace engine

// The part of an image, in its own points, that the words go on: across from `left` to
// `right`, centred at height `y`, in a font of `size` points.
struct LabelRoom {
    float left = 0;
    float right = 0;
    float y = 0;
    float size = 0;
};

// The face right of the round pictogram badge at a button's left end.
LabelRoom roomBesideBadge(engine::Size size);
// The ribbon of a popup title right of the pictogram at its left end.
LabelRoom roomBesideLead(engine::Size size);
// The lower part of a round button, a tab or a tile, under its pictogram.
LabelRoom roomUnderIcon(engine::Size size);

// Whether words of the colour get an ink edge so that they read on any plate (light colours do).
bool lightText(engine::Color4B colour);
// The width in points of that edge for words of the font size.
float captionEdgeWidth(float fontSize);

// A bold label of the text that keeps within `maxWidth` (shrunk to fit, again whenever its
// text renders anew), with the ink edge when its colour is light; autoreleased, not yet placed.
engine::Label* createCaptionLabel(const std::string& text, float size, float maxWidth,
                                  engine::Color4B colour = {255, 255, 255, 255});
// Adds the label in the running language to `image` (one z above its other children), white
// with an ink edge unless `colour` says otherwise, and returns it.
engine::Label* addImageLabel(engine::Node* image, GameLabel text, const LabelRoom& room,
                             engine::Color4B colour = {255, 255, 255, 255});
// The same for words that come from another table of ours.
engine::Label* addImageText(engine::Node* image, const std::string& text, const LabelRoom& room,
                            engine::Color4B colour = {255, 255, 255, 255});

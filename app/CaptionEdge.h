#pragma once
// The ink edge around light captions, made once from the rendered text rather than by drawing
// the text again in several directions every frame.

#include "engine/core/Color.h"
#include "engine/render/Image.h"

// An image `radius` pixels larger than `glyphs` on every side, in `ink`, whose alpha is the
// strongest glyph alpha within `radius` pixels (a round neighbourhood) scaled by the ink's alpha.
// Drawn under the text with the same placement widened by `radius`, it rims every glyph.
engine::Image captionEdgeImage(const engine::Image& glyphs, int radius, engine::Color4B ink);

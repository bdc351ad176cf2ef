#pragma once
// The clip rectangles of the clipping nodes being drawn, so that a node can tell that it lies
// wholly outside what shows and leave making its pixels for later. Drawing happens on the engine
// thread only, one tree walk at a time.

#include "engine/core/Geometry.h"

#include <vector>

namespace engine {

// The clip rectangles (world points), outermost first; a clipping node pushes its own while its
// children are drawn and pops it after.
std::vector<Rect>& drawClipStack();
// Whether the world rectangle lies wholly outside the innermost clip (false when none is set).
bool outsideDrawClip(const Rect& world);

}  // namespace engine

#pragma once
// The clip rectangles of the clipping nodes being drawn, so that a node can tell that it lies
// wholly outside what shows and leave making its pixels for later. Drawing happens on the engine
// thread only, one tree walk at a time.

#include "engine/core/Geometry.h"

#include <vector>

namespace engine {

class Renderer;

// The clip rectangles (world points), outermost first; a clipping node pushes its own while its
// children are drawn and pops it after.
std::vector<Rect>& drawClipStack();
// Whether the world rectangle lies wholly outside the innermost clip (false when none is set).
bool outsideDrawClip(const Rect& world);

// Narrows drawing to a world rectangle, cut to the clip already in force, for as long as it
// lives; when it goes the outer clip (or none) is set again. A rectangle that leaves nothing to
// draw is not pushed at all and empty() says so, so that the caller can skip the whole subtree
// (the renderer would take an empty rectangle for "no clip").
class ScopedDrawClip {
public:
    ScopedDrawClip(Renderer& renderer, const Rect& world);
    ~ScopedDrawClip();
    ScopedDrawClip(const ScopedDrawClip&) = delete;
    ScopedDrawClip& operator=(const ScopedDrawClip&) = delete;

    // True when nothing inside the rectangle can show.
    bool empty() const { return !m_pushed; }

private:
    Renderer& m_renderer;
    bool m_pushed = false;
};

}  // namespace engine

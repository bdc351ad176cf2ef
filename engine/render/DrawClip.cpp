/*
 * Keeps a stack of nested clips, each already cut to the one beneath, so the top alone tells what
 * shows. ScopedDrawClip changes the stack and the renderer's clip together. Scopes must therefore
 * end in reverse order of their creation.
 */
#include "engine/render/DrawClip.h"

#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Spans 0..10 and 20..30 would give 10 - 20 = -10; the clamp makes that an empty 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

std::vector<Rect>& drawClipStack() {
    static std::vector<Rect> stack;
    return stack;
}

bool outsideDrawClip(const Rect& world) {
    const std::vector<Rect>& stack = drawClipStack();
    if (stack.empty()) return false;
    const Rect& clip = stack.back();
    return world.maxX() <= clip.minX() || world.minX() >= clip.maxX() || world.maxY() <= clip.minY() ||
           world.minY() >= clip.maxY();
}

ScopedDrawClip::ScopedDrawClip(Renderer& renderer, const Rect& world) : m_renderer(renderer) {
    std::vector<Rect>& stack = drawClipStack();
    const Rect clip = stack.empty() ? world : intersection(world, stack.back());
    if (!(clip.size.width > 0 && clip.size.height > 0)) return;  // also refuses NaN sizes
    stack.push_back(clip);
    m_renderer.setClip(clip);
    m_pushed = true;
}

ScopedDrawClip::~ScopedDrawClip() {
    // Nothing was pushed, so a pop here would remove the outer scope's clip.
    if (!m_pushed) return;
    std::vector<Rect>& stack = drawClipStack();
    stack.pop_back();
    m_renderer.setClip(stack.empty() ? Rect() : stack.back());
}

}  // namespace engine

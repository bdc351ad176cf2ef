#include "engine/widgets/Layout.h"

#include "engine/render/DrawClip.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Layout* Layout::create() {
    return createObject<Layout>();
}

bool Layout::init() {
    return Widget::init();
}

void Layout::visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor) {
    if (!isVisible()) return;
    if (!m_clipping) {
        Widget::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    const Size size = contentSize();
    Rect clip = transformRect(Rect(0, 0, size.width, size.height), parentToWorld * nodeToParentTransform());
    auto& stack = drawClipStack();
    if (!stack.empty()) clip = intersection(clip, stack.back());
    // An empty rectangle would switch clipping off in the renderer; nothing of it shows anyway.
    if (clip.size.width <= 0 || clip.size.height <= 0) return;
    stack.push_back(clip);
    renderer.setClip(clip);
    Widget::visit(renderer, parentToWorld, parentOpacity, parentColor);
    stack.pop_back();
    renderer.setClip(stack.empty() ? Rect() : stack.back());
}

}  // namespace engine

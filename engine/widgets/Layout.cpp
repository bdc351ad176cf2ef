/*
 * Draws a widget subtree, first narrowing the renderer's clip to the layout's own rectangle when
 * clipping is on.
 */
#include "engine/widgets/Layout.h"

#include "engine/render/DrawClip.h"
#include "engine/render/Renderer.h"

namespace engine {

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
    // The clip object must stay in scope until the subtree is drawn; an empty result skips the
    // subtree altogether.
    const ScopedDrawClip clip(
        renderer, transformRect(Rect(0, 0, size.width, size.height), parentToWorld * nodeToParentTransform()));
    if (clip.empty()) return;
    Widget::visit(renderer, parentToWorld, parentOpacity, parentColor);
}

}  // namespace engine

/*
 * Draws a node's subtree cut to the box around its content rectangle, by holding a draw clip on
 * the renderer while the ordinary node walk runs.
 */
#include "engine/nodes/ClipNode.h"

#include "engine/render/DrawClip.h"

namespace engine {

ClipNode* ClipNode::create(Size size) {
    ClipNode* node = createObject<ClipNode>();
    if (node) node->setContentSize(size);
    return node;
}

void ClipNode::visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor) {
    if (!isVisible()) return;
    if (!m_clipping) {
        Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    const Size size = contentSize();
    const ScopedDrawClip clip(
        renderer, transformRect(Rect(0, 0, size.width, size.height), parentToWorld * nodeToParentTransform()));
    if (clip.empty()) return;
    // Gets the parent's transform unchanged, since Node::visit applies this node's own transform
    // itself.
    Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
}

}  // namespace engine

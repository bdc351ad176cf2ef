#pragma once
// A node that cuts what its children draw to its own content rectangle (its own space, origin at
// the bottom-left corner; on screen the box around that rectangle as transformed). Clip nodes
// nest: inside another clip the visible area is the intersection of both, and a clip node whose
// rectangle lies wholly outside what shows draws nothing. Only drawing is cut: children keep
// their hit tests, and touches outside the rectangle reach whatever listens for them, so a scene
// decides itself which touches count (containsWorldPoint tells whether one lands inside).

#include "engine/nodes/Node.h"

namespace engine {

class ClipNode : public Node {
public:
    // A clipping node of the given size (autoreleased).
    static ClipNode* create(Size size = {});

    // Whether children are cut to the rectangle (on when created).
    void setClippingEnabled(bool on) { m_clipping = on; }
    bool isClippingEnabled() const { return m_clipping; }
    // True when the world point lies inside the rectangle children are cut to.
    bool containsWorldPoint(Vec2 world) const { return hitTest(world); }

    // Draws the subtree cut to the rectangle when clipping is on.
    void visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor) override;
    const char* typeName() const override { return "ClipNode"; }

private:
    bool m_clipping = true;
};

}  // namespace engine

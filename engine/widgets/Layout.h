#pragma once
// A widget that holds other nodes and can cut what they draw to its own rectangle. Clipping
// layouts nest: inside another one the visible area is the intersection of both rectangles,
// and a layout whose rectangle lies wholly outside the visible area draws nothing at all.
// Touches are clipped the same way (Widget::hitTestWithClipping).

#include "engine/widgets/Widget.h"

namespace engine {

class Layout : public Widget {
public:
    // An empty layout of zero size, not clipping and not taking touches (autoreleased).
    static Layout* create();
    // Initialisation step run by create().
    bool init() override;

    // Whether children are drawn cut to this layout's rectangle.
    void setClippingEnabled(bool enabled) { m_clipping = enabled; }
    // True when children are cut to the rectangle.
    bool isClippingEnabled() const override { return m_clipping; }

    // Draws the subtree, cut to the rectangle (as seen on screen) when clipping is on.
    void visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor) override;

    const char* typeName() const override { return "Layout"; }

private:
    bool m_clipping = false;
};

}  // namespace engine

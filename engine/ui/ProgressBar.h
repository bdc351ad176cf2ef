#pragma once
// A bar progress indicator: shows the part of a sprite's picture that the percentage uncovers.
// The bar grows from the midpoint (fractions of the size; (0, y) is the left edge, (x, 0) the
// bottom edge) along the axes whose change rate is 1; an axis with rate 0 is always shown
// whole. Midpoint (0, 0.5) with rate (1, 0) fills left to right, (0.5, 0) with (0, 1) bottom
// to top, (0.5, 0.5) with (1, 0) outward from the centre.

#include "engine/actions/ProgressTarget.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace engine {

class ProgressBar : public Node, public ProgressTarget {
public:
    // A bar over the sprite's texture rectangle, empty (0 %), filling left to right.
    static ProgressBar* create(Sprite* sprite);

    bool init() override;
    // Shows another sprite's picture; the bar takes its size.
    void setSprite(Sprite* sprite);
    Sprite* sprite() const { return m_sprite.get(); }

    // Shows `percent` of the bar, clamped to 0..100.
    void setPercentage(float percent) override;
    float percentage() const override { return m_percentage; }
    // Where the bar starts, in fractions of its size, each clamped to 0..1.
    void setMidpoint(Vec2 midpoint);
    Vec2 midpoint() const { return m_midpoint; }
    // How much each axis follows the percentage: 1 grows with it, 0 is always full.
    void setBarChangeRate(Vec2 rate);
    Vec2 barChangeRate() const { return m_rate; }
    // The part of the bar shown now, in the bar's own space (points, y up).
    Rect visibleRect() const;

    void draw(Renderer& renderer, const Affine& toWorld, Color4B color) override;
    const char* typeName() const override { return "ProgressBar"; }
    std::string sourceName() const override { return m_sprite ? m_sprite->sourceName() : std::string(); }

private:
    RefPtr<Sprite> m_sprite;
    float m_percentage = 0;
    Vec2 m_midpoint{0, 0.5f};
    Vec2 m_rate{1, 0};
};

}  // namespace engine

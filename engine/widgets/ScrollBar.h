#pragma once
// The thin rounded bar a scroll view shows along one edge. Its length is the visible share of
// the content, its place along the edge follows how far the content is scrolled, and while the
// content is pulled out of bounds it shrinks by the overshoot, pinned to the end it was pulled
// past. With auto-hide it shows up whenever the content moves and fades out afterwards.

#include "engine/nodes/Node.h"

namespace engine {

class ScrollView;

class ScrollBar : public Node {
public:
    enum class Axis { Horizontal, Vertical };

    static constexpr float kDefaultWidth = 8.0f;
    static constexpr float kDefaultAutoHideTime = 0.2f;

    // A bar along one axis of the scroll view (which must outlive it: it is the bar's parent).
    static ScrollBar* create(const ScrollView* owner, Axis axis);
    // Initialisation step run by create().
    bool initWithOwner(const ScrollView* owner, Axis axis);

    // Which edge the bar follows.
    Axis axis() const { return m_axis; }
    // Thickness of the bar in points.
    void setWidth(float width);
    float width() const { return m_width; }
    // Distance of the bar from its corner: a horizontal bar sits `corner.y` above the bottom edge
    // and its track keeps `corner.x` from the left and right edges; a vertical bar sits
    // `corner.x` inside the right edge and its track keeps `corner.y` from the top and bottom.
    void setPositionFromCorner(Vec2 corner);
    Vec2 positionFromCorner() const { return m_corner; }
    // Whether the bar fades out when the content stops moving (on by default).
    void setAutoHideEnabled(bool enabled);
    bool isAutoHideEnabled() const { return m_autoHide; }
    // Seconds the bar takes to fade out after the content last moved.
    void setAutoHideTime(float seconds) { m_autoHideTime = seconds > 0 ? seconds : kDefaultAutoHideTime; }
    float autoHideTime() const { return m_autoHideTime; }
    // How much of the bar's opacity shows now, 0..1 (auto-hide fades it).
    float visibleFraction() const { return m_fade; }

    // The content moved: recomputes the bar's length and place from the owner's inner container,
    // shortened by `outOfBoundary` (how far the content lies beyond its bounds), and shows it.
    void onScrolled(Vec2 outOfBoundary);
    // Recomputes the bar's length and place as onScrolled does, without showing it.
    void relayout(Vec2 outOfBoundary);

    // Starts the fading clock when the bar joins the running scene.
    void onEnter() override;
    // Runs the auto-hide fade.
    void update(float dt) override;
    // Draws the bar as a capsule.
    void draw(Renderer& renderer, const Affine& toWorld, Color4B color) override;
    const char* typeName() const override { return "ScrollBar"; }

    ScrollBar() = default;

private:
    const ScrollView* m_owner = nullptr;
    Axis m_axis = Axis::Vertical;
    float m_width = kDefaultWidth;
    Vec2 m_corner{6.0f, 6.0f};
    bool m_autoHide = true;
    float m_autoHideTime = kDefaultAutoHideTime;
    float m_hideCountdown = 0;
    float m_fade = 0;
};

}  // namespace engine

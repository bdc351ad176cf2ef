/*
 * Derives a bar's length and place from the owner's view size, inner size and inner position, and
 * draws it as a capsule. Scrolling calls onScrolled, which lays the bar out and restarts the fade
 * countdown; update then runs the countdown down and draw multiplies the fade into the alpha. The
 * owner is kept as a plain pointer and is read at each layout.
 */
#include "engine/widgets/ScrollBar.h"

#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {
constexpr int kCapSegments = 8;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

ScrollBar* ScrollBar::create(const ScrollView* owner, Axis axis) {
    auto* bar = new (std::nothrow) ScrollBar();
    if (!bar) return nullptr;
    if (!bar->initWithOwner(owner, axis)) {
        // A failed bar is released here; a successful one is handed to the autorelease pool, so
        // the caller must retain it to keep it.
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool ScrollBar::initWithOwner(const ScrollView* owner, Axis axis) {
    if (!owner || !Node::init()) return false;
    m_owner = owner;
    m_axis = axis;
    setAnchorPoint({0, 0});
    return true;
}

void ScrollBar::setWidth(float width) {
    m_width = std::max(1.0f, width);
    relayout({});
}

void ScrollBar::setPositionFromCorner(Vec2 corner) {
    m_corner = corner;
    relayout({});
}

void ScrollBar::setAutoHideEnabled(bool enabled) {
    m_autoHide = enabled;
    // Turning auto-hide on hides the bar until the content next moves; turning it off shows it at
    // full strength.
    m_hideCountdown = 0;
    m_fade = enabled ? 0.0f : 1.0f;
}

void ScrollBar::relayout(Vec2 outOfBoundary) {
    const Size view = m_owner->contentSize();
    const Size inner = m_owner->innerContainerSize();
    const Vec2 pos = m_owner->innerContainerPosition();
    const bool horizontal = m_axis == Axis::Horizontal;
    const float viewLength = horizontal ? view.width : view.height;
    const float innerLength = horizontal ? inner.width : inner.height;
    const float margin = horizontal ? m_corner.x : m_corner.y;
    const float track = std::max(0.0f, viewLength - 2 * margin);
    const float overshoot = std::fabs(horizontal ? outOfBoundary.x : outOfBoundary.y);

    const float share = innerLength > viewLength ? viewLength / innerLength : 1.0f;
    // Example: view 200, content 800 and margin 10 give a track of 180 and a length of 45; an
    // overshoot of 20 leaves 25. The length stops shrinking at the bar's width, unless the track
    // itself is shorter.
    const float length = std::min(track, std::max(m_width, track * share - overshoot));
    // How far along the scrollable range the content is: 0 at the left or top end, 1 at the
    // other; out of bounds it stays pinned to the end it was pulled past.
    const float range = innerLength - viewLength;
    float along = 0;
    // Vertically the content's y runs from view minus inner height at the top, say -600, up to 0
    // at the bottom, so y -450 gives 0.25.
    if (range > 0) along = horizontal ? -pos.x / range : (pos.y - (view.height - inner.height)) / range;
    along = std::clamp(along, 0.0f, 1.0f);

    if (horizontal) {
        setContentSize({length, m_width});
        setPosition(margin + along * (track - length), m_corner.y);
    } else {
        setContentSize({m_width, length});
        // The y axis points up: in the example above the bar's bottom is at 145 when scrolled to
        // the top and at 10 when scrolled to the bottom.
        setPosition(view.width - m_corner.x - m_width, view.height - margin - length - along * (track - length));
    }
}

void ScrollBar::onScrolled(Vec2 outOfBoundary) {
    relayout(outOfBoundary);
    if (m_autoHide) {
        m_fade = 1;
        m_hideCountdown = m_autoHideTime;
    }
}

void ScrollBar::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ScrollBar::update(float dt) {
    if (!m_autoHide || m_hideCountdown <= 0) return;
    m_hideCountdown -= dt;
    // Frame times summed in float fall a hair short of the hide time.
    if (m_hideCountdown <= kTimeEpsilon) m_hideCountdown = 0;
    // The fade is linear from the moment of the last movement: with a hide time of 0.2, a
    // remaining 0.15 shows 0.75.
    m_fade = m_hideCountdown / m_autoHideTime;
}

void ScrollBar::draw(Renderer& renderer, const Affine& toWorld, Color4B color) {
    color.a = static_cast<uint8_t>(std::lround(color.a * m_fade));
    const Size s = contentSize();
    if (color.a == 0 || s.width <= 0 || s.height <= 0) return;
    // A capsule: the segment between the two cap centres widened by the radius all round, drawn
    // as a fan from the middle (the outline is convex).
    const float r = std::min(s.width, s.height) * 0.5f;
    const Vec2 c1(r, r);
    // The caps lie along the longer side; for a square both centres coincide and the shape is a
    // circle.
    const Vec2 c2 = s.width >= s.height ? Vec2(s.width - r, r) : Vec2(r, s.height - r);
    const float axisAngle = s.width >= s.height ? 0.0f : kPi * 0.5f;

    // One middle vertex plus nine rim points for each of the two caps, 19 in all.
    Vertex verts[2 * (kCapSegments + 1) + 1];
    int n = 0;
    verts[n++] = {toWorld.apply({s.width * 0.5f, s.height * 0.5f}), color, 0, 0};
    for (int cap = 0; cap < 2; ++cap) {
        const Vec2 centre = cap == 0 ? c2 : c1;
        // The second cap starts where the first ended, half a turn on, so the rim runs round in
        // one direction: for a horizontal bar the right cap spans -90 to 90 degrees and the left
        // one 90 to 270.
        const float from = axisAngle - kPi * 0.5f + static_cast<float>(cap) * kPi;
        for (int i = 0; i <= kCapSegments; ++i) {
            const float a = from + kPi * static_cast<float>(i) / kCapSegments;
            verts[n++] = {toWorld.apply({centre.x + r * std::cos(a), centre.y + r * std::sin(a)}), color, 0, 0};
        }
    }
    int indices[3 * (2 * (kCapSegments + 1))];
    int k = 0;
    const int rim = n - 1;
    for (int i = 0; i < rim; ++i) {
        indices[k++] = 0;
        indices[k++] = 1 + i;
        // The remainder closes the fan: the last triangle, at i = 17, returns to rim vertex 1.
        indices[k++] = 1 + (i + 1) % rim;
    }
    renderer.drawTriangles(nullptr, verts, n, indices, k, BlendMode::Normal);
}

}  // namespace engine

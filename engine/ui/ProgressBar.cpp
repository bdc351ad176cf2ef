#include "engine/ui/ProgressBar.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

ProgressBar* ProgressBar::create(Sprite* sprite) {
    ProgressBar* bar = createObject<ProgressBar>();
    if (!bar) return nullptr;
    // A bar without a picture still builds and draws nothing, so the scene around it works.
    if (!sprite) logOnce("ProgressBar: created without a sprite");
    bar->setSprite(sprite);
    return bar;
}

bool ProgressBar::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    setContentSize(sprite ? sprite->contentSize() : Size());
}

void ProgressBar::setPercentage(float percent) {
    if (std::isnan(percent)) {
        logOnce("ProgressBar: percentage NaN ignored");
        return;
    }
    m_percentage = std::clamp(percent, 0.0f, 100.0f);
}

void ProgressBar::setMidpoint(Vec2 midpoint) {
    if (!finite(midpoint)) {
        logOnce("ProgressBar: midpoint (" + std::to_string(midpoint.x) + ", " + std::to_string(midpoint.y) +
                ") ignored");
        return;
    }
    m_midpoint = {clamp01(midpoint.x), clamp01(midpoint.y)};
}

void ProgressBar::setBarChangeRate(Vec2 rate) {
    if (!finite(rate)) {
        logOnce("ProgressBar: change rate (" + std::to_string(rate.x) + ", " + std::to_string(rate.y) + ") ignored");
        return;
    }
    m_rate = {clamp01(rate.x), clamp01(rate.y)};
}

Rect ProgressBar::visibleRect() const {
    const float p = m_percentage / 100.0f;
    const Size s = contentSize();
    // Per axis: the shown fraction blends from "always whole" (rate 0) to "the percentage"
    // (rate 1), and it is spread around the midpoint in proportion to the midpoint's place,
    // so a midpoint at an edge grows from that edge and one at the centre grows both ways.
    const float fx = (1 - m_rate.x) + m_rate.x * p;
    const float fy = (1 - m_rate.y) + m_rate.y * p;
    const float minX = m_midpoint.x * (1 - fx);
    const float minY = m_midpoint.y * (1 - fy);
    return Rect(minX * s.width, minY * s.height, fx * s.width, fy * s.height);
}

void ProgressBar::draw(Renderer& renderer, const Affine& toWorld, Color4B color) {
    if (!m_sprite || !m_sprite->texture() || color.a == 0) return;
    const Rect shown = visibleRect();
    const Size s = contentSize();
    if (shown.size.width <= 0 || shown.size.height <= 0 || s.width <= 0 || s.height <= 0) return;
    const Vec2 corners[4] = {toWorld.apply({shown.minX(), shown.minY()}), toWorld.apply({shown.maxX(), shown.minY()}),
                             toWorld.apply({shown.maxX(), shown.maxY()}), toWorld.apply({shown.minX(), shown.maxY()})};
    // The same part of the sprite's texture rectangle, whose rows run downward from its top.
    const Rect tex = m_sprite->textureRect();
    const float kx = tex.size.width / s.width, ky = tex.size.height / s.height;
    const Rect pixels(tex.minX() + shown.minX() * kx, tex.minY() + (s.height - shown.maxY()) * ky,
                      shown.size.width * kx, shown.size.height * ky);
    renderer.drawQuad(m_sprite->texture(), corners, pixels, color, m_sprite->blendMode());
}

}  // namespace engine

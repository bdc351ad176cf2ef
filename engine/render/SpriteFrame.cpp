/*
 * Checks a texture and a rectangle before they become a frame. Both create forms end in init, by
 * way of createObject, and init stores its four fields only once the texture is known to exist and
 * the rectangle to fit it. A refusal is logged with the rectangle written in the brace notation of
 * sheets.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

std::string describe(const Rect& r) {
    // 12.500000 becomes 12.5 and 3.000000 becomes 3, while 100.000000 keeps its whole zeros
    // because the search from the end stops at the point.
    auto n = [](float v) {
        std::string s = std::to_string(v);
        // std::to_string prints six decimals; trailing zeros only hide the number in a log line.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return "{{" + n(r.origin.x) + "," + n(r.origin.y) + "},{" + n(r.size.width) + "," + n(r.size.height) + "}}";
}

}  // namespace

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, Vec2 offset, Size originalSize) {
    return createObject<SpriteFrame>(texture, rect, offset, originalSize);
}

bool SpriteFrame::rectFitsTexture(const Texture& texture, const Rect& rect) {
    // NaN and infinity are refused along with negatives, but a zero size passes. An edge may touch
    // the border: x 90 with width 10 fits a texture 100 wide.
    const float values[4] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    for (float v : values)
        if (!std::isfinite(v) || v < 0) return false;
    return rect.maxX() <= static_cast<float>(texture.pixelsWide()) && rect.maxY() <= static_cast<float>(texture.pixelsHigh());
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, Vec2 offset, Size originalSize) {
    if (!texture) {
        logLine("sprite frame " + describe(rect) + " has no texture");
        return false;
    }
    if (!rectFitsTexture(*texture, rect)) {
        logLine("sprite frame " + describe(rect) + " lies outside its " + std::to_string(texture->pixelsWide()) +
                " x " + std::to_string(texture->pixelsHigh()) + " texture");
        return false;
    }
    m_texture = texture;
    m_rect = rect;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

}  // namespace engine

/*
 * Draws a picture as nine cells over a 4 x 4 grid of vertices, so a larger box keeps its corners
 * unstretched. The create functions find a texture and a rectangle in it and pass them to build(),
 * which sets the name, the picture and then the insets. setTexture() and setCapInsets() refuse
 * values that do not fit and keep what was there. draw() computes the grid afresh on every call
 * from the stored rectangle, the insets and the node's content size.
 */
#include "engine/ui/NineSliceSprite.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <cmath>

namespace engine {

namespace {
std::string describe(const Rect& r) {
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ", " + std::to_string(r.size.width) +
           ", " + std::to_string(r.size.height) + ")";
}

bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// A null texture gives the empty rectangle, so create() can pass on a failed load without testing
// for it.
Rect wholeTexture(const Texture* texture) {
    return texture ? Rect(0, 0, texture->contentSize().width, texture->contentSize().height) : Rect();
}

// The picture goes in before the insets because setCapInsets() checks them against the rectangle
// that setTexture() stores; in the other order they would be kept unchecked.
NineSliceSprite* build(Texture* texture, const Rect& rect, const Rect& capInsets, const std::string& source) {
    NineSliceSprite* sprite = createObject<NineSliceSprite>();
    if (!sprite) return nullptr;
    sprite->setSourceName(source);  // first, so that a log line below can name the picture
    // Without a usable picture the sprite still builds and draws nothing, so the scene does.
    if (texture) sprite->setTexture(texture, rect);
    sprite->setCapInsets(capInsets);
    return sprite;
}
}  // namespace

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& capInsets) {
    Texture* texture = TextureCache::instance().addImage(file);  // a missing file is logged there
    return build(texture, wholeTexture(texture), capInsets, file);
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return build(TextureCache::instance().addImage(file), rect, capInsets, file);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(frameName);  // logs a missing name
    return build(frame ? frame->texture() : nullptr, frame ? frame->rect() : Rect(), capInsets, frameName);
}

NineSliceSprite* NineSliceSprite::createWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets) {
    return build(texture, rect, capInsets, std::string());
}

bool NineSliceSprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// A null texture is accepted and clears the rectangle and the size. The insets are not rechecked
// against the new rectangle here; draw() does that.
void NineSliceSprite::setTexture(Texture* texture, const Rect& rect) {
    if (texture && (!finite(rect) || !SpriteFrame::rectFitsTexture(*texture, rect))) {
        logOnce("NineSliceSprite: rectangle " + describe(rect) + " does not fit its " +
                std::to_string(texture->pixelsWide()) + " x " + std::to_string(texture->pixelsHigh()) + " texture");
        return;
    }
    m_texture = texture;
    m_rect = texture ? rect : Rect();
    // This overwrites a size set earlier, so stretch the sprite after choosing its picture.
    setContentSize(m_rect.size);
}

bool NineSliceSprite::insetsFit(const Rect& insets) const {
    return finite(insets) && insets.minX() >= 0 && insets.minY() >= 0 && insets.size.width >= 0 &&
           insets.size.height >= 0 && insets.maxX() <= m_rect.size.width && insets.maxY() <= m_rect.size.height;
}

void NineSliceSprite::setCapInsets(const Rect& capInsets) {
    // Without a picture there is nothing to check against yet (a missing file is logged where it
    // was loaded); drawing checks again.
    if (m_texture && capInsets != Rect() && !insetsFit(capInsets)) {
        logOnce("NineSliceSprite: cap insets " + describe(capInsets) + " do not fit the " +
                std::to_string(m_rect.size.width) + " x " + std::to_string(m_rect.size.height) + " picture of " +
                (m_source.empty() ? std::string("a texture") : m_source));
        return;
    }
    m_insets = capInsets;
}

void NineSliceSprite::draw(Renderer& renderer, const Affine& toWorld, Color4B color) {
    const Size box = contentSize();
    if (!m_texture || color.a == 0 || box.width <= 0 || box.height <= 0 || m_rect.size.width <= 0 ||
        m_rect.size.height <= 0)
        return;
    const float rw = m_rect.size.width, rh = m_rect.size.height;
    Rect centre = m_insets;
    // The insets may not fit any more: they can date from a time without a texture or from a
    // larger rectangle. Thirds replace them for this draw only, and m_insets stays as given. A
    // 48-pixel side is then cut at 16 and 32.
    if (centre == Rect() || !insetsFit(centre)) centre = Rect(rw / 3, rh / 3, rw / 3, rh / 3);
    const float left = centre.minX(), top = centre.minY();
    const float right = rw - centre.maxX(), bottom = rh - centre.maxY();

    // Caps that do not fit the box share what room there is in their proportion.
    float l = left, r = right, b = bottom, t = top;
    if (l + r > box.width) {
        const float f = box.width / (l + r);
        l *= f;
        r *= f;
    }
    // For a 48 x 48 picture with insets (18, 18, 12, 12) in a box 30 high, b + t is 36, f is 30 /
    // 36 and both caps become 15. The divisor cannot be zero, since it exceeds a positive box
    // side.
    if (b + t > box.height) {
        const float f = box.height / (b + t);
        b *= f;
        t *= f;
    }
    const float xs[4] = {0, l, box.width - r, box.width};
    const float ys[4] = {0, b, box.height - t, box.height};  // y up
    const float tw = static_cast<float>(m_texture->pixelsWide()), th = static_cast<float>(m_texture->pixelsHigh());
    // The texture cuts use the full caps, not the shrunk l, r, b and t, so a squeezed corner shows
    // its whole part of the picture scaled down rather than cropped.
    const float us[4] = {m_rect.minX(), m_rect.minX() + left, m_rect.minX() + centre.maxX(), m_rect.maxX()};
    const float vs[4] = {m_rect.minY(), m_rect.minY() + top, m_rect.minY() + centre.maxY(), m_rect.maxY()};  // y down

    Vertex vertices[16];
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            Vertex& v = vertices[j * 4 + i];
            v.pos = toWorld.apply({xs[i], ys[j]});
            v.color = color;
            v.u = us[i] / tw;
            v.v = vs[3 - j] / th;  // the bottom row of the box shows the bottom row of the picture
        }
    }
    int indices[54];
    int count = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // A cell squeezed to nothing (caps filling the box) is left out.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            // The corners a, bIdx, c, d run around the cell, and both triangles share the diagonal
            // from a to c. The first cell gives 0, 1, 5 and 0, 5, 4; nine cells fill the 54
            // indices.
            const int a = j * 4 + i, bIdx = a + 1, c = a + 5, d = a + 4;
            for (int k : {a, bIdx, c, a, c, d}) indices[count++] = k;
        }
    }
    if (count > 0) renderer.drawTriangles(m_texture.get(), vertices, 16, indices, count, m_blend);
}

}  // namespace engine

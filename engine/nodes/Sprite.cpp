/*
 * Shows a rectangle of a texture as one quad. The create functions that take a source make an
 * empty sprite, run the matching init function and drop its result, so a failed load still returns
 * a node, only without a texture. A successful load ends in setTexture and setTextureRect, which
 * store the texture, pixel rectangle and content size that draw reads later. Static initialisation
 * also hands Animate two callbacks, through which frame animations set and read a sprite's frame.
 */
#include "engine/nodes/Sprite.h"

#include "engine/actions/Animate.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    return createObject<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s) s->initWithFile(file);
    return s;
}

Sprite* Sprite::createDeferred(const std::string& file) {
    Sprite* s = create();
    if (s) s->initWithFileDeferred(file);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* s = create();
    if (s) s->initWithSpriteFrameName(frameName);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (s) s->initWithSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* s = create();
    // The texture is tested here because its size is read before initWithTexture can make its own
    // null check.
    if (s && texture)
        s->initWithTexture(texture, Rect(0, 0, texture->contentSize().width, texture->contentSize().height));
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    Sprite* s = create();
    if (s) s->initWithTexture(texture, rect);
    return s;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // Stored before loading, so sourceName still names the file when the load fails.
    m_source = file;
    Texture* texture = TextureCache::instance().addImage(file);
    if (!texture) return false;  // the cache has named the file in the log
    return initWithTexture(texture, Rect(0, 0, texture->contentSize().width, texture->contentSize().height));
}

bool Sprite::initWithFileDeferred(const std::string& file) {
    m_source = file;
    Texture* texture = TextureCache::instance().addImageDeferred(file);
    if (!texture) return false;  // the cache has named the file in the log
    return initWithTexture(texture, Rect(0, 0, texture->contentSize().width, texture->contentSize().height));
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    m_source = frameName;
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(frameName);
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) return false;
    setTexture(texture, false);
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture, bool resetRect) {
    m_texture = texture;
    // A null texture leaves the old rectangle and content size in place; draw then stops at its
    // texture test.
    if (resetRect && texture) setTextureRect(Rect(0, 0, texture->contentSize().width, texture->contentSize().height));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, Size contentSize) {
    // The two sizes are independent: a 200x100 pixel rectangle with a 100x50 content size draws
    // all its pixels over 100x50 units of node space.
    m_rect = rect;
    setContentSize(contentSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Kept so that the getter given to Animate can return the frame now shown.
    m_frame = frame;
    setTexture(frame->texture(), false);
    setTextureRect(frame->rect());
}

void Sprite::draw(Renderer& renderer, const Affine& toWorld, Color4B color) {
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0 || color.a == 0) return;
    const Size s = contentSize();
    Vec2 corners[4] = {toWorld.apply({0, 0}), toWorld.apply({s.width, 0}), toWorld.apply({s.width, s.height}),
                       toWorld.apply({0, s.height})};
    // Only the corner positions swap while the texture rectangle stays, so the image mirrors
    // within the same area. With both flips, corner 0 trades places with 2 and 1 with 3, which is
    // a half turn.
    if (m_flipX) {
        std::swap(corners[0], corners[1]);
        std::swap(corners[2], corners[3]);
    }
    if (m_flipY) {
        std::swap(corners[0], corners[3]);
        std::swap(corners[1], corners[2]);
    }
    renderer.drawQuad(m_texture.get(), corners, m_rect, color, m_blend);
}

namespace {
// Lets frame animations show and remember sprite frames without the action library knowing
// about sprites.
const bool g_frameSeamInstalled = [] {
    Animate::setFrameSetter([](Node* node, Ref* frame) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        auto* spriteFrame = dynamic_cast<SpriteFrame*>(frame);
        // Either cast gives null for another type, so a node that is not a sprite is left alone.
        if (sprite && spriteFrame) sprite->setSpriteFrame(spriteFrame);
    });
    Animate::setFrameGetter([](Node* node) -> Ref* {
        auto* sprite = dynamic_cast<Sprite*>(node);
        return sprite ? sprite->spriteFrame() : nullptr;
    });
    return true;
}();
}  // namespace

}  // namespace engine

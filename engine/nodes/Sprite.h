#pragma once
// A node that draws a rectangle of a texture: from an image file, a sprite-sheet frame or a
// texture made in memory. A sprite whose image is missing draws nothing (the file is named once
// in the log) so a scene always builds.

#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // An empty sprite (no texture, zero size).
    static Sprite* create();
    // A sprite of a whole image file (asset name).
    static Sprite* create(const std::string& file);
    // A sprite of a whole image file whose pixels are decoded on a texture worker when they are not
    // cached yet: its size is right at once, and it draws nothing until the pixels arrive.
    static Sprite* createDeferred(const std::string& file);
    // A sprite of a sprite-sheet frame by name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A sprite of a whole texture, or of a rectangle of it (pixels, y down from the top).
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFileDeferred(const std::string& file);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture* texture, const Rect& rect);

    // Shows a texture; with resetRect the whole texture becomes the rectangle.
    void setTexture(Texture* texture, bool resetRect = true);
    Texture* texture() const { return m_texture.get(); }
    // The rectangle of the texture shown, in pixels (y down); the content size follows it.
    void setTextureRect(const Rect& rect);
    // The rectangle shown at a content size of its own: art made at a higher resolution than the
    // sprite is laid out at (drawn magnified, it stays sharp; the node's size stays `contentSize`).
    void setTextureRect(const Rect& rect, Size contentSize);
    Rect textureRect() const { return m_rect; }
    // Shows a sprite-sheet frame (texture and rectangle).
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* spriteFrame() const { return m_frame.get(); }
    void setFlippedX(bool flip) { m_flipX = flip; }
    void setFlippedY(bool flip) { m_flipY = flip; }
    void setBlendMode(BlendMode mode) { m_blend = mode; }
    BlendMode blendMode() const { return m_blend; }

    void draw(Renderer& renderer, const Affine& toWorld, Color4B color) override;
    const char* typeName() const override { return "Sprite"; }
    std::string sourceName() const override { return m_source; }
    // Names the sprite's source for the driver's tree (set by the create functions).
    void setSourceName(std::string source) { m_source = std::move(source); }

private:
    RefPtr<Texture> m_texture;
    RefPtr<SpriteFrame> m_frame;
    Rect m_rect;
    bool m_flipX = false, m_flipY = false;
    BlendMode m_blend = BlendMode::Normal;
    std::string m_source;
};

}  // namespace engine

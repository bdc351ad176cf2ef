#pragma once
// A sprite frame: the part of a texture that a sprite shows. Its rectangle is in texture pixels
// with y down from the top of the image, the way image files and sprite sheets store it (unlike
// design points, which grow upward); the renderer takes such pixel rectangles as they are.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // A frame showing `rect` (pixels, y down) of the texture, untrimmed: its original size is the
    // rectangle's size. nullptr and one log line for no texture or a rectangle outside it.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    // A trimmed frame from a sprite sheet: `originalSize` is the picture before transparent borders
    // were cut off and `offset` (pixels, x right, y up, as sheets write it) is how far the centre of
    // `rect` lies from the centre of that original picture.
    static SpriteFrame* create(Texture* texture, const Rect& rect, Vec2 offset, Size originalSize);

    // True when the rectangle has no negative size and lies within the texture's pixels.
    static bool rectFitsTexture(const Texture& texture, const Rect& rect);

    // The texture the frame cuts from (the frame holds a reference).
    Texture* texture() const { return m_texture.get(); }
    // The shown part of the texture, in pixels with y down from the top.
    const Rect& rect() const { return m_rect; }
    // Centre offset of the trimmed rectangle within the original picture (x right, y up).
    Vec2 offset() const { return m_offset; }
    // Size of the picture before trimming, in pixels.
    Size originalSize() const { return m_originalSize; }

private:
    template <typename T, typename... Args>
    friend T* createObject(Args&&... args);
    SpriteFrame() = default;
    bool init(Texture* texture, const Rect& rect, Vec2 offset, Size originalSize);

    RefPtr<Texture> m_texture;
    Rect m_rect;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace engine

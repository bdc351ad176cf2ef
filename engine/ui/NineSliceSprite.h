#pragma once
// A picture cut into a 3 x 3 grid and stretched to any size: the corners keep their size, the
// edges stretch along their length and the centre both ways, so a small window image frames a
// large box. Cap insets are in pixels of the picture, measured from its top-left corner: x and
// y are the left and top cap widths, width and height the size of the centre part (a 48 x 48
// image with 18-pixel caps has insets (18, 18, 12, 12)). Zero insets cut the picture in thirds.
// A box smaller than its two caps shrinks the caps in proportion.

#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <string>

namespace engine {

class NineSliceSprite : public Node {
public:
    // The whole image file, cut by the insets.
    static NineSliceSprite* create(const std::string& file, const Rect& capInsets);
    // A rectangle of the image file (pixels, y down from the top), cut by the insets.
    static NineSliceSprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    // A sprite-sheet frame, cut by the insets.
    static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets);
    // A rectangle of a texture (pixels, y down from the top), cut by the insets.
    static NineSliceSprite* createWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets);

    bool init() override;
    // Shows a rectangle of a texture; the content size becomes the rectangle's size.
    void setTexture(Texture* texture, const Rect& rect);
    Texture* texture() const { return m_texture.get(); }
    Rect textureRect() const { return m_rect; }
    // Recuts the picture (insets as described above); insets outside the picture are refused.
    void setCapInsets(const Rect& capInsets);
    Rect capInsets() const { return m_insets; }
    void setBlendMode(BlendMode mode) { m_blend = mode; }

    void draw(Renderer& renderer, const Affine& toWorld, Color4B color) override;
    const char* typeName() const override { return "NineSliceSprite"; }
    std::string sourceName() const override { return m_source; }
    // Names the picture's file or frame for the driver's tree (set by the create functions).
    void setSourceName(std::string source) { m_source = std::move(source); }

private:
    // True when the insets lie within the picture's rectangle.
    bool insetsFit(const Rect& insets) const;

    RefPtr<Texture> m_texture;
    Rect m_rect;
    Rect m_insets;  // as given; zero means thirds
    BlendMode m_blend = BlendMode::Normal;
    std::string m_source;
};

}  // namespace engine

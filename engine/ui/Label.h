#pragma once
// A line or block of text drawn from a texture that the installed FontRasterizer renders. The
// texture is made again only when the text or its style (font, size, wrap width, alignment)
// changes, at the next draw or updateContent(); colour and opacity are applied when drawing.
// Without a rasterizer (headless runs without fonts) the label has no size and draws nothing.
// With a text render queue installed, a label's pixels are made on the queue's thread when it is
// first drawn and shown from the first frame after they are ready (until then it shows the pixels
// of its previous text, if any); its size is measured on the engine thread all the same. A label
// may also ask for a second image made from its rendered text (an outline); it is made where the
// text renders, right after it, and shown with the text it was made from.

#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontRasterizer.h"

#include <memory>
#include <string>

namespace engine {

class TextRenderJob;

// Where lines sit across the label's width.
enum class TextAlign { Left, Center, Right };
// Where the text block sits in the label's height when the label is taller than the text.
enum class VAlign { Top, Center, Bottom };

class Label : public Node {
public:
    // A label in a TrueType asset ("fonts/arial.ttf"). With dimensions the label has that size
    // and the text is wrapped to its width and aligned inside it; a zero height follows the text.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                Size dimensions = {0, 0}, TextAlign hAlign = TextAlign::Left,
                                VAlign vAlign = VAlign::Top);
    // A label in a system font ("Arial", "Helvetica-Bold"); otherwise as createWithTTF.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float size,
                                       Size dimensions = {0, 0}, TextAlign hAlign = TextAlign::Left,
                                       VAlign vAlign = VAlign::Top);

    bool init() override;

    // Replaces the text (UTF-8).
    void setString(const std::string& text);
    const std::string& string() const { return m_text; }
    // Colour of the glyphs: they are rendered white, so this tints them; its alpha multiplies
    // the node's opacity.
    void setTextColor(Color4B color) { m_textColor = color; }
    Color4B textColor() const { return m_textColor; }
    // Replaces the font (TrueType asset or system font name) and its size in points.
    void setFont(const std::string& font, float size);
    const std::string& font() const { return m_font; }
    float fontSize() const { return m_fontSize; }
    // Fixes the label's size: the text wraps at the width and is aligned in the box; a zero
    // width or height follows the text.
    void setDimensions(Size dimensions);
    Size dimensions() const { return m_dimensions; }
    // Wraps the text at this width (0 = no wrapping), keeping the dimensions' height.
    void setWidth(float width);
    // Aligns the lines across the width, and the text block in the height.
    void setAlignment(TextAlign hAlign);
    void setAlignment(TextAlign hAlign, VAlign vAlign);
    TextAlign horizontalAlignment() const { return m_hAlign; }
    VAlign verticalAlignment() const { return m_vAlign; }

    // Renders the text now (on the engine thread) if it or its style changed, so that
    // contentSize() is current and the pixels are there.
    void updateContent();
    // Sets the size the text will have without rendering it (the pixels follow at the next draw
    // or updateContent()).
    void measureContent();
    // The text image's size in points, measured at creation and rendered at the first draw (0 x 0
    // without a rasterizer).
    Size textSize() const { return m_textSize; }
    // The rendered text (white glyphs in their alpha), or nullptr before the first render.
    Texture* texture() const { return m_texture.get(); }
    // Has `make` turn every rendering of the text into a second image as well, made where the
    // text renders (on the text queue's thread when there is one); an empty maker stops it. The
    // text renders again for it at the next draw.
    void setDerivedImage(DerivedImageMaker make);
    // What the maker made from the pixels texture() holds, or nullptr (no maker, or nothing yet).
    Texture* derivedTexture() const { return m_derivedTexture.get(); }
    // Asks for the pixels of a changed text now instead of at the next draw: on the text queue
    // when one is installed (they show from the next frame), otherwise rendered at once.
    void requestPixels();

    void visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor) override;
    void draw(Renderer& renderer, const Affine& toWorld, Color4B color) override;
    const char* typeName() const override { return "Label"; }
    std::string displayText() const override { return m_text; }

private:
    TextStyle style() const;
    // Sets the label's size from the dimensions and the rendered text.
    void updateSize();
    // Shows the pixels the queue has made, once they are ready.
    void takeRenderedPixels();
    void setPixels(Image image, Image derived);

    std::string m_text;
    std::string m_font;
    float m_fontSize = 12;
    Size m_dimensions;
    TextAlign m_hAlign = TextAlign::Left;
    VAlign m_vAlign = VAlign::Top;
    Color4B m_textColor;
    RefPtr<Texture> m_texture;
    Size m_textureSize;  // of the pixels in m_texture
    DerivedImageMaker m_makeDerived;
    RefPtr<Texture> m_derivedTexture;      // made from the pixels in m_texture
    std::shared_ptr<TextRenderJob> m_job;  // the text being rendered on the queue
    Size m_textSize;
    bool m_dirty = true;
    bool m_sizeCurrent = false;  // m_textSize is that of the text and style as they are now
};

// Hands the text of every shown label in the tree under `root` (root included) to the text render
// queue now, so that a scene built in one frame shows its words from its first drawn frame. Does
// nothing without a queue: the labels then render as they are first drawn.
void requestShownLabelPixels(Node* root);

}  // namespace engine

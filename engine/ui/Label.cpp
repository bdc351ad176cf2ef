#include "engine/ui/Label.h"

#include "engine/core/Log.h"
#include "engine/render/DrawClip.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/TextRenderQueue.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Label* makeLabel(const std::string& text, const std::string& font, float size, Size dimensions, TextAlign hAlign,
                 VAlign vAlign) {
    Label* label = createObject<Label>();
    if (!label) return nullptr;
    label->setString(text);
    label->setFont(font, size);
    label->setDimensions(dimensions);
    label->setAlignment(hAlign, vAlign);
    // A new label knows its size at once, so callers can lay out around it before it is drawn;
    // its pixels are made when it is first drawn (a label in a hidden popup costs no drawing).
    label->measureContent();
    return label;
}

TextStyle::Align toStyleAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Center:
            return TextStyle::Align::Center;
        case TextAlign::Right:
            return TextStyle::Align::Right;
        case TextAlign::Left:
            break;
    }
    return TextStyle::Align::Left;
}

uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255);
}
}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size, Size dimensions,
                            TextAlign hAlign, VAlign vAlign) {
    return makeLabel(text, fontFile, size, dimensions, hAlign, vAlign);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float size, Size dimensions,
                                   TextAlign hAlign, VAlign vAlign) {
    // The rasterizer tells asset files and system names apart itself.
    return makeLabel(text, fontName, size, dimensions, hAlign, vAlign);
}

bool Label::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    m_dirty = true;
    m_sizeCurrent = false;
}

void Label::setFont(const std::string& font, float size) {
    if (!std::isfinite(size) || size <= 0) {
        logOnce("Label: font size " + std::to_string(size) + " is not usable; the size stays " +
                std::to_string(m_fontSize));
        size = m_fontSize;
    }
    if (font == m_font && size == m_fontSize) return;
    m_font = font;
    m_fontSize = size;
    m_dirty = true;
    m_sizeCurrent = false;
}

void Label::setDimensions(Size dimensions) {
    if (!std::isfinite(dimensions.width) || !std::isfinite(dimensions.height) || dimensions.width < 0 ||
        dimensions.height < 0) {
        logOnce("Label: dimensions " + std::to_string(dimensions.width) + " x " + std::to_string(dimensions.height) +
                " are not usable");
        return;
    }
    if (dimensions == m_dimensions) return;
    // Only a new wrap width changes the pixels; a new height only moves them in the box.
    if (dimensions.width != m_dimensions.width) {
        m_dirty = true;
        m_sizeCurrent = false;
    }
    m_dimensions = dimensions;
    updateSize();
}

void Label::setWidth(float width) {
    setDimensions({width, m_dimensions.height});
}

void Label::setAlignment(TextAlign hAlign) {
    setAlignment(hAlign, m_vAlign);
}

void Label::setAlignment(TextAlign hAlign, VAlign vAlign) {
    // Lines are aligned inside the rendered image, so a new horizontal alignment renders again.
    if (hAlign != m_hAlign) {
        m_dirty = true;
        m_sizeCurrent = false;
    }
    m_hAlign = hAlign;
    m_vAlign = vAlign;
}

void Label::updateContent() {
    if (!m_dirty) return;
    FontRasterizer* rasterizer = fontRasterizer();
    if (!rasterizer) {
        // Stays dirty: a rasterizer installed later renders the text at the next draw.
        if (m_texture) {
            m_texture.reset();
            m_textSize = Size();
            updateSize();
        }
        return;
    }
    m_dirty = false;
    m_job.reset();  // what the queue makes now would be older than this
    Image image = rasterizer->render(m_text, style());
    m_textSize = Size(static_cast<float>(image.width), static_cast<float>(image.height));
    m_sizeCurrent = true;
    Image derived = m_makeDerived && !image.empty() ? m_makeDerived(image) : Image{};
    setPixels(std::move(image), std::move(derived));
    updateSize();
}

void Label::setDerivedImage(DerivedImageMaker make) {
    m_makeDerived = std::move(make);
    m_dirty = true;
}

namespace {
// Reusing a texture lets the backend refresh its copy instead of making a new one.
void replacePixels(RefPtr<Texture>& texture, Image image) {
    if (image.empty())
        texture.reset();
    else if (texture)
        texture->setImage(std::move(image));
    else
        texture = Texture::create(std::move(image));
}
}  // namespace

void Label::setPixels(Image image, Image derived) {
    m_textureSize = image.empty() ? Size() : Size(static_cast<float>(image.width), static_cast<float>(image.height));
    replacePixels(m_texture, std::move(image));
    replacePixels(m_derivedTexture, std::move(derived));
}

void Label::requestPixels() {
    TextRenderQueue* queue = textRenderQueue();
    if (!queue || !fontRasterizer()) {
        updateContent();
        return;
    }
    if (!m_dirty) return;
    measureContent();
    m_dirty = false;
    m_job = queue->submit(m_text, style(), m_makeDerived);
}

void Label::takeRenderedPixels() {
    if (!m_job || !m_job->ready()) return;
    Image image = m_job->takeImage();
    Image derived = m_job->takeDerivedImage();
    m_job.reset();
    setPixels(std::move(image), std::move(derived));
}

TextStyle Label::style() const {
    TextStyle style;
    style.font = m_font;
    style.size = m_fontSize;
    style.maxWidth = m_dimensions.width;
    style.align = toStyleAlign(m_hAlign);
    return style;
}

void Label::measureContent() {
    if (!m_dirty || m_sizeCurrent) return;
    FontRasterizer* rasterizer = fontRasterizer();
    if (!rasterizer) return;
    m_textSize = rasterizer->measure(m_text, style());
    m_sizeCurrent = true;
    updateSize();
}

void Label::updateSize() {
    setContentSize({m_dimensions.width > 0 ? m_dimensions.width : m_textSize.width,
                    m_dimensions.height > 0 ? m_dimensions.height : m_textSize.height});
}

void Label::visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor) {
    // Before the transform is built: the anchor depends on the size the text gives the label.
    // A label wholly outside the clip being drawn (a paragraph scrolled out of its view) shows
    // nothing, so its pixels wait until it comes into view; its size is kept current.
    if (isVisible()) {
        measureContent();
        const Size size = contentSize();
        const Rect world = transformRect(Rect(0, 0, size.width, size.height), parentToWorld * nodeToParentTransform());
        if (!outsideDrawClip(world)) requestPixels();
    }
    takeRenderedPixels();
    Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
}

void Label::draw(Renderer& renderer, const Affine& toWorld, Color4B color) {
    if (!m_texture || m_textureSize.width <= 0 || m_textureSize.height <= 0) return;
    const Color4B tint{multiply(color.r, m_textColor.r), multiply(color.g, m_textColor.g),
                       multiply(color.b, m_textColor.b), multiply(color.a, m_textColor.a)};
    if (tint.a == 0) return;
    const Size box = contentSize();
    const Size text = m_textureSize;
    float x = 0, y = 0;  // bottom-left corner of the text image in the label's space
    if (m_hAlign == TextAlign::Center) x = (box.width - text.width) / 2;
    if (m_hAlign == TextAlign::Right) x = box.width - text.width;
    if (m_vAlign == VAlign::Top) y = box.height - text.height;
    if (m_vAlign == VAlign::Center) y = (box.height - text.height) / 2;
    // Text larger than a fixed box is cut at the box's edges.
    const float x0 = std::max(x, 0.0f), x1 = std::min(x + text.width, box.width);
    const float y0 = std::max(y, 0.0f), y1 = std::min(y + text.height, box.height);
    if (x1 <= x0 || y1 <= y0) return;
    const Vec2 corners[4] = {toWorld.apply({x0, y0}), toWorld.apply({x1, y0}), toWorld.apply({x1, y1}),
                             toWorld.apply({x0, y1})};
    // Image rows run downward from the top of the text.
    const Rect pixels(x0 - x, (y + text.height) - y1, x1 - x0, y1 - y0);
    renderer.drawQuad(m_texture.get(), corners, pixels, tint);
}

namespace {
void requestVisibleLabelPixels(Node* node) {
    if (!node->isVisible()) return;
    if (auto* label = dynamic_cast<Label*>(node)) label->requestPixels();
    for (Node* child : node->children()) requestVisibleLabelPixels(child);
}
}  // namespace

void requestShownLabelPixels(Node* root) {
    // Without a queue the pixels would be made here, in the frame that builds the scene, instead
    // of in the one that first draws it: they are left to that draw.
    if (!textRenderQueue() || !fontRasterizer()) return;
    if (root && root->isShown()) requestVisibleLabelPixels(root);
}

}  // namespace engine

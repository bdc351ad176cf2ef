// Rooms follow the generated art: a button's badge is about three quarters of its face high and
// sits at the left end; the face stands on a lip, so its middle is a little above the image's.

#include "app/ImageLabels.h"

#include "app/CaptionEdge.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {

// A label that keeps its words inside a width. The text is measured again whenever it changes
// (or a font became available), so the fit is checked before each draw rather than once when the
// label is made. Only measuring is needed for it: the pixels are made as every label's are, on the
// text thread when the runner has one, from the first draw on, and its edge with them.
class FittedLabel : public engine::Label {
public:
    float roomWidth = 0;

    void fit() {
        measureContent();
        const float width = contentSize().width;
        setScale(width > roomWidth && width > 0 ? roomWidth / width : 1.0f);
        keepEdgeMaker();
    }

    void visit(engine::Renderer& renderer, const engine::Affine& parentToWorld, uint8_t parentOpacity,
               engine::Color3B parentColor) override {
        if (isVisible()) fit();
        Label::visit(renderer, parentToWorld, parentOpacity, parentColor);
    }

    // Light words get an ink edge, as the words painted into the art have, so that white reads
    // on a yellow plate as well as on a dark one. The edge is an image made from the rendered
    // text wherever that renders (on the text thread when the runner has one), drawn under it a
    // little larger.
    void draw(engine::Renderer& renderer, const engine::Affine& toWorld, engine::Color4B color) override {
        if (lightText(textColor())) drawEdge(renderer, toWorld, color);
        Label::draw(renderer, toWorld, color);
    }

private:
    // The edge is made with the text's pixels for as long as the colour is light; a new colour or
    // font size gives a new maker, which has the text render again with its edge.
    void keepEdgeMaker() {
        const int radius = lightText(textColor()) ? static_cast<int>(std::lround(captionEdgeWidth(fontSize()))) : -1;
        if (radius == m_makerRadius) return;
        m_makerRadius = radius;
        if (radius < 0)
            setDerivedImage({});
        else
            setDerivedImage(
                [radius](const engine::Image& glyphs) { return captionEdgeImage(glyphs, radius, kEdgeInk); });
    }

    void drawEdge(engine::Renderer& renderer, const engine::Affine& toWorld, engine::Color4B color) {
        const engine::Texture* glyphs = texture();
        const engine::Texture* edge = derivedTexture();
        const engine::Size text = textSize();
        if (!glyphs || !edge || glyphs->pixelsWide() <= 0 || text.width <= 0 || text.height <= 0) return;
        // The edge reaches `radius` pixels past the glyphs on every side; it is told from the two
        // images, which always come from one rendering.
        const int radius = (edge->pixelsWide() - glyphs->pixelsWide()) / 2;
        // The text image is drawn over (0, 0)..(text size) of the label (its size follows the
        // text: no fixed box); the edge reaches `radius` pixels further on every side.
        const float px = text.width / static_cast<float>(glyphs->pixelsWide());
        const float r = static_cast<float>(radius) * px;
        const engine::Vec2 corners[4] = {toWorld.apply({-r, -r}), toWorld.apply({text.width + r, -r}),
                                         toWorld.apply({text.width + r, text.height + r}),
                                         toWorld.apply({-r, text.height + r})};
        const engine::Rect all(0, 0, static_cast<float>(edge->pixelsWide()), static_cast<float>(edge->pixelsHigh()));
        renderer.drawQuad(edge, corners, all, {255, 255, 255, color.a});
    }

    static constexpr engine::Color4B kEdgeInk{43, 52, 103, 230};
    int m_makerRadius = -1;  // of the edge maker handed to the label; -1 for none
};

}  // namespace

bool lightText(engine::Color4B colour) {
    // Perceived brightness (ITU-R BT.601 weights) above the middle.
    return colour.r * 299 + colour.g * 587 + colour.b * 114 > 160 * 1000;
}

float captionEdgeWidth(float fontSize) {
    // Two pixels at most: wide enough to carry white words on a yellow plate, and cheap to make
    // with the words' pixels.
    return std::clamp(fontSize * 0.07f, 1.0f, 2.0f);
}

LabelRoom roomBesideBadge(engine::Size size) {
    const float h = size.height;
    return {0.62f * h + 22, size.width - 16, h * 0.54f, h * 0.42f};
}

LabelRoom roomBesideLead(engine::Size size) {
    const float h = size.height;
    return {h * 1.15f, size.width - 10, h / 2, h * 0.55f};
}

LabelRoom roomUnderIcon(engine::Size size) {
    return {size.width * 0.12f, size.width * 0.88f, size.height * 0.23f, std::min(size.width, size.height) * 0.16f};
}

engine::Label* createCaptionLabel(const std::string& text, float size, float maxWidth, engine::Color4B colour) {
    FittedLabel* label = engine::createObject<FittedLabel>();
    label->setString(text);
    label->setFont("Arial-Bold", size);
    label->setTextColor(colour);
    label->roomWidth = maxWidth;
    label->fit();
    return label;
}

engine::Label* addImageLabel(engine::Node* image, GameLabel text, const LabelRoom& room, engine::Color4B colour) {
    return addImageText(image, gameLabel(text), room, colour);
}

engine::Label* addImageText(engine::Node* image, const std::string& text, const LabelRoom& room,
                            engine::Color4B colour) {
    engine::Label* label = createCaptionLabel(text, room.size, room.right - room.left, colour);
    label->setPosition((room.left + room.right) / 2, room.y);
    int top = 0;
    for (const engine::Node* child : image->children()) top = std::max(top, child->localZOrder());
    image->addChild(label, top + 1);
    return label;
}

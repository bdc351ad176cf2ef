// Rooms follow the generated art: a button's badge is about three quarters of its face high and
// sits at the left end; the face stands on a lip, so its middle is a little above the image's.

#include "app/ImageLabels.h"

#include "engine/core/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace {

// A label that keeps its words inside a width. The text is measured again whenever it renders
// again (a new language, a font that became available), so the fit is checked before each draw
// rather than once when the label is made. When it is made the text is only measured: its
// pixels are made at its first draw, not in the frame that builds the scene.
class FittedLabel : public engine::Label {
public:
    float roomWidth = 0;

    void fit(bool render) {
        if (render)
            updateContent();
        else
            measureContent();
        const float width = contentSize().width;
        setScale(width > roomWidth && width > 0 ? roomWidth / width : 1.0f);
    }

    void visit(engine::Renderer& renderer, const engine::Affine& parentToWorld, uint8_t parentOpacity,
               engine::Color3B parentColor) override {
        if (isVisible()) fit(true);
        Label::visit(renderer, parentToWorld, parentOpacity, parentColor);
    }

    // Light words get an ink edge, as the words painted into the art have: drawn first in eight
    // directions around the text, so that white reads on a yellow plate as well as on a dark one.
    void draw(engine::Renderer& renderer, const engine::Affine& toWorld, engine::Color4B color) override {
        const engine::Color4B text = textColor();
        if (lightText(text)) {
            const float r = captionEdgeWidth(fontSize() * scale());
            const engine::Color4B edge{kEdgeInk.r, kEdgeInk.g, kEdgeInk.b,
                                       static_cast<uint8_t>(color.a * kEdgeInk.a / 255)};
            for (int k = 0; k < 8; ++k) {
                engine::Affine shifted = toWorld;
                shifted.tx += r * kEdgeDirections[k][0];
                shifted.ty += r * kEdgeDirections[k][1];
                Label::draw(renderer, shifted, edge);
            }
        }
        Label::draw(renderer, toWorld, color);
    }

private:
    static constexpr engine::Color4B kEdgeInk{43, 52, 103, 230};
    static constexpr float kEdgeDirections[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                                    {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
};

}  // namespace

bool lightText(engine::Color4B colour) {
    // Perceived brightness (ITU-R BT.601 weights) above the middle.
    return colour.r * 299 + colour.g * 587 + colour.b * 114 > 160 * 1000;
}

float captionEdgeWidth(float shownSize) {
    return std::clamp(shownSize * 0.07f, 1.0f, 2.5f);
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
    label->fit(false);
    return label;
}

engine::Label* addImageLabel(engine::Node* image, GameLabel text, const LabelRoom& room, engine::Color4B colour) {
    engine::Label* label = createCaptionLabel(gameLabel(text), room.size, room.right - room.left, colour);
    label->setPosition((room.left + room.right) / 2, room.y);
    int top = 0;
    for (const engine::Node* child : image->children()) top = std::max(top, child->localZOrder());
    image->addChild(label, top + 1);
    return label;
}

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
};

}  // namespace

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

engine::Label* addImageLabel(engine::Node* image, GameLabel text, const LabelRoom& room, engine::Color4B colour) {
    return addImageText(image, gameLabel(text), room, colour);
}

engine::Label* addImageText(engine::Node* image, const std::string& text, const LabelRoom& room,
                            engine::Color4B colour) {
    FittedLabel* label = engine::createObject<FittedLabel>();
    label->setString(text);
    label->setFont("Arial-Bold", room.size);
    label->setTextColor(colour);
    label->roomWidth = room.right - room.left;
    label->fit(false);
    label->setPosition((room.left + room.right) / 2, room.y);
    int top = 0;
    for (const engine::Node* child : image->children()) top = std::max(top, child->localZOrder());
    image->addChild(label, top + 1);
    return label;
}

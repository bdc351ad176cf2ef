/*
 * Sets wrapped text on a plate image by searching for a whole font size whose measured height
 * fits. The paragraph is added unfitted; its first visible visit runs the fit, which hands the
 * size search a callback that sets each candidate font on the label itself and measures it.
 * Without a rasterizer the fit is put off to a later visit.
 */
#include "app/ImageParagraph.h"

#include "engine/core/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/ui/FontRasterizer.h"

#include <algorithm>
#include <cmath>

float paragraphFontSize(float start, float smallest, float room, const std::function<float(float)>& heightAt) {
    start = std::floor(start);
    smallest = std::min(std::ceil(smallest), start);
    const float first = heightAt(start);
    if (first <= room) return start;
    // Height goes roughly with size squared, hence the root: start 24, room 100 and height 150
    // give 24 * 0.816 = 19.6, so 19.
    float size = first > 0 ? std::floor(start * std::sqrt(room / first)) : smallest;
    size = std::clamp(size, smallest, start - 1);
    if (heightAt(size) <= room) {
        // The estimate fits: a size or two more may fit too, line breaks falling luckily.
        while (size + 1 < start && heightAt(size + 1) <= room) size += 1;
        return size;
    }
    while (size > smallest) {
        size -= 1;
        if (heightAt(size) <= room) return size;
    }
    return smallest;
}

bool PlateParagraph::fit() {
    if (!engine::fontRasterizer()) return false;
    const float width = room.right - room.left;
    const float height = room.top - room.bottom;
    setDimensions({width, 0});
    const std::string face = font();
    const float size = paragraphFontSize(room.size, room.smallest, height, [&](float s) {
        setFont(face, s);
        measureContent();
        return textSize().height;
    });
    // The search may end on a probe one size too tall, so the label still carries that font until
    // the chosen one is set again.
    setFont(face, size);
    measureContent();
    const float tall = textSize().height;
    setScale(tall > height && tall > 0 ? height / tall : 1.0f);
    m_fitted = true;
    return true;
}

void PlateParagraph::visit(engine::Renderer& renderer, const engine::Affine& parentToWorld, uint8_t parentOpacity,
                           engine::Color3B parentColor) {
    // Nothing here clears m_fitted, so a change of text or room after the first fit needs its own
    // fit() call.
    if (isVisible() && !m_fitted) fit();
    Label::visit(renderer, parentToWorld, parentOpacity, parentColor);
}

PlateParagraph* addImageParagraph(engine::Node* image, const std::string& text, const ParagraphRoom& room,
                                  const std::string& font, engine::Color4B colour) {
    PlateParagraph* paragraph = engine::createObject<PlateParagraph>();
    paragraph->room = room;
    paragraph->setString(text);
    paragraph->setFont(font, room.size);
    paragraph->setTextColor(colour);
    paragraph->setAlignment(engine::TextAlign::Center, engine::VAlign::Center);
    paragraph->setDimensions({room.right - room.left, 0});
    paragraph->setPosition((room.left + room.right) / 2, (room.bottom + room.top) / 2);
    // Starting at 0 puts the paragraph at z 1 or higher, even when all other children have
    // negative z.
    int top = 0;
    for (const engine::Node* child : image->children()) top = std::max(top, child->localZOrder());
    image->addChild(paragraph, top + 1);
    return paragraph;
}

#pragma once
// A paragraph the game draws on a plate image: wrapped to the plate's width and set in the
// largest font size, down to a floor, at which all its lines fit the plate's height. It is a
// child of the plate, so it moves, hides and fades with it. The fit needs the text laid out, so
// it is made when the paragraph is first drawn (a paragraph in a hidden popup costs nothing
// until the popup opens), or at once through fit().

#include "engine/core/Color.h"
#include "engine/ui/Label.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}  // namespace engine

// The part of a plate, in its own points, that a paragraph fills: from `left` to `right` across,
// `bottom` to `top` up; its font starts at `size` points and never goes below `smallest`.
struct ParagraphRoom {
    float left = 0;
    float right = 0;
    float bottom = 0;
    float top = 0;
    float size = 24;
    float smallest = 14;
};

// The largest whole font size from `start` down to `smallest` at which heightAt(size) is at most
// `room`; `smallest` when none is. Text height grows about with the square of the size once it
// wraps, so the search starts at that estimate and corrects it a step at a time.
float paragraphFontSize(float start, float smallest, float room, const std::function<float(float)>& heightAt);

class PlateParagraph : public engine::Label {
public:
    ParagraphRoom room;

    // Wraps the text to the room and picks its size now; false while no rasterizer is installed
    // (the next draw tries again). Text still too tall at the smallest size is scaled down.
    bool fit();
    bool isFitted() const { return m_fitted; }

    void visit(engine::Renderer& renderer, const engine::Affine& parentToWorld, uint8_t parentOpacity,
               engine::Color3B parentColor) override;
    const char* typeName() const override { return "Label"; }

private:
    bool m_fitted = false;
};

// Adds the paragraph in `font` and `colour` to `image` (one z above its other children), centred
// in the room, and returns it.
PlateParagraph* addImageParagraph(engine::Node* image, const std::string& text, const ParagraphRoom& room,
                                  const std::string& font, engine::Color4B colour);

#pragma once
// A layer filled with one colour (its opacity is the colour's alpha).

#include "engine/nodes/Layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    // A layer of the colour covering the visible area, or of the given size.
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);
    bool initWithColor(Color4B color);
    bool initWithColor(Color4B color, float width, float height);

    void draw(Renderer& renderer, const Affine& toWorld, Color4B color) override;
    const char* typeName() const override { return "ColorLayer"; }
};

}  // namespace engine

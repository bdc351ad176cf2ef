/*
 * Fills a rectangle with one colour. Initialisation splits the colour into the node's tint and
 * opacity; the draw walk later combines these with what the ancestors cascade and hands the result
 * to draw, which emits one quad.
 */
#include "engine/nodes/ColorLayer.h"

#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"

namespace engine {

ColorLayer* ColorLayer::create(Color4B color) {
    const Size s = SceneManager::instance().visibleSize();
    return create(color, s.width, s.height);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    auto* layer = new (std::nothrow) ColorLayer();
    if (!layer) return nullptr;
    if (!layer->initWithColor(color, width, height)) {
        // Drops the reference that came with `new`; a layer that failed to initialise is never
        // autoreleased.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ColorLayer::initWithColor(Color4B color) {
    const Size s = SceneManager::instance().visibleSize();
    return initWithColor(color, s.width, s.height);
}

bool ColorLayer::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // A colour layer is a backdrop: its alpha should not fade what is drawn on it.
    setCascadeOpacityEnabled(false);
    // Must follow Layer::init, which sets the size to the visible area.
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Affine& toWorld, Color4B color) {
    if (color.a == 0) return;
    const Size s = contentSize();
    // Counter-clockwise from the local origin. Each corner is transformed by itself, so a rotated
    // layer is filled as a rotated rectangle, not as its bounding box.
    const Vec2 corners[4] = {toWorld.apply({0, 0}), toWorld.apply({s.width, 0}), toWorld.apply({s.width, s.height}),
                             toWorld.apply({0, s.height})};
    renderer.drawQuad(nullptr, corners, Rect(), color);
}

}  // namespace engine

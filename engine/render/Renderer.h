#pragma once
// The drawing interface the node tree paints through. Coordinates are design points (origin
// bottom-left, y up); the backend maps them to its surface. Textured triangles are modulated by
// the vertex colour (tint and opacity).

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/Image.h"

#include <cstdint>

namespace engine {

class Texture;

struct Vertex {
    Vec2 pos;       // design points
    Color4B color;  // multiplies the texel (tint in rgb, opacity in a)
    float u = 0, v = 0;  // texture coordinates 0..1, v = 0 at the top row of the image
};

enum class BlendMode { Normal, Additive };

class Renderer {
public:
    virtual ~Renderer() = default;
    // Starts a frame cleared to the colour.
    virtual void beginFrame(Color4B clear) = 0;
    // Draws indexed triangles; a null texture fills with the vertex colours.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend) = 0;
    // Restricts drawing to a rectangle in design points (scroll views); a zero size clears it.
    virtual void setClip(const Rect& rect) = 0;
    // Shows the frame (a window swaps, the headless surface keeps it).
    virtual void endFrame() = 0;
    // The last drawn frame at design resolution, RGBA8888; empty when not supported.
    virtual Image readPixels() = 0;
    // Draw calls issued since beginFrame (for tests and benchmarks).
    virtual int drawCallCount() const = 0;

    // Helper: one textured quad. corners: bottom-left, bottom-right, top-right, top-left.
    // uv: the texture sub-rectangle in pixels, y down from the top of the image.
    void drawQuad(const Texture* texture, const Vec2 corners[4], const Rect& uvPixels, Color4B color,
                  BlendMode blend = BlendMode::Normal);
};

}  // namespace engine

/*
 * Turns a quad into four vertices and two triangles for the backend's drawTriangles, converting
 * its pixel sub-rectangle to 0..1 texture coordinates.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Texture.h"

namespace engine {

void Renderer::drawQuad(const Texture* texture, const Vec2 corners[4], const Rect& uv, Color4B color, BlendMode blend) {
    // A texture still awaiting its pixels is drawn as nothing.
    if (texture && !texture->hasPixels()) return;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture && texture->pixelsWide() > 0 && texture->pixelsHigh() > 0) {
        const float w = static_cast<float>(texture->pixelsWide());
        const float h = static_cast<float>(texture->pixelsHigh());
        // In a texture 200 pixels wide, a sub-rectangle from x 50 to 100 gives u 0.25 to 0.5.
        u0 = uv.minX() / w;
        u1 = uv.maxX() / w;
        v0 = uv.minY() / h;  // top of the sub-rectangle
        v1 = uv.maxY() / h;  // bottom
    }
    const Vertex verts[4] = {
        {corners[0], color, u0, v1},
        {corners[1], color, u1, v1},
        {corners[2], color, u1, v0},
        {corners[3], color, u0, v0},
    };
    // SoftwareRenderer looks for this (a, b, c) (a, c, d) order to draw an upright quad whole;
    // another order would go triangle by triangle.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, verts, 4, indices, 6, blend);
}

}  // namespace engine

#pragma once
// The node tree's renderer on an SDL_Renderer: a window's (accelerated when available), or SDL's
// software renderer drawing into a 720x1280 surface, which the headless engine's own renderer is
// compared with. Design points map to the target with y flipped and, for a window, stretched to
// its size (exact fit).

#include "engine/render/Renderer.h"

#include <SDL.h>

#include <vector>

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Draws through an existing SDL renderer (not owned) whose output is `design` points large.
    SdlRenderer(SDL_Renderer* renderer, Size design);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Color4B clear) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void setClip(const Rect& rect) override;
    void endFrame() override;
    Image readPixels() override;
    int drawCallCount() const override { return m_drawCalls; }

    // The output size in pixels changed (a resized window); the design area is stretched to it.
    void setOutputSize(int width, int height);
    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    // Whether endFrame presents (windows) or only keeps the frame (headless surfaces).
    void setPresents(bool presents) { m_presents = presents; }

private:
    SDL_Texture* textureFor(const Texture* texture);
    // Draws an axis-aligned, evenly coloured quad as a rectangle copy or fill; false when the
    // triangles are anything else.
    bool drawAxisAlignedQuad(SDL_Texture* sdl, const Texture* texture, const Vertex* v, int vertexCount,
                             const int* indices, int indexCount, BlendMode blend);

    SDL_Renderer* m_renderer;
    Size m_design;
    float m_scaleX = 1, m_scaleY = 1;
    int m_drawCalls = 0;
    bool m_presents = false;
    std::vector<SDL_Vertex> m_scratch;
};

}  // namespace engine

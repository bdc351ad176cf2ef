#pragma once
// A renderer that passes every call to the real one and, just before a frame is shown, lets an
// overlay draw on top of the finished scene. The runner puts it between the scene manager and
// the window or headless surface, so the desktop host's advertisements and toasts appear in the
// window and in screenshots without being part of the game's scene.

#include "engine/render/Renderer.h"

#include <functional>

namespace desktop {

class OverlayRenderer : public engine::Renderer {
public:
    explicit OverlayRenderer(engine::Renderer& target) : m_target(target) {}

    // Draws over each frame after the scene; empty for none.
    void setOverlay(std::function<void(engine::Renderer&)> draw) { m_overlay = std::move(draw); }

    void beginFrame(engine::Color4B clear) override { m_target.beginFrame(clear); }
    void drawTriangles(const engine::Texture* texture, const engine::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, engine::BlendMode blend) override {
        m_target.drawTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
    }
    void setClip(const engine::Rect& rect) override { m_target.setClip(rect); }
    void endFrame() override;
    engine::Image readPixels() override { return m_target.readPixels(); }
    int drawCallCount() const override { return m_target.drawCallCount(); }

private:
    engine::Renderer& m_target;
    std::function<void(engine::Renderer&)> m_overlay;
};

}  // namespace desktop

#pragma once
// Draws through a software renderer without repainting what did not change: the draw calls of
// each frame are kept, and the frame as it stood after the longest run of leading calls that the
// frame before made too (the backgrounds, bars and guide under a moving tray) is kept as a copy.
// A frame whose calls start the same way gets that copy back instead of drawing them again; the
// pixels are the same as drawing every call, since each call's result depends only on the clear
// colour, the calls before it and its own inputs (a texture is named by its id and revision).

#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class FrameReuseRenderer : public Renderer {
public:
    // Draws into `target`, which must outlive this renderer.
    explicit FrameReuseRenderer(SoftwareRenderer& target);

    void beginFrame(Color4B clear) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void setClip(const Rect& rect) override;
    void endFrame() override;
    Image readPixels() override;
    int drawCallCount() const override { return m_drawCalls; }
    // Leading calls the kept copy of the frame stands for (0 when none is kept).
    size_t reusedCalls() const { return m_keptCalls; }

private:
    struct Call {
        bool clip = false;
        Rect rect;
        const Texture* texture = nullptr;
        uint64_t textureId = 0;
        uint32_t revision = 0;
        BlendMode blend = BlendMode::Normal;
        size_t vertexFirst = 0, vertexCount = 0, indexFirst = 0, indexCount = 0;
    };
    struct Frame {
        Color4B clear;
        std::vector<Call> calls;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        void reset(Color4B c) {
            clear = c;
            calls.clear();
            vertices.clear();
            indices.clear();
        }
    };

    void record(const Call& call, const Vertex* vertices, const int* indices);
    static bool sameCall(const Frame& a, size_t i, const Frame& b, size_t j);
    void execute(size_t i);
    // Clears the target and draws the current frame's calls before `end`.
    void replay(size_t end);
    // Draws what the frame still owes when it is read or shown.
    void materialise();
    void keepCopy(size_t calls);
    void onCall();

    SoftwareRenderer& m_target;
    Frame m_current, m_previous;
    size_t m_keptCalls = 0;  // leading calls the target's kept copy of the frame stands for
    Color4B m_keptClear;
    bool m_deferring = false;  // calls so far are the kept copy's and are not drawn yet
    bool m_comparing = false;  // every call so far equals the previous frame's
    bool m_inFrame = false;
    int m_drawCalls = 0;
};

}  // namespace engine

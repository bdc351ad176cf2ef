#pragma once
// Clean engine singletons around each widget test, and a renderer that records what is drawn as
// quads (every six indices of a draw call), so tests can read positions and texture rectangles.

#include "EngineFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

struct DrawnQuad {
    engine::Rect pos;  // bounds in world points, y up
    engine::Rect uv;   // bounds in texture coordinates 0..1, v down
    const engine::Texture* texture = nullptr;
    engine::Color4B color;
    // The two triangles cover the bounds exactly, and the picture is upright: the bottom-left
    // corner shows (u min, v max) and the top-right (u max, v min).
    bool filledUpright = false;
};

class RecordingRenderer : public engine::Renderer {
public:
    void beginFrame(engine::Color4B) override {
        quads.clear();
        calls = 0;
    }
    void drawTriangles(const engine::Texture* texture, const engine::Vertex* v, int, const int* idx, int count,
                       engine::BlendMode) override {
        ++calls;
        for (int k = 0; k + 6 <= count; k += 6) quads.push_back(quadOf(texture, v, idx + k));
    }
    void setClip(const engine::Rect&) override {}
    void endFrame() override {}
    engine::Image readPixels() override { return {}; }
    int drawCallCount() const override { return calls; }

    // Draws the node and its subtree with the node at the world's root.
    void draw(engine::Node* node) {
        beginFrame({});
        node->visit(*this, engine::Affine::identity(), 255, engine::Color3B::white());
    }

    std::vector<DrawnQuad> quads;
    int calls = 0;

private:
    static DrawnQuad quadOf(const engine::Texture* texture, const engine::Vertex* v, const int* idx) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
        for (int i = 0; i < 6; ++i) {
            const engine::Vertex& p = v[idx[i]];
            x0 = std::min(x0, p.pos.x);
            x1 = std::max(x1, p.pos.x);
            y0 = std::min(y0, p.pos.y);
            y1 = std::max(y1, p.pos.y);
            u0 = std::min(u0, p.u);
            u1 = std::max(u1, p.u);
            v0 = std::min(v0, p.v);
            v1 = std::max(v1, p.v);
        }
        auto area = [&](int a, int b, int c) {
            const engine::Vec2 p = v[idx[a]].pos, q = v[idx[b]].pos, r = v[idx[c]].pos;
            return std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
        };
        const float box = (x1 - x0) * (y1 - y0);
        const bool filled = std::fabs(area(0, 1, 2) + area(3, 4, 5) - box) <= 1e-3f * std::max(box, 1.0f) &&
                            area(0, 1, 2) > 0 && area(3, 4, 5) > 0;
        bool upright = true;
        for (int i = 0; i < 6; ++i) {
            const engine::Vertex& p = v[idx[i]];
            const float wantU = p.pos.x == x0 ? u0 : u1;
            const float wantV = p.pos.y == y0 ? v1 : v0;
            upright = upright && std::fabs(p.u - wantU) < 1e-5f && std::fabs(p.v - wantV) < 1e-5f;
        }
        DrawnQuad q;
        q.pos = engine::Rect(x0, y0, x1 - x0, y1 - y0);
        q.uv = engine::Rect(u0, v0, u1 - u0, v1 - v0);
        q.texture = texture;
        q.color = v[idx[0]].color;
        q.filledUpright = filled && upright;
        return q;
    }
};

// Every UI test starts and ends with the engine's singletons reset (see EngineFixture.h).
class UiTest : public EngineTest {};

// A texture of the size filled with opaque white (autoreleased).
inline engine::Texture* whiteTexture(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    return engine::Texture::createFromRgba(rgba.data(), width, height);
}

// Rectangles equal to within a small tolerance (quads are computed in float).
inline ::testing::AssertionResult rectNear(const engine::Rect& got, const engine::Rect& want, float tol = 1e-3f) {
    const bool ok = std::fabs(got.minX() - want.minX()) <= tol && std::fabs(got.minY() - want.minY()) <= tol &&
                    std::fabs(got.size.width - want.size.width) <= tol &&
                    std::fabs(got.size.height - want.size.height) <= tol;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.minX() << ", " << got.minY() << ", " << got.size.width
                                         << ", " << got.size.height << "), want (" << want.minX() << ", "
                                         << want.minY() << ", " << want.size.width << ", " << want.size.height << ")";
}

// Frames drawn through the frame-reusing renderer are the frames the software renderer draws
// from the same calls, pixel for pixel, while leading calls that did not change are not drawn
// again.

#include "EngineFixture.h"

#include "engine/render/FrameReuseRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {

constexpr int kW = 64, kH = 64;

Texture* makeTexture(int w, int h, uint8_t alpha, uint8_t seed) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<uint8_t>(seed + 13 * x), p[1] = static_cast<uint8_t>(seed + 29 * y),
            p[2] = static_cast<uint8_t>(seed * x + y), p[3] = alpha;
        }
    return Texture::create(std::move(img));
}

// One call of a frame: a quad of a texture at (x, y), or a clip rectangle when texture is -1.
struct Op {
    int texture;
    float x, y, w, h;
};

using FrameReuseRendererTest = EngineTest;

TEST_F(FrameReuseRendererTest, FramesMatchDrawingEveryCallWhileUnchangedLeadingCallsAreReused) {
    RefPtr<Texture> textures[3] = {makeTexture(kW, kH, 255, 3), makeTexture(8, 8, 160, 71),
                                   makeTexture(12, 6, 90, 150)};
    const Color4B grey{40, 40, 40, 255}, blue{0, 0, 90, 255};
    const Op bg{0, 0, 0, kW, kH}, a{1, 10, 10, 8, 8}, b{2, 30, 30, 12, 6};
    struct Frame {
        const char* what;
        Color4B clear;
        std::vector<Op> ops;
        std::function<void()> before;  // changes between frames
        size_t reusedAfter;            // leading calls the kept copy stands for after the frame
    };
    const Frame frames[] = {
        {"first frame", grey, {bg, a, b}, {}, 0},
        {"the same again", grey, {bg, a, b}, {}, 3},
        {"the top sprite moved", grey, {bg, a, {2, 33, 30, 12, 6}}, {}, 2},
        {"a lower sprite moved", grey, {bg, {1, 12, 10, 8, 8}, {2, 33, 30, 12, 6}}, {}, 1},
        {"the same again", grey, {bg, {1, 12, 10, 8, 8}, {2, 33, 30, 12, 6}}, {}, 3},
        {"a clip before the sprites", grey, {bg, {-1, 0, 0, 32, 64}, a, b}, {}, 1},
        {"the same with the clip", grey, {bg, {-1, 0, 0, 32, 64}, a, b}, {}, 4},
        {"new pixels in a reused texture",
         grey,
         {bg, {-1, 0, 0, 32, 64}, a, b},
         [&] { textures[1]->setImage(makeTexture(8, 8, 255, 200)->image()); },
         2},
        {"fewer calls than kept", grey, {bg}, {}, 1},
        {"another clear colour", blue, {bg, a}, {}, 0},
        {"no calls", blue, {}, {}, 0},
        {"back to the start", grey, {bg, a, b}, {}, 0},
    };

    SoftwareRenderer plain({kW, kH}), target({kW, kH});
    FrameReuseRenderer reusing(target);
    auto draw = [&](Renderer& r, const Op& op) {
        if (op.texture < 0) {
            r.setClip(Rect(op.x, op.y, op.w, op.h));
            return;
        }
        const Vec2 corners[4] = {{op.x, op.y}, {op.x + op.w, op.y}, {op.x + op.w, op.y + op.h}, {op.x, op.y + op.h}};
        const Texture* t = textures[op.texture].get();
        r.drawQuad(t, corners, Rect(0, 0, static_cast<float>(t->pixelsWide()), static_cast<float>(t->pixelsHigh())),
                   {255, 255, 255, 255});
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        if (f.before) f.before();
        for (Renderer* r : {static_cast<Renderer*>(&plain), static_cast<Renderer*>(&reusing)}) {
            r->beginFrame(f.clear);
            for (const Op& op : f.ops) draw(*r, op);
            r->endFrame();
        }
        const Image want = plain.readPixels(), got = reusing.readPixels();
        EXPECT_TRUE(want.rgba == got.rgba);
        EXPECT_EQ(reusing.reusedCalls(), f.reusedAfter);
        EXPECT_EQ(reusing.drawCallCount(), plain.drawCallCount());
    }

    // A frame read before it ends shows what was drawn so far.
    for (Renderer* r : {static_cast<Renderer*>(&plain), static_cast<Renderer*>(&reusing)}) {
        r->beginFrame(grey);
        draw(*r, bg);
        draw(*r, a);
    }
    EXPECT_TRUE(plain.readPixels().rgba == reusing.readPixels().rgba);
}

}  // namespace

// Clipping of layouts: nested clip rectangles intersect, are restored on the way out, and a
// layout wholly outside the visible area draws nothing.

#include "engine/nodes/ColorLayer.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/Layout.h"
#include "tests/engine_widgets/WidgetSceneTest.h"

#include <vector>

using engine::Rect;

namespace {

// Records the clip rectangle in force at every draw call, and every clip change.
class RecordingRenderer : public engine::Renderer {
public:
    // Starts the record afresh, with an empty Rect standing for no clipping. The nested test draws
    // one frame per scale with the same renderer and expects two draws in each, so records must
    // not carry over.
    void beginFrame(engine::Color4B) override {
        clip = Rect();
        draws.clear();
        clipCalls.clear();
    }
    void drawTriangles(const engine::Texture*, const engine::Vertex* v, int, const int*, int,
                       engine::BlendMode) override {
        // The first vertex's colour serves as the tag of the draw, so there must be at least one
        // vertex. The clip is stored by value because later setClip calls overwrite the member.
        draws.push_back({v[0].color, clip});
    }
    void setClip(const Rect& r) override {
        clip = r;
        clipCalls.push_back(r);
    }
    void endFrame() override {}
    engine::Image readPixels() override { return {}; }
    int drawCallCount() const override { return static_cast<int>(draws.size()); }

    struct Draw {
        engine::Color4B color;
        Rect clip;
    };
    Rect clip;
    std::vector<Draw> draws;
    std::vector<Rect> clipCalls;
};

engine::Layout* clippingLayout(engine::Node* parent, float x, float y, float w, float h, int z = 0) {
    engine::Layout* l = engine::Layout::create();
    l->setPosition(x, y);
    l->setContentSize({w, h});
    l->setClippingEnabled(true);
    parent->addChild(l, z);
    return l;
}

// The red value tells the draws apart. At 1000 x 1000 the layer is larger than the clipping
// layouts here, so the clip alone decides what would show.
void fill(engine::Node* parent, uint8_t red, int z = 0) {
    parent->addChild(engine::ColorLayer::create({red, 0, 0, 255}, 1000, 1000), z);
}

}  // namespace

class LayoutTest : public WidgetSceneTest {
protected:
    // The renderer is a member of the fixture, so the scene manager must let go of it before the
    // fixture is destroyed.
    void TearDown() override {
        engine::SceneManager::instance().setRenderer(nullptr);
        WidgetSceneTest::TearDown();
    }
    RecordingRenderer renderer;
};

TEST_F(LayoutTest, NestedClipsIntersectAndAreRestored) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        scene->removeAllChildren();
        engine::Node* root = engine::Node::create();
        root->setScale(scale);
        scene->addChild(root);
        engine::Layout* outer = clippingLayout(root, 100, 100, 200, 200);
        // In root coordinates outer spans 100..300 and inner 100 + 150 = 250 to 350 on both axes.
        // What they share is 250..300, hence the 50 x 50 clip at (250, 250).
        engine::Layout* inner = clippingLayout(outer, 150, 150, 100, 100);  // pokes out at the top right
        fill(inner, 1);
        fill(outer, 2, 1);  // drawn after the inner layout
        // Starts at x 100 + 300 = 400, past outer's right edge at 300, so the intersection is
        // empty and its fill must not reach the renderer.
        engine::Layout* away = clippingLayout(outer, 300, 0, 50, 50);  // wholly right of the outer one
        fill(away, 3);

        engine::SceneManager::instance().setRenderer(&renderer);
        engine::SceneManager::instance().drawScene();

        // Clips are expected in scene coordinates: at scale 0.5 the inner one becomes (125, 125)
        // with size 25 x 25.
        const auto scaled = [scale](Rect r) {
            return Rect(r.minX() * scale, r.minY() * scale, r.size.width * scale, r.size.height * scale);
        };
        ASSERT_EQ(renderer.draws.size(), 2u);
        EXPECT_EQ(renderer.draws[0].color.r, 1);
        EXPECT_EQ(renderer.draws[0].clip, scaled({250, 250, 50, 50}));
        EXPECT_EQ(renderer.draws[1].color.r, 2);
        EXPECT_EQ(renderer.draws[1].clip, scaled({100, 100, 200, 200}));
        ASSERT_FALSE(renderer.clipCalls.empty());
        EXPECT_EQ(renderer.clipCalls.back(), Rect()) << "clipping is off again after the outer layout";
    }
}

TEST_F(LayoutTest, ANonClippingLayoutLeavesTheClipAlone) {
    engine::Layout* plain = engine::Layout::create();
    plain->setContentSize({10, 10});
    scene->addChild(plain);
    fill(plain, 4);
    engine::SceneManager::instance().setRenderer(&renderer);
    engine::SceneManager::instance().drawScene();
    ASSERT_EQ(renderer.draws.size(), 1u);
    // Checks the calls and not just the clip in force, so even setting an empty clip would fail
    // here.
    EXPECT_TRUE(renderer.clipCalls.empty());
}

// Clipping by the tree: a clip node cuts its children to its rectangle, a node with a draw clip is
// cut where it stands, nested clips intersect and are lifted again on the way out, on the
// engine's own renderer and on SDL's; hit tests are not clipped.

#include "EngineFixture.h"

#include "engine/nodes/ClipNode.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/render/DrawClip.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
const Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

// A layer of one colour, 1000 points square, with its bottom-left corner at `at` of the parent.
ColorLayer* fill(Node* parent, Rgb c, Vec2 at = {-300, -300}, int z = 0) {
    ColorLayer* layer = ColorLayer::create(
        {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255}, 1000, 1000);
    layer->setPosition(at);
    parent->addChild(layer, z);
    return layer;
}

ClipNode* clipNode(Node* parent, Rect r, int z = 0) {
    ClipNode* clip = ClipNode::create(r.size);
    clip->setPosition(r.origin);
    parent->addChild(clip, z);
    return clip;
}

struct Probe {
    Vec2 at;  // a design point, at least two points from every edge
    Rgb want;
};

class ClipNodeTest : public EngineTest {};

}  // namespace

TEST_F(ClipNodeTest, DrawingIsCutToTheClipsAndTheClipsAreLiftedAfterwards) {
    struct Case {
        const char* name;
        std::function<void(Node* root)> build;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"clip node",
         [](Node* root) {
             fill(clipNode(root, {100, 100, 200, 100}), kRed);
         },
         {{{103, 103}, kRed},
          {{297, 197}, kRed},
          {{97, 150}, kBlack},
          {{303, 150}, kBlack},
          {{150, 97}, kBlack},
          {{150, 203}, kBlack}}},
        {"nested clip nodes intersect; a sibling drawn after the inner one has the outer clip back",
         [](Node* root) {
             ClipNode* outer = clipNode(root, {100, 100, 200, 100});
             fill(clipNode(outer, {150, 50, 100, 100}), kBlue);  // pokes out at the top right
             fill(outer, kRed, {155, -300}, 1);                  // after the inner one, over its right part
             fill(root, kGreen, {400, 0}, 1);                    // after both: not cut at all
         },
         {{{253, 153}, kBlue},
          {{253, 197}, kBlue},
          {{253, 147}, kBlack},
          {{253, 203}, kBlack},
          {{297, 153}, kRed},
          {{297, 103}, kRed},
          {{303, 150}, kBlack},
          {{297, 203}, kBlack},
          {{403, 500}, kGreen},
          {{700, 900}, kGreen}}},
        {"scaled and moved with its parent",
         [](Node* root) {
             root->setScale(0.5f);
             root->setPosition(40, 60);
             fill(clipNode(root, {100, 100, 200, 100}), kRed);
         },
         {{{93, 113}, kRed},
          {{187, 157}, kRed},
          {{87, 130}, kBlack},
          {{193, 130}, kBlack},
          {{130, 107}, kBlack},
          {{130, 163}, kBlack}}},
        {"turned a quarter: the box around it",
         [](Node* root) {
             ClipNode* c = clipNode(root, {200, 200, 200, 100});
             c->setRotation(90);  // about its bottom-left corner: now 100 wide, 200 high, below it
             fill(c, kRed);
         },
         {{{203, 197}, kRed}, {{297, 3}, kRed}, {{197, 100}, kBlack}, {{303, 100}, kBlack}, {{250, 203}, kBlack}}},
        {"a node cut where it stands, inside a clip node, its siblings uncut",
         [](Node* root) {
             ClipNode* outer = clipNode(root, {100, 100, 400, 400});
             ColorLayer* cut = fill(outer, kBlue, {-300, -300});
             cut->setDrawClip({50, -50, 100, 500});  // in the clip node's space; pokes out of it
             fill(root, kRed, {600, -300}, 1);
         },
         {{{153, 153}, kBlue},
          {{247, 497}, kBlue},
          {{253, 300}, kBlack},
          {{147, 300}, kBlack},
          {{200, 97}, kBlack},
          {{200, 503}, kBlack},
          {{603, 600}, kRed}}},
        {"a clip node wholly outside another draws nothing, nor does an empty one",
         [](Node* root) {
             ClipNode* outer = clipNode(root, {100, 100, 100, 100});
             fill(clipNode(outer, {300, 0, 50, 50}), kRed);
             fill(clipNode(root, {400, 400, 0, 100}), kBlue);
         },
         {{{150, 150}, kBlack}, {{420, 120}, kBlack}, {{420, 420}, kBlack}, {{410, 450}, kBlack}}},
        {"clipping switched off",
         [](Node* root) {
             ClipNode* c = clipNode(root, {100, 100, 10, 10});
             c->setClippingEnabled(false);
             fill(c, kRed);
         },
         {{{50, 50}, kRed}, {{500, 500}, kRed}}},
    };
    for (HeadlessBackend backend : {HeadlessBackend::Software, HeadlessBackend::Sdl}) {
        HeadlessSurface surface({720, 1280}, backend);
        ASSERT_TRUE(surface.ok());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (backend == HeadlessBackend::Sdl ? " (SDL)" : " (ours)"));
            Scene* scene = runScene();
            Node* root = Node::create();
            scene->addChild(root);
            c.build(root);
            SceneManager::instance().setRenderer(surface.renderer());
            SceneManager::instance().drawScene();
            SceneManager::instance().setRenderer(nullptr);
            EXPECT_TRUE(drawClipStack().empty());
            const Image img = surface.renderer()->readPixels();
            for (const Probe& p : c.probes) {
                const uint8_t* px = img.pixel(static_cast<int>(p.at.x), static_cast<int>(1280 - p.at.y));
                EXPECT_EQ((Rgb{px[0], px[1], px[2]}), p.want) << "at " << p.at.x << "," << p.at.y;
            }
            // The next frame starts unclipped: a fill over everything covers the far corner.
            scene->removeAllChildren();
            fill(scene, kGreen, {-10, -10})->setContentSize({800, 1400});
            SceneManager::instance().setRenderer(surface.renderer());
            SceneManager::instance().drawScene();
            SceneManager::instance().setRenderer(nullptr);
            const Image next = surface.renderer()->readPixels();
            const uint8_t* corner = next.pixel(715, 5);
            EXPECT_EQ((Rgb{corner[0], corner[1], corner[2]}), kGreen);
            resetEngine();
        }
    }
}

TEST_F(ClipNodeTest, HitTestsAreNotClipped) {
    Scene* scene = runScene();
    ClipNode* clip = clipNode(scene, {100, 100, 50, 50});
    ColorLayer* child = fill(clip, kRed, {0, 0});
    child->setContentSize({200, 200});
    ColorLayer* cut = fill(scene, kBlue, {0, 0});
    cut->setContentSize({200, 200});
    cut->setDrawClip({0, 0, 10, 10});
    // Drawn only inside (100..150), the child still answers for its whole rectangle.
    EXPECT_TRUE(child->hitTest({250, 250}));
    EXPECT_TRUE(cut->hitTest({150, 150}));
    EXPECT_TRUE(clip->containsWorldPoint({120, 140}));
    EXPECT_FALSE(clip->containsWorldPoint({250, 250}));
}

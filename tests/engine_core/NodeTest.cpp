/*
 * Checks how nodes place, order, own and fade their children, by asking the nodes directly instead
 * of drawing them. A local point passes through the node's anchor, scale, rotation and position
 * and then through its parent's, and the way back must undo each step. The child list is kept in
 * paint order, and a parent's reference is what keeps a child alive once the autorelease pool has
 * been drained.
 */
#include "EngineFixture.h"

#include "engine/input/Touch.h"
#include "engine/nodes/Node.h"

#include <cmath>

using namespace engine;

namespace {

// The returned node is held only by the autorelease pool, so a caller has to keep it with a RefPtr
// or add it to a parent.
Node* makeNode(Vec2 pos, Size size, Vec2 anchor, float scaleX, float scaleY, float rotation) {
    Node* n = Node::create();
    n->setPosition(pos);
    n->setContentSize(size);
    n->setAnchorPoint(anchor);
    n->setScale(scaleX, scaleY);
    n->setRotation(rotation);
    return n;
}

// Rotation goes through float sines and cosines, so results are compared within a thousandth
// instead of exactly.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

}  // namespace

using NodeTest = EngineTest;

TEST_F(NodeTest, LocalPointsMapToTheParentThroughAnchorScaleAndClockwiseRotation) {
    struct Case {
        Vec2 pos;
        Vec2 anchor;
        float sx, sy, rot;
        Vec2 local, expected;
    };
    // The content is 100x50 in each case. In the scaled one, local (100,50) lies (50,25) from the
    // centre anchor; scaled by 2 and 3 that is (100,75), and added to the position it gives
    // (200,275).
    const Case cases[] = {
        // Anchor centre: the content centre sits on the position.
        {{100, 200}, {0.5f, 0.5f}, 1, 1, 0, {50, 25}, {100, 200}},
        // Bottom-left anchor: local (0,0) is the position.
        {{100, 200}, {0, 0}, 1, 1, 0, {0, 0}, {100, 200}},
        // Scale grows around the anchor.
        {{100, 200}, {0.5f, 0.5f}, 2, 3, 0, {100, 50}, {200, 275}},
        // 90 degrees clockwise: local +x points down the screen.
        {{100, 200}, {0, 0}, 1, 1, 90, {10, 0}, {100, 190}},
        {{100, 200}, {0, 0}, 1, 1, -90, {10, 0}, {100, 210}},
        {{0, 0}, {0.5f, 0.5f}, 1, 1, 180, {100, 50}, {-50, -25}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> n(makeNode(c.pos, {100, 50}, c.anchor, c.sx, c.sy, c.rot));
        expectNear(n->convertToWorldSpace(c.local), c.expected);
        expectNear(n->convertToNodeSpace(c.expected), c.local);
    }
}

TEST_F(NodeTest, NestedTransformsComposeAndHitTestsFollowRotation) {
    RefPtr<Node> parent(makeNode({360, 640}, {200, 200}, {0.5f, 0.5f}, 2, 2, 0));
    Node* child = makeNode({100, 100}, {20, 10}, {0.5f, 0.5f}, 1, 1, 90);
    parent->addChild(child);
    // The child's centre: parent local (100,100) is the parent's centre.
    expectNear(child->convertToWorldSpace({10, 5}), {360, 640});
    // Turned 90 degrees and scaled 2: the 20x10 child covers 20 wide, 40 tall on the screen.
    EXPECT_TRUE(child->hitTest({360 + 9, 640 + 19}));
    // The child reaches 10 to each side and 20 up and down from (360,640), so 11 and 21 fall just
    // outside.
    EXPECT_FALSE(child->hitTest({360 + 11, 640}));
    EXPECT_FALSE(child->hitTest({360, 640 + 21}));
    // The box is in the parent's units: the child's quarter turn swaps 20x10 to 10x20, but the
    // parent's scale of 2 is not applied.
    const Rect box = child->boundingBox();
    EXPECT_NEAR(box.size.width, 10, 1e-3f);
    EXPECT_NEAR(box.size.height, 20, 1e-3f);
}

TEST_F(NodeTest, ChildrenPaintByZOrderWithTiesInInsertionOrder) {
    RefPtr<Node> root(Node::create());
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    // The arguments after the child are its z-order and its tag; the tag lets the resulting order
    // be read as numbers.
    root->addChild(a, 5, 1);
    root->addChild(b, 0, 2);
    root->addChild(c, 5, 3);
    root->addChild(d, -1, 4);
    std::vector<int> tags;
    for (Node* n : root->children()) tags.push_back(n->tag());
    EXPECT_EQ(tags, (std::vector<int>{4, 2, 1, 3}));
    // Reordering into an existing z puts the node after the others of that z.
    root->reorderChild(a, 5);
    tags.clear();
    for (Node* n : root->children()) tags.push_back(n->tag());
    EXPECT_EQ(tags, (std::vector<int>{4, 2, 3, 1}));
    EXPECT_EQ(root->getChildByTag(3), c);
    EXPECT_EQ(root->getChildByTag(99), nullptr);
}

TEST_F(NodeTest, ParentHoldsChildrenAndRemovalReleasesThem) {
    RefPtr<Node> root(Node::create());
    Node* child = Node::create();
    root->addChild(child);
    drainAutoreleasePool();
    EXPECT_EQ(child->referenceCount(), 1);  // only the parent holds it
    // This second reference keeps the child alive through its removal, so that its parent and
    // count can still be read.
    RefPtr<Node> kept(child);
    root->removeChild(child);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->referenceCount(), 1);
    EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(NodeTest, OpacityCascadesAndVisibilityIsInherited) {
    RefPtr<Node> root(Node::create());
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    leaf->setOpacity(128);
    // Opacities multiply as shares of 255: 128 * 128 / 255 is 64 after rounding.
    EXPECT_EQ(leaf->displayedOpacity(), 64);
    // With the cascade off at mid, the root's 128 no longer reaches the leaf and only the leaf's
    // own value counts.
    mid->setCascadeOpacityEnabled(false);
    EXPECT_EQ(leaf->displayedOpacity(), 128);
    mid->setVisible(false);
    // The leaf's own flag is untouched by hiding mid; isShown() is the one that takes the
    // ancestors into account.
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_FALSE(leaf->isShown());
}

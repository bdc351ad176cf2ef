// Call-backs that stop their own node's actions or take the node out of the tree, from inside
// sequences, spawns and repeats: nothing after them runs, the node is not touched again and
// nothing crashes or leaks (the address-sanitizer build shows the last two).

#include "ActionTest.h"

#include "engine/actions/IntervalActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

#include <functional>

using namespace engine;

namespace {

// A node that reports its destruction, to show the removed node is freed once the frame is over.
class ProbeNode : public Node {
public:
    bool* destroyed = nullptr;
    ~ProbeNode() override {
        if (destroyed) *destroyed = true;
    }
};

}  // namespace

using CallbackSafetyTest = ActionTest;

TEST_F(CallbackSafetyTest, CallbackThatStopsOrRemovesItsNodeEndsTheActionCleanly) {
    struct Disruption {
        const char* name;
        std::function<void(Node*, Action*)> apply;
        bool nodeRemoved;
    };
    const Disruption disruptions[] = {
        {"stops all actions of its node", [](Node* n, Action*) { n->stopAllActions(); }, false},
        {"stops the action it runs in", [](Node* n, Action* a) { n->stopAction(a); }, false},
        {"removes its node from the parent", [](Node* n, Action*) { n->removeFromParent(); }, true},
        {"stops all and then removes its node",
         [](Node* n, Action*) {
             n->stopAllActions();
             n->removeFromParent();
         },
         true},
    };
    for (const Disruption& disruption : disruptions) {
        Action* running = nullptr;
        Vec2 positionAtCall;
        auto disrupt = [&] {
            return CallFuncN::create([&](Node* n) {
                m_calls.emplace_back("disrupt", m_frame);
                positionAtCall = n->position();
                disruption.apply(n, running);
            });
        };
        auto moveBy = [](float d) { return MoveBy::create(d, {5, 0}); };
        const RefPtr<Action> shapes[] = {
            Sequence::create({disrupt(), mark("after"), moveBy(0.1f)}),
            Sequence::create({moveBy(0.05f), Sequence::create({disrupt(), mark("after")}), mark("after")}),
            Spawn::create({Sequence::create({DelayTime::create(0.05f), disrupt()}),
                           Sequence::create({DelayTime::create(0.05f), mark("after")}), moveBy(0.2f)}),
            Repeat::create(Sequence::create({disrupt(), moveBy(0.05f), mark("after")}), 3),
            RepeatForever::create(Sequence::create({moveBy(0.05f), disrupt(), mark("after")})),
            Sequence::create(
                {Repeat::create(Sequence::create({DelayTime::create(0.05f), disrupt()}), 2), mark("after")}),
        };
        for (size_t i = 0; i < std::size(shapes); ++i) {
            SCOPED_TRACE(std::string(disruption.name) + ", shape " + std::to_string(i));
            fresh();
            // Only the parent holds the node, so removing it drops the last reference mid-step.
            RefPtr<Node> parent(Node::create());
            bool destroyed = false;
            auto* node = createObject<ProbeNode>();
            node->destroyed = &destroyed;
            applyStart(*node);
            parent->addChild(node);
            parent->onEnter();

            running = node->runAction(shapes[i].get());
            frames(20);

            // The disrupting call-back ran once and nothing after it did.
            ASSERT_EQ(1u, m_calls.size());
            EXPECT_EQ("disrupt", m_calls[0].first);
            EXPECT_EQ(disruption.nodeRemoved, destroyed);
            if (!destroyed) {
                EXPECT_EQ(0, node->numberOfRunningActions());
                EXPECT_EQ(positionAtCall, node->position());
            }
            parent = nullptr;
            EXPECT_TRUE(destroyed);
        }
    }
}

TEST_F(CallbackSafetyTest, CallbackMayStartNewActionsOnItsNode) {
    // The follow-up starts on the next frame and runs in full; the finished sequence is gone.
    auto chain = CallFuncN::create([&](Node* n) {
        m_calls.emplace_back("chain", m_frame);
        n->runAction(Sequence::create({MoveBy::create(0.05f, {10, 0}), mark("next")}));
    });
    m_node->runAction(Sequence::create({DelayTime::create(0.05f), chain}));
    frames(10);
    EXPECT_EQ((Calls{{"chain", 3}, {"next", 6}}), m_calls);
    EXPECT_EQ(Vec2(20, 20), m_node->position());
    EXPECT_EQ(0, m_node->numberOfRunningActions());
}

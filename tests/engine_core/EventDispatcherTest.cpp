/*
 * Checks who hears a touch or key, and in what order, by comparing a log with the expected calls.
 * Listeners made by listen() append their name and phase to the fixture's log, and touch() sends
 * one complete touch through the dispatcher. Each listener is tied to a node, so drawing order,
 * pausing and removal of that node decide whether and when it is called.
 */
#include "EngineFixture.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Node.h"

#include <string>

using namespace engine;

namespace {

class DispatcherTest : public EngineTest {
protected:
    // A listener on a new child of the scene that records "<name>:<phase>" and claims when asked.
    TouchListener* listen(Scene* scene, const std::string& name, int z, bool claims, bool swallows) {
        Node* node = Node::create();
        scene->addChild(node, z);
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallows);
        // Name and claims are copied because the listener outlives this call. The return value is
        // the claim: without it the listener gets no moved or ended call for that touch.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        EventDispatcher::instance().addListenerWithSceneGraphPriority(l, node);
        return l;
    }

    void touch(Vec2 p = {10, 10}) {
        // The RefPtr keeps the one Touch alive through all three phases; claims belong to that
        // touch, so the phases must share it.
        RefPtr<Touch> t(Touch::create(0, p));
        auto& d = EventDispatcher::instance();
        d.dispatchTouch(TouchPhase::Began, t.get());
        t->moveTo(p + Vec2(5, 0));
        d.dispatchTouch(TouchPhase::Moved, t.get());
        d.dispatchTouch(TouchPhase::Ended, t.get());
    }

    std::vector<std::string> log;
};

}  // namespace

TEST_F(DispatcherTest, FrontMostHearsFirstAndOnlyClaimersHearTheRest) {
    Scene* scene = runScene();
    listen(scene, "back", 1, true, false);
    listen(scene, "front", 2, false, false);
    listen(scene, "middle", 1, true, false);  // same z as back but added later: drawn above it
    touch();
    // Nobody swallows, so all three hear the start, front to back. The front one declined and
    // drops out; the two claimers hear the rest in the same order.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "middle:began", "back:began", "middle:moved",
                                             "back:moved", "middle:ended", "back:ended"}));
}

TEST_F(DispatcherTest, SwallowingClaimStopsListenersBehind) {
    Scene* scene = runScene();
    listen(scene, "back", 1, true, false);
    listen(scene, "front", 2, true, true);
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:moved", "front:ended"}));
    // A swallowing listener that declines lets the touch through.
    log.clear();
    // Removes the first pair of listeners, which would otherwise also write to the log. The old
    // scene pointer must not be used after this, hence the new scene.
    resetEngine();
    scene = runScene();
    listen(scene, "back", 1, true, false);
    listen(scene, "front", 2, false, true);
    touch();
    EXPECT_EQ(log.front(), "front:began");
    EXPECT_EQ(log[1], "back:began");
}

TEST_F(DispatcherTest, DisabledAndPausedListenersHearNothing) {
    Scene* scene = runScene();
    TouchListener* l = listen(scene, "a", 1, true, true);
    l->setEnabled(false);
    touch();
    EXPECT_TRUE(log.empty());
    l->setEnabled(true);
    // Enabling the listener and running its node are separate switches: here the listener is on
    // again, but the paused node alone keeps it silent.
    l->node()->pause();
    touch();
    EXPECT_TRUE(log.empty());
    l->node()->resume();
    touch();
    // Began, moved and ended, all from the last touch; the two before it added nothing.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(DispatcherTest, ListenerOffMidTouchMissesTheRestAndItsNextTouchIsFresh) {
    Scene* scene = runScene();
    TouchListener* l = listen(scene, "a", 1, true, true);
    // Built by hand because touch() sends all phases in one go, leaving no place to disable the
    // listener in between.
    RefPtr<Touch> t(Touch::create(0, {1, 1}));
    auto& d = EventDispatcher::instance();
    d.dispatchTouch(TouchPhase::Began, t.get());
    l->setEnabled(false);
    d.dispatchTouch(TouchPhase::Moved, t.get());
    d.dispatchTouch(TouchPhase::Ended, t.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));
    // The claim must be gone although the listener never heard the end; a leftover one would tie
    // it to a touch that is over.
    EXPECT_FALSE(l->hasClaimed(t.get()));
}

TEST_F(DispatcherTest, HandlerRemovingNodesAndListenersDuringDispatchIsSafe) {
    Scene* scene = runScene();
    TouchListener* back = listen(scene, "back", 1, true, false);
    Node* frontNode = Node::create();
    scene->addChild(frontNode, 2);
    TouchListener* front = TouchListener::create();
    // Captures locals of the test by reference, so it may only be called while the test body runs.
    front->onTouchBegan = [&, scene](Touch*, Event*) {
        log.push_back("front:began");
        // Tear down both listeners' nodes while the dispatcher walks its list.
        scene->removeAllChildren();
        return true;
    };
    EventDispatcher::instance().addListenerWithSceneGraphPriority(front, frontNode);
    // Keeps the back listener alive on its own, whatever happens to its node.
    RefPtr<TouchListener> keepBack(back);
    touch();
    // The front listener claimed the touch, yet gets neither moved nor ended, since its node left
    // the scene during the first call.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began"}));
    // Once the removed nodes die, their listeners go with them.
    drainAutoreleasePool();
    // Zero even though keepBack still holds a listener: registration ends with the node, not with
    // the last reference to the listener.
    EXPECT_EQ(EventDispatcher::instance().listenerCount(), 0u);
}

TEST_F(DispatcherTest, KeysReachEnabledListenersOfTheRunningScene) {
    Scene* scene = runScene();
    std::vector<KeyCode> released;
    KeyListener* k = KeyListener::create();
    k->onKeyReleased = [&](KeyCode key, Event*) { released.push_back(key); };
    EventDispatcher::instance().addListenerWithSceneGraphPriority(k, scene);
    // No handler is set for a press, so this one has to pass without effect.
    EventDispatcher::instance().dispatchKey(KeyCode::Back, true);
    EventDispatcher::instance().dispatchKey(KeyCode::Back, false);
    k->setEnabled(false);
    EventDispatcher::instance().dispatchKey(KeyCode::Back, false);
    // One entry for three dispatches: only the release sent while the listener was enabled counts.
    EXPECT_EQ(released, (std::vector<KeyCode>{KeyCode::Back}));
}

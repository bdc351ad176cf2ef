#pragma once
// Scene tests of the scroll widgets: a clean engine around each test, a virtual clock that moves
// with the frames (the release speed of a drag is measured with it) and one finger.

#include "engine/core/Clock.h"
#include "engine/input/Touch.h"
#include "tests/engine_core/EngineFixture.h"

class WidgetSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Clock::instance().setVirtual(true);
        scene = runScene();
    }
    void TearDown() override {
        finger.reset();
        EngineTest::TearDown();
        engine::Clock::instance().reset();
    }

    // Steps n frames of 1/60 s with the clock moving along.
    static void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine::Clock::instance().advance(1.0 / 60.0);
            engine::SceneManager::instance().stepFrame(1.0f / 60.0f);
        }
    }

    void press(engine::Vec2 at) {
        finger = engine::Touch::create(1, at);
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Began, finger.get());
    }
    // Moves the finger by `total` in `moves` equal moves, one frame apart.
    void drag(engine::Vec2 total, int moves) {
        for (int i = 0; i < moves; ++i) {
            step();
            finger->moveTo(finger->location() + total / static_cast<float>(moves));
            engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Moved, finger.get());
        }
    }
    // Lifts the finger where it is, in the frame of its last move.
    void release() { engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Ended, finger.get()); }
    void tap(engine::Vec2 at) {
        press(at);
        release();
    }

    engine::Scene* scene = nullptr;
    engine::RefPtr<engine::Touch> finger;
};

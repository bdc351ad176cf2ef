#pragma once
// A title scene in the headless engine for the title's scene tests: the flow fixture's globals,
// save files in the test's directory and recording host port, and helpers to enter the title,
// work the slide panel and swipe.

#include "FlowFixture.h"

#include "consent/GdprManager.h"
#include "engine/render/TextureCache.h"
#include "title/TitleLayer.h"

#include <chrono>
#include <string>

// The class of the layer a scene holds, "" for none.
inline std::string layerOf(engine::Scene* scene) {
    if (!scene || scene->children().empty()) return "";
    return scene->children()[0]->typeName();
}

class TitleTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The first start's calendar is shown only where a test asks for it.
        ex_cAttendance = 0;
    }
    void TearDown() override {
        GdprManager::getInstance()->consentApplies = false;
        FlowTest::TearDown();
    }

    // Enters a new title scene in place of any, as the scene flow does, and lets a frame pass.
    TitleLayer* enter() {
        stopScene();
        engine::Scene* scene = TitleLayer::scene();
        engine::SceneManager::instance().runWithScene(scene);
        frames(1);
        port.calls.clear();
        return scene->children().empty() ? nullptr : dynamic_cast<TitleLayer*>(scene->children()[0]);
    }

    // Opens or closes the slide panel with the pad button and lets the slide finish.
    static void pad(TitleLayer* t) {
        press(t->padMenu.get(), TitleLayer::kPadButton);
        frames(40);
    }

    // A finger that goes down at (x, y), moves by dx in steps and is lifted.
    static void swipe(float x, float y, float dx) {
        static int id = 500;
        engine::RefPtr<engine::Touch> touch = engine::Touch::create(++id, {x, y});
        auto& dispatcher = engine::EventDispatcher::instance();
        dispatcher.dispatchTouch(engine::TouchPhase::Began, touch.get());
        for (int step = 1; step <= 4; ++step) {
            frames(1);
            touch->moveTo({x + dx * static_cast<float>(step) / 4, y});
            dispatcher.dispatchTouch(engine::TouchPhase::Moved, touch.get());
        }
        dispatcher.dispatchTouch(engine::TouchPhase::Ended, touch.get());
        frames(40);
    }

    // Lets the texture workers finish their decodes and hand them over in one frame, then the
    // cuts that start from those decodes in the next.
    static void imagesArrive() {
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(engine::TextureCache::instance().waitUntilIdle(std::chrono::seconds(10)));
            frames(1);
        }
    }

    size_t count(const std::string& method) const { return port.of(method).size(); }
};

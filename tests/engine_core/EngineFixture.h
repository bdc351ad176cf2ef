/*
 * Base class for tests that need the engine running without a window loop: it resets before and
 * after each test, and its helpers start a scene and step frames by hand.
 */
#pragma once
// Puts the engine's singletons back to a clean state around each test.

#include "engine/actions/ActionManager.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { resetEngine(); }
    void TearDown() override { resetEngine(); }

    static void resetEngine() {
        engine::SceneManager::instance().reset();
        engine::EventDispatcher::instance().removeAllEventListeners();
        engine::ActionManager::instance().reset();
        engine::Scheduler::instance().reset();
        // Comes last, so that objects the managers have just let go of are released too.
        engine::drainAutoreleasePool();
    }

    // Runs a fresh scene and returns it.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::SceneManager::instance().runWithScene(scene);
        return scene;
    }

    // Each step is a sixtieth of a second, so 60 steps make about one second; zero or less does
    // nothing.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::SceneManager::instance().stepFrame(1.0f / 60.0f);
    }
};

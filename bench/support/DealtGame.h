#pragma once
// A puzzle scene for benchmarks: a single game of the given picture and piece level, shape set
// 0, sound off and the finger tutorial done, stepped frame by frame (virtual time) until its tray
// is dealt and it takes touches; and the floor such frames are measured against.

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Files.h"
#include "game/GameLayer.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace benchsupport {

inline GameLayer* dealtGame(int pieceLevel, int picture, const std::function<void()>& step) {
    engine::Files::instance().setSearchPaths({TILVANOR_ASSET_DIR});
    engine::Clock::instance().setVirtual(true);
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("gfx/popup.plist");
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("gfx/num.plist");
    ex_cPicCount = static_cast<signed char>(pieceLevel);
    ex_cPicType = 0;
    ex_nSelectIdx = static_cast<int16_t>(picture);
    ex_cPlayType = 0;
    ex_cInfo[kInfoSound] = 0;
    ex_cInfo[kInfoTutorial] = 4;
    engine::SceneManager::instance().reset();
    engine::Scene* scene = GameLayer::scene();
    engine::SceneManager::instance().runWithScene(scene);
    auto* layer = dynamic_cast<GameLayer*>(scene->children()[0]);
    for (int i = 0; i < 600 && !(layer->started && layer->pieces.empty() && layer->touchListener->isEnabled()); ++i)
        step();
    return layer;
}

// The floor: frames of an empty scene drawn into a headless surface, stepped as the game's are.
inline void emptyFrames(benchmark::State& state, const std::function<void()>& step) {
    engine::HeadlessSurface surface;
    auto& sm = engine::SceneManager::instance();
    sm.reset();
    sm.setRenderer(surface.renderer());
    sm.runWithScene(engine::Scene::create());
    engine::drainAutoreleasePool();
    for (auto _ : state) {
        step();
        benchmark::ClobberMemory();
    }
    sm.reset();
    sm.setRenderer(nullptr);
}

}  // namespace benchsupport

#pragma once
// A puzzle scene for benchmarks: a single game of the given picture and piece level, shape set
// 0, sound off and the finger tutorial done, stepped frame by frame (virtual time) until its tray
// is dealt and it takes touches.

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Files.h"
#include "game/GameLayer.h"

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

}  // namespace benchsupport

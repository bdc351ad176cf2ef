#pragma once
// The factory every scene class offers: a new engine scene holding one initialised instance of the
// layer class. A layer whose initialisation fails is destroyed and the scene stays empty, so a
// broken scene never stops the scene flow.

#include "engine/core/Ref.h"
#include "engine/nodes/Scene.h"

template <typename L>
engine::Scene* createLayerScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (L* layer = engine::createObject<L>()) scene->addChild(layer);
    return scene;
}

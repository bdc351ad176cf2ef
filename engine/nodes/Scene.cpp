/*
 * Sizes a root node to the visible area, read once at init, anchored at (0, 0).
 */
#include "engine/nodes/Scene.h"

#include "engine/core/SceneManager.h"

namespace engine {

Scene* Scene::create() { return createObject<Scene>(); }

bool Scene::init() {
    setAnchorPoint({0, 0});
    setContentSize(SceneManager::instance().visibleSize());
    return true;
}

}  // namespace engine

/*
 * Provides a node that starts at the visible size, anchored at its bottom-left corner.
 */
#include "engine/nodes/Layer.h"

#include "engine/core/SceneManager.h"

namespace engine {

Layer* Layer::create() { return createObject<Layer>(); }

bool Layer::init() {
    setAnchorPoint({0, 0});
    setContentSize(SceneManager::instance().visibleSize());
    return true;
}

}  // namespace engine

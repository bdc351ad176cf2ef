#pragma once
// The driver's `tree` reply: the running scene's nodes in paint order as JSON.

#include <string>

namespace engine {
class Scene;
}

namespace desktop {

// {"scene": LAYER_CLASS, "t": SECONDS, "nodes": [...]} for the scene (or an empty tree).
std::string treeJson(const engine::Scene* scene, double seconds);

}  // namespace desktop

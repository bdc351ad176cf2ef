#pragma once
// The scenes the runner can start in straight away (--scene NAME), by name.

#include "desktop/Options.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace desktop {

using SceneFactory = std::function<engine::Scene*(const Options&)>;

// Registers a start scene under a name (later registrations replace earlier ones).
void registerStartScene(const std::string& name, SceneFactory factory);
// The scene for the name, or nullptr with a message in `error` when there is none.
engine::Scene* createStartScene(const std::string& name, const Options& options, std::string& error);
// Names that can be started now.
std::vector<std::string> startSceneNames();

}  // namespace desktop

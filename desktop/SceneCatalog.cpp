/*
 * Keeps one process-wide map from scene names to factories: registration fills it, and creating a
 * start scene looks the name up and runs its factory with the runner's options, so nothing is
 * built until asked for.
 */
#include "desktop/SceneCatalog.h"

#include <map>

namespace desktop {

namespace {
std::map<std::string, SceneFactory>& catalog() {
    static std::map<std::string, SceneFactory> scenes;
    return scenes;
}

// Names the runner accepts once the scenes exist; until then asking for one is a clear error.
const char* const kPlannedScenes[] = {"logo", "title", "select", "game", "more", "gdpr", "agree"};
}  // namespace

void registerStartScene(const std::string& name, SceneFactory factory) { catalog()[name] = std::move(factory); }

engine::Scene* createStartScene(const std::string& name, const Options& options, std::string& error) {
    auto it = catalog().find(name);
    if (it != catalog().end()) {
        engine::Scene* scene = it->second(options);
        if (!scene) error = "scene '" + name + "' could not be built";
        return scene;
    }
    // Reached only for names without a factory, so registering a planned name replaces this
    // message with the scene itself.
    for (const char* planned : kPlannedScenes)
        if (name == planned) {
            error = "scene '" + name + "' is not part of this build yet";
            return nullptr;
        }
    error = "unknown scene '" + name + "'";
    return nullptr;
}

std::vector<std::string> startSceneNames() {
    std::vector<std::string> names;
    // The map is ordered by key, so the names come out sorted.
    for (const auto& [name, factory] : catalog()) names.push_back(name);
    return names;
}

}  // namespace desktop

#pragma once
// The game's application object: the engine calls it once the process has launched (set up the
// view, load the shared sprite sheets and sounds, load or create the save files, count the
// attendance day and the launch, pick the first scene) and when the app goes to the background
// and comes back (stop and restart the frame loop and the music). It holds no state of its own.

#include "engine/core/Application.h"

namespace engine {
class Scene;
}

class GameApp : public engine::Application {
public:
    GameApp() = default;
    ~GameApp() override;

    void initSurfaceAttributes(engine::SurfaceAttributes& attributes) override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The first scene by the launch rule: the terms for a Korean player who has not agreed yet,
    // else the consent scene when the consent manager asks for it, else the logo.
    static engine::Scene* firstScene();
    // The consent scene when the consent manager asks for it, else the logo (also the terms
    // scene's continuation).
    static engine::Scene* consentOrLogoScene();
};

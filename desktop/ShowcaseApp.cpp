/*
 * Sets the frame interval, the design resolution and the first scene at launch, and halts
 * animation and music while the app is in the background.
 */
#include "desktop/ShowcaseApp.h"

#include "desktop/ShowcaseScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"

namespace desktop {

bool ShowcaseApp::applicationDidFinishLaunching() {
    auto& sm = engine::SceneManager::instance();
    sm.setDisplayStats(false);
    sm.setAnimationInterval(1.0 / 60.0);
    // Set before the scene is built, because ShowcaseLayer::init reads the visible size to centre
    // its nodes.
    sm.setDesignResolution({720, 1280}, engine::ResolutionPolicy::ExactFit);
    sm.runWithScene(ShowcaseLayer::scene());
    return true;
}

void ShowcaseApp::applicationDidEnterBackground() {
    engine::SceneManager::instance().stopAnimation();
    engine::Audio::instance().pauseBackgroundMusic();
}

void ShowcaseApp::applicationWillEnterForeground() {
    engine::SceneManager::instance().startAnimation();
    engine::Audio::instance().resumeBackgroundMusic();
}

}  // namespace desktop

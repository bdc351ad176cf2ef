#pragma once
// The application the runner launches while the game's own application object is not part of
// the build: 60 frames a second at 720x1280, the showcase scene first.

#include "engine/core/Application.h"

namespace desktop {

class ShowcaseApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace desktop

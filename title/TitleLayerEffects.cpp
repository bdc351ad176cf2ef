// The title's decorative particles: twinkling stars over the upper screen and a falling sparkle
// that drifts down to the left.

#include "title/TitleLayer.h"

#include "engine/actions/MoveActions.h"
#include "engine/particles/ParticleSystem.h"

#include <cstdlib>

// Each call starts one particle system at a random place on the layer and keeps no pointer to it,
// because the system removes itself once it finishes.
void TitleLayer::star_effect() {
    const float w = visibleSize.width;
    const int r1 = std::rand();
    const int r2 = std::rand();
    engine::ParticleSystem* star = engine::ParticleSystem::create("effect/main_star.plist");
    star->setAutoRemoveOnFinish(true);
    // With a width of 1000, x runs from 100 to 899, and y lies 200 to 899 below the top edge.
    star->setPosition(0.1f * w + static_cast<float>(r1 % static_cast<int>(0.8f * w)),
                      visibleOrigin.y + visibleSize.height - 200 - static_cast<float>(r2 % 700));
    addChild(star, 1);
}

void TitleLayer::falling_effect() {
    const int r1 = std::rand();
    const int r2 = std::rand();
    const float x = visibleSize.width / 3 + visibleOrigin.x + static_cast<float>(r1 % 500);
    const float y = visibleOrigin.y + visibleSize.height - 230 - static_cast<float>(r2 % 300);
    engine::ParticleSystem* falling = engine::ParticleSystem::create("effect/main_falling.plist");
    falling->setAutoRemoveOnFinish(true);
    falling->setPosition(x, y);
    addChild(falling, 1);
    // From a start at (500, 900) the system glides to (200, 600) within one second.
    falling->runAction(engine::MoveTo::create(1.0f, {x - 300, y - 300}));
}

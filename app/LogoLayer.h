#pragma once
// The logo scene: the maker's logo on a light background for one second, then the cross-promotion
// scene (when its catalogue is ready and the chance falls on it) or the title. No input.

#include "engine/core/Geometry.h"
#include "engine/nodes/ColorLayer.h"

namespace engine {
class Scene;
}

class LogoLayer : public engine::ColorLayer {
public:
    // How long the logo stays, in seconds.
    static constexpr float kLogoSeconds = 1.0f;

    static engine::Scene* scene();
    bool init() override;
    // Hands over to the next scene (one-shot timer, kLogoSeconds after creation).
    void cb_LogoTimer(float dt);
    const char* typeName() const override { return "LogoLayer"; }

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
};

#pragma once
// FIXME: stand-in for the terms-agreement scene until it is built: one "agree" button that stores
// the acceptance and continues, 0.05 s later, to the consent or the logo scene.

#include "engine/nodes/ColorLayer.h"

namespace engine {
class Scene;
}

class AgreeLayer : public engine::ColorLayer {
public:
    static engine::Scene* scene();
    bool init() override;
    // Continues to the consent scene or the logo, by the launch's own test.
    void cb_AgreeTimer(float dt);
    const char* typeName() const override { return "AgreeLayer"; }
};

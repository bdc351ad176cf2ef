#pragma once
// FIXME: stand-in for the consent scene until it is built: a black screen with one "agree"
// button that continues to the logo scene.

#include "engine/nodes/ColorLayer.h"

namespace engine {
class Scene;
}

class GdprLayer : public engine::ColorLayer {
public:
    static engine::Scene* scene();
    bool init() override;
    const char* typeName() const override { return "GdprLayer"; }
};

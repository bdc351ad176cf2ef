#pragma once
// FIXME: stand-in for the cross-promotion scene until it is built: a caption and a start button
// that continues to the title.

#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

class MoreLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    bool init() override;
    // Continues to the title scene.
    void menuStartCallback();
    const char* typeName() const override { return "MoreLayer"; }
};

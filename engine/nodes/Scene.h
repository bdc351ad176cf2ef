#pragma once
// The root of a running node tree, sized to the visible area.

#include "engine/nodes/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }

    Scene() = default;
};

}  // namespace engine

#pragma once
// A full-screen container node; each game scene is one layer with its own handlers.

#include "engine/nodes/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* typeName() const override { return "Layer"; }

    Layer() = default;
};

}  // namespace engine

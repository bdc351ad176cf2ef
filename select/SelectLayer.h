#pragma once
// FIXME: stand-in for the picture selection scene until it is built: the selection background,
// a label naming the picture and piece level the player comes back from (and whether a retry
// was asked for), and one button back to the title. The puzzle scene returns here after "next"
// and after a retry of a single game.

#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}  // namespace engine

class SelectLayer : public engine::Layer {
public:
    // Tags of the stand-in's nodes, for tests and the driver's tree.
    static constexpr int kTitleButtonTag = 1;
    static constexpr int kNoticeTag = 50;

    static engine::Scene* scene();
    bool init() override;
    // The button back to the title scene.
    void cb_title_touched();
    const char* typeName() const override { return "SelectLayer"; }
};

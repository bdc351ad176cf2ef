#pragma once
// FIXME: stand-in for the title scene until it is built: the title background and tune and one
// "Play" button that chooses picture 101 with 9 pieces for a single game and starts the puzzle.

#include "engine/nodes/Layer.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine

class TitleLayer : public engine::Layer {
public:
    // Tags of the stand-in's nodes, for tests and the driver's tree.
    static constexpr int kPlayTag = 1;
    static constexpr int kNoticeTag = 50;

    static engine::Scene* scene();
    bool init() override;
    // The play button: a single game of picture 101 at 9 pieces, a random shape set.
    void cb_play_touched();
    const char* typeName() const override { return "TitleLayer"; }

private:
    engine::Label* m_notice = nullptr;
};

#pragma once
// The engine showcase: sprites drawn from textures made in memory, a tinted and a rotating one,
// a menu whose button counts taps in a label, and a fading sprite. It is the runner's default
// scene until the game's own scenes take over, and the end-to-end tests drive it.

#include "engine/nodes/Layer.h"

namespace engine {
class Label;
class Scene;
}

namespace desktop {

class ShowcaseLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    bool init() override;
    const char* typeName() const override { return "ShowcaseLayer"; }
    int taps() const { return m_taps; }

    // Where the tap button sits (design points), for tests.
    static constexpr float kButtonX = 360, kButtonY = 420, kButtonW = 320, kButtonH = 110;

private:
    void onTap();
    engine::Label* m_counter = nullptr;
    int m_taps = 0;
};

}  // namespace desktop

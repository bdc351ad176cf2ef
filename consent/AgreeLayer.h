#pragma once
// The terms-agreement scene shown to Korean players on their first start: the two texts of
// "raw/agree_k.xml" in two scrolling windows, each with a check box. Ticking both stores the
// acceptance once and continues 0.05 s later to the consent scene or the logo; the back key ends
// the application with nothing stored.

#include "engine/core/Geometry.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/Value.h"
#include "engine/ui/Menu.h"

#include <cstdint>

namespace engine {
class Scene;
class ScrollView;
}  // namespace engine

class AgreeLayer : public engine::ColorLayer {
public:
    // Check box tags: the first text's box and the second's.
    static constexpr int kBox1Tag = 0;
    static constexpr int kBox2Tag = 1;

    static engine::Scene* scene();
    bool init() override;
    const char* typeName() const override { return "AgreeLayer"; }

    // The two check boxes.
    void cb_checkbtn_touched(engine::MenuItem* sender);
    // Continues to the consent scene or the logo, by the launch's own test.
    void cb_AgreeTimer(float dt);
    // Ends the application.
    void cb_ExitTimer(float dt);

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    engine::RefPtr<engine::Sprite> checkMark1;
    engine::RefPtr<engine::Sprite> checkMark2;
    engine::RefPtr<engine::KeyListener> agreeKeyListener;
    uint8_t box1On = 0;
    uint8_t box2On = 0;

private:
    // A window frame centred at `frameY` and a scroll view with its lower left corner at
    // `scrollY`, holding the paragraphs first..last stacked top to bottom.
    void make_text_window(const engine::ValueMap& texts, int first, int last, float frameY, float scrollY);
    void remove_key_listener();
    // The check boxes' menu, switched off once both are ticked so that the pair is accepted once.
    engine::RefPtr<engine::Menu> m_boxMenu;
};

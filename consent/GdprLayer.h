#pragma once
// The consent scene, run at launch before the logo when the consent manager asks for consent.
// While an address check is pending (and the device reported no country) a spinner turns; on the
// first 0.05 s tick after the check, the consent board appears when consent is to be asked, else
// the logo scene follows at once. Agreeing records consent and continues to the logo; the close
// button or the back key ends the application with nothing recorded.

#include "engine/core/Geometry.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"

#include <cstdint>

namespace engine {
class Scene;
class MenuItem;
}  // namespace engine

class GdprLayer : public engine::ColorLayer {
public:
    // Board button tags.
    static constexpr int kAgreeTag = 32;
    static constexpr int kCloseTag = 33;
    static constexpr int kLearnMoreTag = 34;

    static engine::Scene* scene();
    bool init() override;
    const char* typeName() const override { return "GdprLayer"; }

    // Every 0.05 s: turns the spinner and, once no check is pending, shows the board or leaves.
    void cb_GdprTimer(float dt);
    // The board's buttons.
    void cb_button_touched(engine::MenuItem* sender);
    // Ends the application.
    void cb_ExitTimer(float dt);

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    engine::RefPtr<engine::Sprite> gdprSpinner;
    engine::RefPtr<engine::Menu> gdprMenu;
    engine::RefPtr<engine::KeyListener> gdprKeyListener;
    int16_t spinAngle = 0;

private:
    void show_board();
    void leave_menu_and_keys();
    void exit_application();
};

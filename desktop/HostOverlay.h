#pragma once
// What the desktop host shows on top of the game: small labelled boxes standing in for the
// banner, medium and full-screen advertisements while they are on, and toasts. Plain engine
// nodes owned here and drawn after the scene, so they never enter the game's scene graph.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class ColorLayer;
class Label;
class Renderer;
}  // namespace engine

namespace desktop {

class HostOverlay {
public:
    HostOverlay();
    ~HostOverlay();
    HostOverlay(const HostOverlay&) = delete;
    HostOverlay& operator=(const HostOverlay&) = delete;

    void setBanner(bool on) { m_banner = on; }
    void setMiddle(bool on) { m_middle = on; }
    // Shows the full-screen advertisement until the engine time `untilMs`.
    void showFull(int64_t untilMs) { m_fullUntil = untilMs; }
    // Shows a toast until `untilMs`; a new toast replaces the one shown.
    void showToast(const std::string& text, int64_t untilMs);
    // Ends the toast and the full-screen advertisement once their time is up.
    void expire(int64_t nowMs);

    // Where the medium advertisement covers the screen, in design points.
    static engine::Rect middleArea();

    bool bannerShown() const { return m_banner; }
    bool middleShown() const { return m_middle; }
    bool fullShown() const { return m_fullUntil >= 0; }
    // The toast shown now, empty for none.
    const std::string& toast() const { return m_toastText; }

    // Draws whatever is on, over the frame.
    void draw(engine::Renderer& renderer);

private:
    bool m_banner = false;
    bool m_middle = false;
    int64_t m_fullUntil = -1;
    int64_t m_toastUntil = -1;
    std::string m_toastText;
    engine::RefPtr<engine::ColorLayer> m_bannerBox, m_middleBox, m_fullBox, m_toastBox;
    engine::RefPtr<engine::Label> m_toastLabel;
};

}  // namespace desktop

#include "desktop/OverlayRenderer.h"

namespace desktop {

void OverlayRenderer::endFrame() {
    if (m_overlay) {
        // The scene may have left a scroll view's clip set; the overlay covers the whole screen.
        m_target.setClip(engine::Rect{});
        m_overlay(m_target);
    }
    m_target.endFrame();
}

}  // namespace desktop

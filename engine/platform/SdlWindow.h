#pragma once
// The desktop window: resizable, portrait, showing the whole design area stretched to its size,
// with an accelerated renderer when one is available and the software one otherwise.

#include "engine/platform/SdlRenderer.h"

#include <memory>
#include <string>

namespace engine {

class SdlWindow {
public:
    SdlWindow(const std::string& title, Size design);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool ok() const { return m_renderer != nullptr; }
    SdlRenderer* renderer() const { return m_renderer.get(); }
    SDL_Window* sdlWindow() const { return m_window; }
    // Call after a resize event: the renderer stretches to the new size.
    void updateOutputSize();
    // The drawable size in pixels.
    Size pixelSize() const;

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
};

}  // namespace engine

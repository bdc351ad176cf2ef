/*
 * Opens a window, then an SDL renderer on it, then the SdlRenderer that draws through that. Each
 * step needs the one before, so a failure is logged and ends the constructor early. The members
 * left null make ok() false.
 */
#include "engine/platform/SdlWindow.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

SdlWindow::SdlWindow(const std::string& title, Size design) {
    // Start at the largest whole-portrait size that fits the screen, at most 1:1.
    int w = static_cast<int>(design.width), h = static_cast<int>(design.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // Keeps the design's proportions: 720x1280 on a usable 1920x1080 gives (1080 - 40) / 1280
        // = 0.8125, so 585x1040.
        const float fit = std::min(1.0f, std::min(usable.w / design.width, (usable.h - 40) / design.height));
        w = std::max(180, static_cast<int>(design.width * fit));
        h = std::max(320, static_cast<int>(design.height * fit));
    }
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        logLine(std::string("cannot open a window: ") + SDL_GetError());
        return;
    }
    // SDL reads this hint as each texture is created, so it is set before drawing can make one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_sdl) m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_sdl) {
        logLine(std::string("cannot create a renderer: ") + SDL_GetError());
        return;
    }
    m_renderer = std::make_unique<SdlRenderer>(m_sdl, design);
    m_renderer->setPresents(true);
}

SdlWindow::~SdlWindow() {
    // SdlRenderer only borrows m_sdl, so it must go first.
    m_renderer.reset();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_window) SDL_DestroyWindow(m_window);
}

void SdlWindow::updateOutputSize() {
    if (!m_renderer) return;
    int w = 0, h = 0;
    // On high-DPI screens this can exceed the window's size in points.
    SDL_GetRendererOutputSize(m_sdl, &w, &h);
    m_renderer->setOutputSize(w, h);
}

Size SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    if (m_sdl) SDL_GetRendererOutputSize(m_sdl, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine

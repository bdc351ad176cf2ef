#pragma once
// A 720x1280 (design-sized) RGBA surface with SDL's software renderer drawing into it: the
// headless runner's screen, also used by scene tests and benchmarks.

#include "engine/platform/SdlRenderer.h"

#include <memory>

namespace engine {

class HeadlessSurface {
public:
    explicit HeadlessSurface(Size design = {720, 1280});
    ~HeadlessSurface();
    HeadlessSurface(const HeadlessSurface&) = delete;
    HeadlessSurface& operator=(const HeadlessSurface&) = delete;

    // False when SDL could not make the surface (the reason is logged).
    bool ok() const { return m_renderer != nullptr; }
    SdlRenderer* renderer() const { return m_renderer.get(); }

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
};

}  // namespace engine

#pragma once
// The headless screen: a 720x1280 (design-sized) RGBA frame in memory that the headless runner,
// scene tests and benchmarks draw into. By default the engine's own software renderer draws it;
// SDL's software renderer on an SDL surface can be chosen instead, so that the two can be compared.

#include "engine/render/Renderer.h"

#include <memory>

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

enum class HeadlessBackend { Software, Sdl };

class HeadlessSurface {
public:
    explicit HeadlessSurface(Size design = {720, 1280}, HeadlessBackend backend = HeadlessBackend::Software);
    ~HeadlessSurface();
    HeadlessSurface(const HeadlessSurface&) = delete;
    HeadlessSurface& operator=(const HeadlessSurface&) = delete;

    // False when the surface could not be made (the reason is logged).
    bool ok() const { return m_renderer != nullptr; }
    // The renderer that draws the frame; null when not ok(). The engine's software renderer is
    // reached through a FrameReuseRenderer, which leaves out the repainting of unchanged layers.
    Renderer* renderer() const { return m_reuse ? m_reuse.get() : m_renderer.get(); }

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<Renderer> m_reuse;
};

}  // namespace engine

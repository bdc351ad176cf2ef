/*
 * Picks one of two renderers at construction and tears it down in dependency order. Any SDL
 * failure is logged and leaves `m_renderer` null, which is what ok() tests.
 */
#include "engine/platform/HeadlessSurface.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/render/FrameReuseRenderer.h"
#include "engine/render/SoftwareRenderer.h"

#include <SDL.h>

namespace engine {

HeadlessSurface::HeadlessSurface(Size design, HeadlessBackend backend) {
    if (backend == HeadlessBackend::Software) {
        auto software = std::make_unique<SoftwareRenderer>(design);
        // The wrapper is built on the object itself, so moving the owning pointer into
        // `m_renderer` next does not change the address it was given.
        m_reuse = std::make_unique<FrameReuseRenderer>(*software);
        m_renderer = std::move(software);
        return;
    }
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(design.width), static_cast<int>(design.height), 32,
                                               SDL_PIXELFORMAT_ABGR8888);
    if (!m_surface) {
        logLine(std::string("cannot create the headless surface: ") + SDL_GetError());
        return;
    }
    m_sdl = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_sdl) {
        logLine(std::string("cannot create the software renderer: ") + SDL_GetError());
        return;
    }
    m_renderer = std::make_unique<SdlRenderer>(m_sdl, design);
}

HeadlessSurface::~HeadlessSurface() {
    // SdlRenderer's destructor destroys its SDL textures, so it must run before
    // SDL_DestroyRenderer; the surface goes last because that renderer draws into it.
    m_reuse.reset();
    m_renderer.reset();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_surface) SDL_FreeSurface(m_surface);
}

}  // namespace engine

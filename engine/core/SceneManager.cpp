#include "engine/core/SceneManager.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/EngineThread.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <chrono>

namespace engine {

SceneManager& SceneManager::instance() {
    static SceneManager manager;
    return manager;
}

void SceneManager::runWithScene(Scene* scene) {
    if (!scene) return;
    if (m_running) {
        replaceScene(scene);
        return;
    }
    m_running = scene;
    scene->onEnter();
}

void SceneManager::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!m_running) {
        runWithScene(scene);
        return;
    }
    m_next = scene;
}

void SceneManager::end() {
    m_endPending = true;
}

void SceneManager::swapInPendingScene() {
    if (!m_next) return;
    RefPtr<Scene> old = std::move(m_running);
    m_running = std::move(m_next);
    m_next.reset();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    m_running->onEnter();
    // The old scene and its nodes die here unless something still holds them, and the textures
    // that only they used go with them (what a prefetch or keep() holds stays).
    old.reset();
    TextureCache::instance().removeUnusedTextures();
}

void SceneManager::setDesignResolution(Size size, ResolutionPolicy) {
    m_design = size;
}

Vec2 SceneManager::pixelToDesign(Vec2 pixel) const {
    const float sx = m_frame.width > 0 ? m_design.width / m_frame.width : 1.0f;
    const float sy = m_frame.height > 0 ? m_design.height / m_frame.height : 1.0f;
    return {pixel.x * sx, m_design.height - pixel.y * sy};
}

void SceneManager::stepFrame(float dt) {
    if (m_ended) return;
    if (!m_animating) return;
    // Real time, not the engine clock: headless runs advance that clock by exactly dt a frame.
    const auto started = std::chrono::steady_clock::now();
    // A quarter of a 60 fps frame at most for what other threads handed over.
    drainEngineThreadQueueFor(std::chrono::microseconds(4000));
    swapInPendingScene();
    Scheduler::instance().tick(dt);
    drawScene();
    ++m_frames;
    drainAutoreleasePool();
    recordFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (m_endPending) {
        m_endPending = false;
        m_ended = true;
        if (m_running) {
            m_running->onExit();
            m_running->cleanup();
        }
        m_running.reset();
        m_next.reset();
        drainAutoreleasePool();
        if (m_endHook) m_endHook();
    }
}

void SceneManager::recordFrame(double ms) {
    ms += m_workBeforeFrameMs;
    m_workBeforeFrameMs = 0;
    ++m_stats.frames;
    if (m_stats.frames > 1 && ms <= m_stats.longestMs) return;
    m_stats.longestMs = ms;
    // The scene that ran this frame; one replacing it waits in m_next for the next frame.
    const Scene* scene = m_running.get();
    m_stats.scene = scene && !scene->children().empty() ? scene->children().front()->typeName() : "";
}

FrameStats SceneManager::takeFrameStats() {
    FrameStats taken = std::move(m_stats);
    m_stats = FrameStats{};
    return taken;
}

void SceneManager::drawScene() {
    if (!m_renderer) return;
    m_renderer->beginFrame(m_clear);
    if (m_running) m_running->visit(*m_renderer, Affine::identity(), 255, Color3B::white());
    m_renderer->endFrame();
}

void SceneManager::leaveForProcessEnd() {
    if (m_running && !m_ended) {
        m_running->onExit();
        m_running->cleanup();
    }
    m_ended = true;
}

void SceneManager::reset() {
    if (m_running && !m_ended) {
        m_running->onExit();
        m_running->cleanup();
    }
    m_running.reset();
    m_next.reset();
    m_ended = m_endPending = false;
    m_animating = true;
    m_frames = 0;
    m_stats = FrameStats{};
    m_workBeforeFrameMs = 0;
    drainAutoreleasePool();
}

}  // namespace engine

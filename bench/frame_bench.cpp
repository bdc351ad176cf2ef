// One frame of a busy scene in the headless renderer: 300 rotated, translucent sprites that turn
// every frame (filtered), the same straight at one texel a pixel (copied) and straight at 1.5x
// (filtered), and the dimming behind a popup (a few texels stretched over the screen). Reported
// against an empty frame measured in the same run, so the figures are ratios that survive a
// noisy machine. The "Sdl" cases draw the same frames through SDL's software renderer on an SDL
// surface, the yardstick the engine's own rasteriser is held to.

#include "engine/actions/ActionManager.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/render/Texture.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

Texture* makeTexture() {
    Image img;
    img.width = img.height = 64;
    img.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = 160;
            p[3] = 255;
        }
    return Texture::create(std::move(img));
}

// Builds the scene: `count` sprites spread over the screen, each turned, half transparent and
// spinning.
void buildScene(int count, bool rotated, float scale = 1) {
    auto& sm = SceneManager::instance();
    sm.reset();
    Scene* scene = Scene::create();
    Texture* texture = makeTexture();
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(static_cast<float>(40 + (i * 37) % 640), static_cast<float>(60 + (i * 53) % 1160));
        s->setOpacity(static_cast<uint8_t>(100 + i % 100));
        s->setScale(scale);
        if (rotated) {
            s->setRotation(static_cast<float>(i * 7 % 360));
            s->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
        } else {
            // Puzzle pieces mostly lie straight: the same work on the renderer's rectangle path.
            s->runAction(RepeatForever::create(MoveBy::create(1.0f, {1, 0})));
        }
        scene->addChild(s);
    }
    sm.runWithScene(scene);
    drainAutoreleasePool();
}

// The dimming behind a popup: a small frame of a dark, slightly uneven colour (as a lossy sheet
// stores it) stretched over the screen at 80% opacity, above a full-screen picture. The dimmer
// drifts by a fraction of a pixel a frame, so only the picture under it is reused and every
// frame draws the dimmer again.
void buildDimmedScene() {
    auto& sm = SceneManager::instance();
    sm.reset();
    Scene* scene = Scene::create();
    Image ground;
    ground.width = 720;
    ground.height = 1280;
    ground.rgba.resize(static_cast<size_t>(720) * 1280 * 4);
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            uint8_t* p = ground.pixel(x, y);
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 90, p[3] = 255;
        }
    Sprite* picture = Sprite::createWithTexture(Texture::create(std::move(ground)));
    picture->setPosition(360, 640);
    scene->addChild(picture);
    Image dark;
    dark.width = 32;
    dark.height = 57;
    dark.rgba.resize(32 * 57 * 4);
    for (int i = 0; i < 32 * 57; ++i) {
        dark.rgba[4 * i] = static_cast<uint8_t>(20 + i % 5);
        dark.rgba[4 * i + 1] = static_cast<uint8_t>(23 + i % 4);
        dark.rgba[4 * i + 2] = static_cast<uint8_t>(45 + i % 3);
        dark.rgba[4 * i + 3] = 255;
    }
    Sprite* dimmer = Sprite::createWithTexture(Texture::create(std::move(dark)));
    dimmer->setScale(22.5f);
    dimmer->setOpacity(204);
    dimmer->setPosition(360, 640);
    dimmer->runAction(RepeatForever::create(MoveBy::create(1.0f, {1, 0})));
    scene->addChild(dimmer);
    sm.runWithScene(scene);
    drainAutoreleasePool();
}

// Steps frames of the scene `build` makes, drawn on a 720x1280 surface of `backend` when `draw`.
template <typename Build>
void stepFrames(benchmark::State& state, bool draw, HeadlessBackend backend, Build build) {
    HeadlessSurface surface(Size(720, 1280), backend);
    auto& sm = SceneManager::instance();
    sm.setRenderer(draw ? surface.renderer() : nullptr);
    build();
    for (auto _ : state) {
        sm.stepFrame(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    sm.reset();
    sm.setRenderer(nullptr);
}

void frame(benchmark::State& state, int sprites, bool draw, bool rotated = true,
           HeadlessBackend backend = HeadlessBackend::Software, float scale = 1) {
    stepFrames(state, draw, backend, [&] { buildScene(sprites, rotated, scale); });
}

void BM_EmptyFrameDraw(benchmark::State& s) {
    frame(s, 0, true);
}
void BM_Frame300Update(benchmark::State& s) {
    frame(s, 300, false);
}
void BM_Frame300UpdateAndDraw(benchmark::State& s) {
    frame(s, 300, true);
}
void BM_Frame300StraightUpdateAndDraw(benchmark::State& s) {
    frame(s, 300, true, false);
}
// Straight sprites at 1.5x, as tray pieces and popups are scaled: the filtered rectangle path.
void BM_Frame300ScaledUpdateAndDraw(benchmark::State& s) {
    frame(s, 300, true, false, HeadlessBackend::Software, 1.5f);
}
void BM_DimmedFrameDraw(benchmark::State& state) {
    stepFrames(state, true, HeadlessBackend::Software, buildDimmedScene);
}
void BM_EmptyFrameDrawSdl(benchmark::State& s) {
    frame(s, 0, true, true, HeadlessBackend::Sdl);
}
void BM_Frame300UpdateAndDrawSdl(benchmark::State& s) {
    frame(s, 300, true, true, HeadlessBackend::Sdl);
}
void BM_Frame300StraightUpdateAndDrawSdl(benchmark::State& s) {
    frame(s, 300, true, false, HeadlessBackend::Sdl);
}

}  // namespace

BENCHMARK(BM_EmptyFrameDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame300Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame300UpdateAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame300StraightUpdateAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame300ScaledUpdateAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DimmedFrameDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrameDrawSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame300UpdateAndDrawSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame300StraightUpdateAndDrawSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

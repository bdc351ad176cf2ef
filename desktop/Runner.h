#pragma once
// The desktop runner: sets the engine up on SDL (a window, or a headless surface with virtual
// time), launches the application, and turns mouse, keys and driver commands into frames and
// input events.

#include "desktop/Options.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Application;
class HeadlessSurface;
class Renderer;
class SdlWindow;
class TextRenderQueue;
class TtfFontRasterizer;
}  // namespace engine

namespace desktop {

class OverlayRenderer;

class Runner {
public:
    explicit Runner(Options options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Sets up SDL, files, clock, audio and fonts and launches the application (or the start
    // scene of --scene). False with a message on standard error when that fails.
    bool start(engine::Application& app);
    // Runs the window's event loop until the window closes or the engine ends; returns the exit code.
    int runWindowLoop();
    // Ends the process with `status` once the runner is destroyed, as soon as the scenes have left
    // and every queued save is on disk: the engine's threads, textures, fonts, frames and SDL end
    // with the process. Sanitizer builds stop the threads, free everything and return from main.
    void endProcessAfterTeardown(int status) { m_endStatus = status; }

    // Runs n frames (virtual time when headless, paced to real time with a window).
    void runFrames(int n);
    // True once the engine has ended or the window was closed.
    bool finished() const;

    // One touch phase at design coordinates; false (no event) for a move or up without a down.
    bool touchDown(engine::Vec2 p);
    bool touchMove(engine::Vec2 p);
    bool touchUp(engine::Vec2 p);
    bool touching() const { return static_cast<bool>(m_touch); }
    // The back key pressed and released.
    void backKey();
    // The app goes to the background / returns.
    void enterBackground();
    void enterForeground();
    bool inBackground() const { return m_background; }
    // Writes the current frame as PNG; false with a message in `error`.
    bool screenshot(const std::string& name, std::string& error);

    // Called at the start of every frame before the engine steps, also while the app is in the
    // background (the desktop host's timed deliveries run here).
    void setFrameHook(std::function<void()> hook) { m_frameHook = std::move(hook); }
    // Headless runs only: called with the frame's waits for background work, before the frame
    // hook. Like those waits, its time is not the frame's work: a device never waits there (the
    // desktop host waits for a photo it prepares on a thread of its own, to hand it over at the
    // same frame on every run).
    void setWaitHook(std::function<void()> hook) { m_waitHook = std::move(hook); }
    // Runs once when the engine is ready, just before the game launches and chooses its first scene.
    void setLaunchHook(std::function<void()> hook) { m_launchHook = std::move(hook); }
    // Draws over every frame after the running scene (the desktop host's ads and toasts).
    void setOverlay(std::function<void(engine::Renderer&)> draw);

    const Options& options() const { return m_options; }
    bool headless() const { return m_options.headless; }
    double frameSeconds() const { return 1.0 / 60.0; }

private:
    void stepOneFrame();
    bool handleEvents();
    // The part of the teardown that other threads and stored state depend on.
    void stopEngine();
    // The scenes leave, the save writer empties its queue, and the process ends.
    [[noreturn]] void endProcess();
    // Frees the engine's memory and shuts SDL down.
    void releaseEngine();

    Options m_options;
    engine::Application* m_app = nullptr;
    std::unique_ptr<engine::HeadlessSurface> m_surface;
    std::unique_ptr<engine::SdlWindow> m_window;
    std::unique_ptr<engine::TtfFontRasterizer> m_fonts;
    std::unique_ptr<engine::TextRenderQueue> m_textQueue;  // renders label pixels off the engine thread
    engine::Renderer* m_renderer = nullptr;
    std::unique_ptr<OverlayRenderer> m_overlayRenderer;
    std::function<void(engine::Renderer&)> m_overlay;
    std::function<void()> m_frameHook;
    std::function<void()> m_waitHook;
    std::function<void()> m_launchHook;
    engine::RefPtr<engine::Touch> m_touch;
    bool m_background = false;
    // Headless frames drawn only for screenshots (TILVANOR_HEADLESS_DRAW=shots), see Runner.cpp.
    bool m_drawOnlyShots = false;
    bool m_quit = false;
    bool m_sdlStarted = false;
    bool m_launchFrameDrawn = false;
    int m_endStatus = -1;  // >= 0: end the process with it at destruction
    uint64_t m_lastTicks = 0;
};

}  // namespace desktop

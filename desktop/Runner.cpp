#include "desktop/Runner.h"

#include "BuildInfo.h"
#include "desktop/OverlayRenderer.h"
#include "desktop/SanitizerBuild.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/EngineThread.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/platform/SdlAudioBackend.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/TtfFontRasterizer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/TextRenderQueue.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace desktop {

namespace {

constexpr engine::Size kDesign{720, 1280};

// Times input the runner dispatches between frames, and the host's work before a frame, and counts
// it into the next frame, where a device's loop handles both. (The launch before the first frame is not a frame: the
// time to the first logo frame is measured from the outside.)
class WorkBeforeFrame {
public:
    WorkBeforeFrame() : m_start(std::chrono::steady_clock::now()) {}
    ~WorkBeforeFrame() {
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - m_start;
        engine::SceneManager::instance().addWorkBeforeFrame(spent.count());
    }
    WorkBeforeFrame(const WorkBeforeFrame&) = delete;
    WorkBeforeFrame& operator=(const WorkBeforeFrame&) = delete;

private:
    std::chrono::steady_clock::time_point m_start;
};

std::string defaultWriteDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tilvanor/";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tilvanor/";
    return "tilvanor-data/";
}

// Screenshot names are plain file names: no folders, no hidden files.
bool validShotName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() > 120) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

}  // namespace

Runner::Runner(Options options) : m_options(std::move(options)) {}

Runner::~Runner() {
    if (m_endStatus >= 0 && !kSanitizerBuild) endProcess();
    stopEngine();
    releaseEngine();
}

void Runner::endProcess() {
    // What is stored is stored first: the scene leaves (and stores what it keeps), then the save
    // writer finishes every queued file. Joining the threads that decode images, render text and
    // wait on the network, and freeing the scenes' nodes and pixels page by page, would only delay
    // the end of a process whose memory and threads the kernel takes back anyway.
    engine::SceneManager::instance().leaveForProcessEnd();
    engine::FileWriter::instance().flush();
    std::fflush(nullptr);
    std::_Exit(m_endStatus);
}

void Runner::stopEngine() {
    // Labels keep what they were given; the queue's thread stops after the text it is on.
    engine::setTextRenderQueue(nullptr);
    if (m_textQueue) m_textQueue->stop();
    // Scenes leave (and store what they keep) before anything they use goes away.
    engine::SceneManager::instance().reset();
    engine::EventDispatcher::instance().removeAllEventListeners();
    engine::TextureCache::instance().shutdown();
    engine::HttpClient::instance().shutdown();
    // Saves still queued, the leaving scenes' among them, are on disk before the process ends.
    engine::FileWriter::instance().shutdown();
}

void Runner::releaseEngine() {
    m_textQueue.reset();  // its fonts close
    engine::TextureCache::instance().removeAll();
    engine::drainAutoreleasePool();
    engine::SceneManager::instance().setRenderer(nullptr);
    engine::Audio::instance().reset();
    engine::setFontRasterizer(nullptr);
    m_fonts.reset();
    m_window.reset();
    m_surface.reset();
    if (m_sdlStarted) SDL_Quit();
}

bool Runner::start(engine::Application& app) {
    m_app = &app;
    engine::setEngineThread();
    if (m_options.headless) {
        // No window and no sound card: software drawing into memory. Sound goes to the engine's
        // simulated player, which checks and records every request but opens no device, so no
        // audio thread has to wind down at exit.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tilvanor: cannot start SDL: %s\n", SDL_GetError());
        return false;
    }
    m_sdlStarted = true;

    auto& files = engine::Files::instance();
    files.setSearchPaths({m_options.assets.empty() ? std::string(TILVANOR_ASSET_DIR) : m_options.assets});
    files.setWritablePath(m_options.writeDir.empty() ? defaultWriteDir() : m_options.writeDir);

    auto& clock = engine::Clock::instance();
    clock.setVirtual(m_options.headless);
    if (!m_options.now.empty()) {
        std::tm local{};
        if (!engine::Clock::parseLocal(m_options.now, local)) {
            std::fprintf(stderr, "tilvanor: --now needs YYYY-MM-DDTHH:MM:SS, not '%s'\n", m_options.now.c_str());
            return false;
        }
        clock.setLocalNow(local);
    }

    engine::SurfaceAttributes attributes;
    app.initSurfaceAttributes(attributes);
    if (m_options.headless) {
        m_surface = std::make_unique<engine::HeadlessSurface>(kDesign);
        if (!m_surface->ok()) return false;
        m_renderer = m_surface->renderer();
        engine::SceneManager::instance().setFrameSize(kDesign);
    } else {
        m_window = std::make_unique<engine::SdlWindow>("Tilvanor", kDesign);
        if (!m_window->ok()) return false;
        m_renderer = m_window->renderer();
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window->sdlWindow(), &w, &h);
        engine::SceneManager::instance().setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    }
    // The scene draws through the overlay renderer, which adds the host's overlay on top.
    m_overlayRenderer = std::make_unique<OverlayRenderer>(*m_renderer);
    m_overlayRenderer->setOverlay(m_overlay);
    // Software drawing is most of a headless frame's time, and many times more under the
    // sanitizers; their test runs set TILVANOR_HEADLESS_DRAW=shots so that frames are drawn only
    // for a screenshot, which shows the same picture because it draws the current state anyway.
    const char* draw = std::getenv("TILVANOR_HEADLESS_DRAW");
    m_drawOnlyShots = m_options.headless && draw && std::string(draw) == "shots";
    engine::SceneManager::instance().setRenderer(m_drawOnlyShots ? nullptr : m_overlayRenderer.get());
    engine::SceneManager::instance().setDesignResolution(kDesign, engine::ResolutionPolicy::ExactFit);
    engine::SceneManager::instance().setEndHook([this] { m_quit = true; });

    m_fonts = std::make_unique<engine::TtfFontRasterizer>();
    engine::setFontRasterizer(m_fonts.get());
    // Labels are measured with m_fonts on the engine thread and rendered by the queue's own
    // rasterizer, which gives the same pixels.
    m_textQueue = std::make_unique<engine::TextRenderQueue>(std::make_unique<engine::TtfFontRasterizer>());
    engine::setTextRenderQueue(m_textQueue.get());

    if (m_launchHook) m_launchHook();
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "tilvanor: the game did not start\n");
        return false;
    }
    m_lastTicks = SDL_GetTicks64();
    return true;
}

void Runner::setOverlay(std::function<void(engine::Renderer&)> draw) {
    m_overlay = std::move(draw);
    if (m_overlayRenderer) m_overlayRenderer->setOverlay(m_overlay);
}

void Runner::stepOneFrame() {
    const double dt = frameSeconds();
    const bool launchFrame = !m_launchFrameDrawn;
    if (m_options.headless) {
        if (!m_background) engine::Clock::instance().advance(dt);
        if (m_options.realTime) {
            // Virtual time still moves by exactly one frame; the wall clock is only waited for.
            const uint64_t target = m_lastTicks + static_cast<uint64_t>(dt * 1000.0);
            const uint64_t now = SDL_GetTicks64();
            if (now < target) SDL_Delay(static_cast<uint32_t>(target - now));
            m_lastTicks = std::max(target, now > target + 100 ? now : target);
        }
        // Virtual time would race the real network: every answer on the way arrives at the next
        // frame instead, so a headless run sees the same frames on any machine. A server that
        // does not answer holds a frame at most this long (its request times out by itself).
        engine::HttpClient::instance().waitUntilIdle(std::chrono::seconds(15));
        // The same for images decoding on the texture cache's workers: a device's frames keep
        // pace with the wall clock while they decode, virtual frames would run past them. The
        // launch frame leaves out the sheets that decode during the logo for later scenes, as a
        // device shows its first frame while they decode; every frame after it waits for them.
        engine::TextureCache::instance().waitUntilIdle(std::chrono::seconds(15), m_launchFrameDrawn);
        m_launchFrameDrawn = true;
        // And for label text rendered on the text queue: it shows at the frame after it was asked for.
        if (m_textQueue) m_textQueue->waitUntilIdle(std::chrono::seconds(15));
        if (m_waitHook) m_waitHook();
    } else {
        // Pace a window to 60 frames a second. The launch frame is drawn at once: nothing was
        // shown before it, so there is no earlier frame to keep the interval from.
        const uint64_t target = m_lastTicks + static_cast<uint64_t>(dt * 1000.0);
        const uint64_t now = SDL_GetTicks64();
        if (m_launchFrameDrawn && now < target) SDL_Delay(static_cast<uint32_t>(target - now));
        m_launchFrameDrawn = true;
        m_lastTicks = SDL_GetTicks64();
        handleEvents();
    }
    if (m_frameHook) {
        // The host's work (its online client's events, the answers it hands the game) runs on
        // the engine thread too, so it counts with the frame it comes before.
        const WorkBeforeFrame hostWork;
        m_frameHook();
    }
    engine::SceneManager::instance().stepFrame(static_cast<float>(dt));
    // Loading the mixer and its decoders and starting the device take longer than the launch
    // frame, and mapping their forty-odd libraries slows a frame drawn beside them; so they start
    // once that frame is shown, on a thread of their own. Sounds asked for before the device is
    // ready start once it is; SDL audio starts there too, and without a device the player is
    // simulated.
    if (launchFrame && !m_options.headless)
        engine::Audio::instance().openBackendInBackground(std::make_unique<engine::SdlAudioBackend>());
}

void Runner::runFrames(int n) {
    for (int i = 0; i < n && !finished(); ++i) stepOneFrame();
}

bool Runner::finished() const {
    return m_quit || engine::SceneManager::instance().isEnded();
}

bool Runner::touchDown(engine::Vec2 p) {
    if (m_touch) touchUp(m_touch->location());
    const WorkBeforeFrame dispatching;
    m_touch = engine::Touch::create(0, p);
    engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Began, m_touch.get());
    return true;
}

bool Runner::touchMove(engine::Vec2 p) {
    if (!m_touch) return false;
    const WorkBeforeFrame dispatching;
    m_touch->moveTo(p);
    engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Moved, m_touch.get());
    return true;
}

bool Runner::touchUp(engine::Vec2 p) {
    if (!m_touch) return false;
    const WorkBeforeFrame dispatching;
    engine::RefPtr<engine::Touch> touch = std::move(m_touch);
    m_touch.reset();
    if (touch->location() != p) touch->moveTo(p);
    engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Ended, touch.get());
    return true;
}

void Runner::backKey() {
    const WorkBeforeFrame dispatching;
    engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, true);
    engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, false);
}

void Runner::enterBackground() {
    if (m_background) return;
    m_background = true;
    if (m_app) m_app->applicationDidEnterBackground();
}

void Runner::enterForeground() {
    if (!m_background) return;
    m_background = false;
    if (m_app) m_app->applicationWillEnterForeground();
}

bool Runner::screenshot(const std::string& name, std::string& error) {
    if (!validShotName(name)) {
        error = "shot needs a plain file name (letters, digits, '_', '-', '.'), not '" + name + "'";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(m_options.screenshots, ec);
    std::string file = name;
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
    const std::string path = (std::filesystem::path(m_options.screenshots) / file).string();
    // Draw the current state so the shot shows what the last command did.
    if (m_drawOnlyShots) engine::SceneManager::instance().setRenderer(m_overlayRenderer.get());
    const size_t textsBefore = m_textQueue ? m_textQueue->submitted() : 0;
    engine::SceneManager::instance().drawScene();
    if (m_textQueue && m_textQueue->submitted() != textsBefore) {
        // Labels this draw showed first render on the text queue; the shot shows them with their
        // text, as one drawn on the engine thread would.
        m_textQueue->waitUntilIdle(std::chrono::seconds(15));
        engine::SceneManager::instance().drawScene();
    }
    if (m_drawOnlyShots) engine::SceneManager::instance().setRenderer(nullptr);
    const engine::Image image = m_renderer ? m_renderer->readPixels() : engine::Image{};
    if (image.empty() || !engine::savePng(image, path)) {
        error = "cannot write screenshot " + path;
        return false;
    }
    return true;
}

bool Runner::handleEvents() {
    SDL_Event e;
    auto toDesign = [](int x, int y) {
        return engine::SceneManager::instance().pixelToDesign({static_cast<float>(x), static_cast<float>(y)});
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                m_quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && m_window) {
                    m_window->updateOutputSize();
                    engine::SceneManager::instance().setFrameSize(
                        {static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) touchDown(toDesign(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (m_touch) touchMove(toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) touchUp(toDesign(e.button.x, e.button.y));
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                    e.key.keysym.sym == SDLK_AC_BACK)
                    engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, true);
                else if (e.key.keysym.sym == SDLK_F9)
                    m_background ? enterForeground() : enterBackground();
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                    e.key.keysym.sym == SDLK_AC_BACK)
                    engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, false);
                break;
            default:
                break;
        }
    }
    return !m_quit;
}

int Runner::runWindowLoop() {
    while (!finished()) {
        stepOneFrame();
        // While in the background the engine draws nothing; keep the window responsive.
        if (m_background) handleEvents();
    }
    return 0;
}

}  // namespace desktop

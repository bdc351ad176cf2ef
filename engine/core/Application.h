#pragma once
// The game's application object as the engine sees it: the platform calls it when the process
// has launched, when the app goes to the background and when it returns. Creating one registers
// it; the platform runner drives whichever is registered.

namespace engine {

// Bits of the drawing surface the game asks for before it is created.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The registered application, or nullptr.
    static Application* instance();

    // Asked before the drawing surface exists.
    virtual void initSurfaceAttributes(SurfaceAttributes& /*attributes*/) {}
    // The process has launched: set up and run the first scene. False aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app goes to the background / comes back.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine

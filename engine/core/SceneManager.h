#pragma once
// Holds the one running scene and steps the frame: host hand-overs, a pending scene change,
// actions and timers, drawing, then the autorelease pool. Also knows the design resolution and
// maps window pixels to design points.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Node;
class Renderer;
class Scene;

enum class ResolutionPolicy { ExactFit };

// What the frame loop measured of its own work since the stats were last taken.
struct FrameStats {
    uint64_t frames = 0;   // frames stepped while animating
    double longestMs = 0;  // wall-clock milliseconds of the longest one's engine-thread work
    std::string scene;     // layer class of the scene that frame ran in ("" for none)
};

class SceneManager {
public:
    static SceneManager& instance();

    // Runs the first scene at once.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the start of the next frame (the current call-back
    // finishes first); the old scene leaves and is destroyed, with no transition.
    void replaceScene(Scene* scene);
    // Ends the engine: the scene leaves and the runner's end hook is called after the frame.
    void end();
    bool isEnded() const { return m_ended; }
    void setEndHook(std::function<void()> hook) { m_endHook = std::move(hook); }
    Scene* runningScene() const { return m_running.get(); }
    // The scene that will run after the next frame starts, when a replacement is pending.
    Scene* pendingScene() const { return m_next.get(); }

    // Seconds between frames (1/60 by default).
    void setAnimationInterval(double seconds) { m_interval = seconds; }
    double animationInterval() const { return m_interval; }
    // Stops and restarts the frame loop (the app going to the background and back).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool displayStats() const { return m_displayStats; }

    // The design resolution; with exact fit the whole design area is stretched to the surface.
    void setDesignResolution(Size size, ResolutionPolicy policy);
    Size designResolution() const { return m_design; }
    Size visibleSize() const { return m_design; }
    Vec2 visibleOrigin() const { return {0, 0}; }
    // The drawing surface in pixels (the window's size).
    void setFrameSize(Size pixels) { m_frame = pixels; }
    Size frameSize() const { return m_frame; }
    // Window pixel (origin top-left, y down) to design point (origin bottom-left, y up).
    Vec2 pixelToDesign(Vec2 pixel) const;

    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* renderer() const { return m_renderer; }
    void setClearColor(Color4B c) { m_clear = c; }

    // One frame of dt seconds. Does nothing but hand-overs while the loop is stopped.
    void stepFrame(float dt);
    // Draws the running scene (stepFrame does this; the driver's shot uses it too).
    void drawScene();
    // Frames stepped while animating.
    uint64_t frameCount() const { return m_frames; }
    // The frames stepped since the last call and the longest of them, then starts counting anew.
    // Each frame is timed from its hand-overs to its pool drain, drawing included.
    FrameStats takeFrameStats();
    // Engine-thread work done between frames (input handed in by a runner that dispatches it
    // outside the frame step): it is counted into the next frame, where a device's loop does it.
    void addWorkBeforeFrame(double ms) { m_workBeforeFrameMs += ms; }
    // Drops the scenes and resets state (tests, shutdown).
    void reset();
    // The running scene leaves (it stores what it keeps and stops its actions) but is not freed:
    // for a process that ends straight after. Nothing runs or draws afterwards.
    void leaveForProcessEnd();

private:
    void swapInPendingScene();
    void recordFrame(double ms);

    RefPtr<Scene> m_running;
    RefPtr<Scene> m_next;
    Renderer* m_renderer = nullptr;
    std::function<void()> m_endHook;
    Size m_design{720, 1280};
    Size m_frame{720, 1280};
    Color4B m_clear{0, 0, 0, 255};
    double m_interval = 1.0 / 60.0;
    bool m_animating = true;
    bool m_displayStats = false;
    bool m_ended = false;
    bool m_endPending = false;
    uint64_t m_frames = 0;
    FrameStats m_stats;
    double m_workBeforeFrameMs = 0;
};

}  // namespace engine

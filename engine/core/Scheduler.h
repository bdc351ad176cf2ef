#pragma once
// Runs per-frame updates, interval timers and one-shot timers. Time moves only when tick(dt)
// is called by the frame step, so virtual time is exact: a 0.3 s one-shot fires on the frame
// where the accumulated time reaches 0.3 s (within a microsecond), once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
public:
    static Scheduler& instance();

    // Calls update(dt) of the target every frame, in order of scheduling.
    void scheduleUpdate(void* target, std::function<void(float)> update);
    void unscheduleUpdate(void* target);
    // See Node::schedule. repeat = -1 repeats forever; 0 fires once.
    void schedule(void* target, const std::string& key, std::function<void(float)> fn, float interval, int repeat,
                  float delay);
    void unschedule(void* target, const std::string& key);
    bool isScheduled(void* target, const std::string& key) const;
    // Removes the target's updates and timers.
    void unscheduleAll(void* target);
    // Paused targets keep their timers but do not advance.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Hook run every tick before updates and timers (the action manager).
    void setPreUpdateHook(std::function<void(float)> hook) { m_preUpdate = std::move(hook); }

    // Advances time by dt seconds: actions, then updates, then timers.
    void tick(float dt);
    // Total virtual seconds ticked so far.
    double elapsed() const { return m_elapsed; }
    // Frames ticked so far.
    uint64_t frames() const { return m_frames; }
    // Removes everything (tests).
    void reset();

private:
    struct Entry {
        void* target = nullptr;
        std::string key;  // empty for per-frame updates
        std::function<void(float)> fn;
        double interval = 0;
        int repeatsLeft = -1;  // -1 forever
        double delay = 0;
        double accumulated = 0;
        bool delayDone = false;
        bool alive = true;
        bool isUpdate = false;
    };
    std::shared_ptr<Entry> find(void* target, const std::string& key, bool isUpdate) const;
    bool paused(void* target) const;

    std::vector<std::shared_ptr<Entry>> m_updates;
    std::vector<std::shared_ptr<Entry>> m_timers;
    std::vector<void*> m_paused;
    std::function<void(float)> m_preUpdate;
    double m_elapsed = 0;
    uint64_t m_frames = 0;
};

// Time comparisons tolerate float frame intervals summing to slightly less than a duration.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine

#pragma once
// Decodes sound effects for a backend on a thread of its own, so that loading the game's effects
// never holds a frame. Finished decodes wait until the engine thread takes them; a callback on
// the loader's thread says when one is ready. The functions are for the engine thread.

#include "engine/audio/AudioBackend.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class EffectLoader {
public:
    struct Result {
        std::string path;
        std::unique_ptr<DecodedEffect> effect;  // nullptr when the decode failed
        std::string error;
    };

    // Decodes with `backend`, which must stay open while the loader lives; `decoded` runs on the
    // loader's thread after each decode.
    EffectLoader(AudioBackend& backend, std::function<void()> decoded);
    // Stops the thread after the decode it is in; queued paths are dropped.
    ~EffectLoader();
    EffectLoader(const EffectLoader&) = delete;
    EffectLoader& operator=(const EffectLoader&) = delete;

    // Queues the file behind the others (the thread starts with the first one).
    void enqueue(const std::string& path);
    // Moves a queued file to the front, because something waits to play it.
    void prioritise(const std::string& path);
    // Drops a queued file that has not started.
    void cancel(const std::string& path);
    // The decodes finished since the last call, in the order they finished.
    std::vector<Result> takeFinished();
    // Waits until nothing is queued or decoding, or `limit` has passed; true when idle.
    bool waitUntilIdle(std::chrono::milliseconds limit);

private:
    void run();

    AudioBackend& m_backend;
    std::function<void()> m_decoded;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::string> m_queue;
    std::vector<Result> m_finished;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace engine

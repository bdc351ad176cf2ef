#pragma once
// Opens a sound backend on a thread of its own: loading the sound library and starting the device
// take tens of milliseconds that the first frame need not wait for. The backend is not touched
// by anyone else until it is taken, so its functions run on one thread at a time.

#include "engine/audio/AudioBackend.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class BackendOpener {
public:
    // Starts opening `backend` at once; `finished` runs on the opening thread when open() has
    // returned, either way.
    BackendOpener(std::unique_ptr<AudioBackend> backend, std::function<void()> finished);
    // Waits for the open to return, then closes a backend nobody took.
    ~BackendOpener();
    BackendOpener(const BackendOpener&) = delete;
    BackendOpener& operator=(const BackendOpener&) = delete;

    // True once open() has returned.
    bool finished() const;
    // Waits until open() has returned or `limit` has passed; true when it has.
    bool waitUntilFinished(std::chrono::milliseconds limit);
    // After finished(): the open backend, or nullptr with the backend's reason in `error` when it
    // did not open. Only the first call gets it.
    std::unique_ptr<AudioBackend> take(std::string& error);

private:
    mutable std::mutex m_lock;
    std::condition_variable m_done;
    std::unique_ptr<AudioBackend> m_backend;
    std::function<void()> m_finished;
    bool m_finishedOpening = false;
    bool m_opened = false;
    std::string m_error;
    std::thread m_thread;
};

}  // namespace engine

/*
 * Runs open() on a new thread and leaves the outcome under m_lock, where other threads can poll
 * it, wait for it or take the backend. The opening thread uses m_backend without the lock, so
 * setting m_finishedOpening is what hands it over. The destructor joins first and only then looks
 * at what is left.
 */
#include "engine/audio/BackendOpener.h"

#include <utility>

namespace engine {

BackendOpener::BackendOpener(std::unique_ptr<AudioBackend> backend, std::function<void()> finished)
    : m_backend(std::move(backend)), m_finished(std::move(finished)) {
    // The thread owns the backend until it reports; nothing else reads m_backend meanwhile.
    m_thread = std::thread([this] {
        const bool opened = m_backend->open();
        // Read before the flag is set, because from then on take() may move the backend away.
        std::string error = opened ? std::string() : m_backend->lastError();
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_opened = opened;
            m_error = std::move(error);
            m_finishedOpening = true;
        }
        m_done.notify_all();
        // Called with the lock released, so the callback may use finished() or take() without
        // deadlock.
        if (m_finished) m_finished();
    });
}

BackendOpener::~BackendOpener() {
    if (m_thread.joinable()) m_thread.join();
    if (m_backend && m_opened) m_backend->close();
}

bool BackendOpener::finished() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_finishedOpening;
}

bool BackendOpener::waitUntilFinished(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_done.wait_for(lock, limit, [this] { return m_finishedOpening; });
}

std::unique_ptr<AudioBackend> BackendOpener::take(std::string& error) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_finishedOpening || !m_backend) {
        error = m_finishedOpening ? "the backend was taken already" : "the backend is still opening";
        return nullptr;
    }
    if (!m_opened) {
        error = m_error;
        m_backend.reset();
        return nullptr;
    }
    return std::move(m_backend);
}

}  // namespace engine

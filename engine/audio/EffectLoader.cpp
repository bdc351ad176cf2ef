/*
 * Feeds paths through a queue to one worker thread and gathers its results in m_finished, both
 * guarded by m_lock. run() pops a path, decodes it unlocked, stores the result and then calls the
 * callback; takeFinished() hands over the whole batch. While a path is being decoded it is in
 * neither list, so m_busy stands for it in the idle test.
 */
#include "engine/audio/EffectLoader.h"

#include <algorithm>
#include <utility>

namespace engine {

EffectLoader::EffectLoader(AudioBackend& backend, std::function<void()> decoded)
    : m_backend(backend), m_decoded(std::move(decoded)) {}

EffectLoader::~EffectLoader() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void EffectLoader::enqueue(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.push_back(path);
        // The new thread blocks on m_lock in run() until this scope ends.
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void EffectLoader::prioritise(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = std::find(m_queue.begin(), m_queue.end(), path);
    // A path that is not queued may already be decoding or finished, so nothing moves. Otherwise
    // a, b, c with c asked for becomes c, a, b.
    if (it == m_queue.end() || it == m_queue.begin()) return;
    m_queue.erase(it);
    m_queue.push_front(path);
}

void EffectLoader::cancel(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (auto it = std::find(m_queue.begin(), m_queue.end(), path); it != m_queue.end()) m_queue.erase(it);
    // Removing the last queued path can make the loader idle with no decode left to signal it.
    if (m_queue.empty() && !m_busy) m_idle.notify_all();
}

std::vector<EffectLoader::Result> EffectLoader::takeFinished() {
    std::lock_guard<std::mutex> lock(m_lock);
    return std::exchange(m_finished, {});
}

bool EffectLoader::waitUntilIdle(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_idle.wait_for(lock, limit, [this] { return m_queue.empty() && !m_busy; });
}

void EffectLoader::run() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        Result result;
        result.path = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        result.effect = m_backend.decodeChunk(result.path, result.error);
        lock.lock();
        // Stored under the same lock that clears m_busy, so a waiter that sees idle finds this
        // result in takeFinished().
        m_finished.push_back(std::move(result));
        m_busy = false;
        if (m_queue.empty()) m_idle.notify_all();
        if (m_decoded) {
            lock.unlock();
            m_decoded();
            lock.lock();
        }
    }
}

}  // namespace engine

#include "engine/core/EngineThread.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {
std::mutex g_queueLock;
std::vector<std::function<void()>> g_queue;
std::thread::id g_engineThread = std::this_thread::get_id();
}  // namespace

void runOnEngineThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queue.push_back(std::move(fn));
}

void drainEngineThreadQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        batch.swap(g_queue);
    }
    for (auto& fn : batch) fn();
}

bool isEngineThread() { return std::this_thread::get_id() == g_engineThread; }

void setEngineThread() { g_engineThread = std::this_thread::get_id(); }

}  // namespace engine

#include "engine/core/EngineThread.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {
std::mutex g_queueLock;
std::vector<std::function<void()>> g_queue;
// Taken from the queue but not run yet, because a frame's budget ran out; engine thread only.
// Always older than what is in g_queue, so running it first keeps the order of the calls.
std::deque<std::function<void()>> g_carried;
std::thread::id g_engineThread = std::this_thread::get_id();

void takeQueued() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        batch.swap(g_queue);
    }
    for (auto& fn : batch) g_carried.push_back(std::move(fn));
}
}  // namespace

void runOnEngineThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queue.push_back(std::move(fn));
}

void drainEngineThreadQueue() {
    takeQueued();
    while (!g_carried.empty()) {
        std::function<void()> fn = std::move(g_carried.front());
        g_carried.pop_front();
        fn();
    }
}

void drainEngineThreadQueueFor(std::chrono::microseconds budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    takeQueued();
    for (size_t ran = 0; !g_carried.empty(); ++ran) {
        // The clock is read every few calls only; a hand-over is usually far cheaper than that.
        if (ran % 64 == 63 && std::chrono::steady_clock::now() >= deadline) break;
        std::function<void()> fn = std::move(g_carried.front());
        g_carried.pop_front();
        fn();
    }
}

bool isEngineThread() { return std::this_thread::get_id() == g_engineThread; }

void setEngineThread() { g_engineThread = std::this_thread::get_id(); }

}  // namespace engine

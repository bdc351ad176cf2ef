#pragma once
// Hands work from any thread to the engine thread: the scene manager runs queued functions at the
// start of the next frame, in the order they were queued.

#include <chrono>
#include <functional>

namespace engine {

// Queues fn to run on the engine thread at the start of the next frame. Safe from any thread.
void runOnEngineThread(std::function<void()> fn);
// Runs everything queued so far, in order (the launch and tests call it). Engine thread only.
void drainEngineThreadQueue();
// Runs what is queued, in order, until the queue is empty or about `budget` has passed; the
// rest waits for the next call, still ahead of anything queued later. The frame step calls it,
// so a host that floods the game with calls slows their hand-over, not the frame rate.
void drainEngineThreadQueueFor(std::chrono::microseconds budget);
// True when called on the thread that runs the frame loop.
bool isEngineThread();
// Marks the calling thread as the engine thread (the runner does this once at start).
void setEngineThread();

}  // namespace engine

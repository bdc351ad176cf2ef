#pragma once
// Hands work from any thread to the engine thread: the scene manager runs queued functions at the
// start of the next frame, in the order they were queued.

#include <functional>

namespace engine {

// Queues fn to run on the engine thread at the start of the next frame. Safe from any thread.
void runOnEngineThread(std::function<void()> fn);
// Runs everything queued so far (the frame step calls it; tests may too). Engine thread only.
void drainEngineThreadQueue();
// True when called on the thread that runs the frame loop.
bool isEngineThread();
// Marks the calling thread as the engine thread (the runner does this once at start).
void setEngineThread();

}  // namespace engine

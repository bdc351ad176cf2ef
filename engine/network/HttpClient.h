#pragma once
// The engine's HTTP client: requests run on one worker thread (libcurl's multi interface) and
// each completion runs on the engine thread at the start of a frame, never on the worker. The
// worker opens libcurl when the first request starts it; without the library every request
// completes with an error that names it. A cancelled request never calls back. Redirects are followed at most 3 times
// and only to http or https addresses; every answer body has a cap. send, cancel and shutdown are for the engine
// thread.

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct CurlLibrary;

using HttpCallback = std::function<void(const HttpResponse&)>;
using HttpRequestId = uint64_t;

class HttpClient {
public:
    static HttpClient& instance();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request; `done` runs once on the engine thread unless the request is cancelled
    // first. A refused address also completes that way (with its error), never inside send.
    HttpRequestId send(HttpRequest request, HttpCallback done);
    // Drops the request: its transfer stops and its completion never runs. Unknown ids are ignored.
    void cancel(HttpRequestId id);
    // Requests sent and neither completed on the engine thread nor cancelled.
    size_t pendingCount() const;
    // Blocks until no sent request is still on the network (each has its completion queued for
    // the engine thread, or was cancelled), or `limit` passes; true when none is. Headless runs
    // call it before every frame so that answers arrive at the next frame, whatever the machine's
    // speed.
    bool waitUntilIdle(std::chrono::milliseconds limit);
    // Stops the worker and drops every request without calling back (application end, tests).
    // A later send starts a new worker.
    void shutdown();

    // At most this many redirects are followed.
    static constexpr long kMaxRedirects = 3;

private:
    HttpClient() = default;
    struct Job;
    struct Transfer;
    void workerLoop();
    void deliver(HttpRequestId id, HttpCallback done, HttpResponse response);
    // The worker is done with the request: its completion is queued.
    void finished(HttpRequestId id);
    // Wakes the worker from its wait on the network (m_lock held).
    void wakeWorker();
    // Completes every queued request with `reason` (m_lock held).
    void failQueued(const std::string& reason);

    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<Job>> m_incoming;
    std::vector<HttpRequestId> m_cancelled;
    std::set<HttpRequestId> m_live;     // sent, not yet delivered or cancelled
    std::set<HttpRequestId> m_working;  // sent, not yet finished on the worker nor cancelled
    std::condition_variable m_idle;     // signalled whenever m_working shrinks
    HttpRequestId m_nextId = 1;
    bool m_stop = false;
    void* m_multi = nullptr;              // the worker's CURLM, kept to wake it from other threads
    const CurlLibrary* m_curl = nullptr;  // set with m_multi
    std::string m_unavailable;            // why libcurl could not be opened, once the worker tried
    std::thread m_worker;
};

}  // namespace engine

#pragma once
// Sends HTTP requests on behalf of one object and cancels those still running when it goes away,
// so that no completion ever reaches a destroyed owner. Hold one as a member of the owner.

#include "engine/network/HttpClient.h"

#include <vector>

namespace engine {

class HttpRequestOwner {
public:
    HttpRequestOwner() = default;
    ~HttpRequestOwner() { cancelAll(); }
    HttpRequestOwner(const HttpRequestOwner&) = delete;
    HttpRequestOwner& operator=(const HttpRequestOwner&) = delete;

    // Sends through the engine's client; `done` runs on the engine thread unless cancelled.
    HttpRequestId send(HttpRequest request, HttpCallback done);
    // Cancels every request of this owner that has not completed yet.
    void cancelAll();
    // Requests of this owner still running.
    size_t pendingCount() const { return m_ids.size(); }

private:
    void forget(HttpRequestId id);
    std::vector<HttpRequestId> m_ids;
};

}  // namespace engine

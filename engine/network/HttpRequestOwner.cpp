#include "engine/network/HttpRequestOwner.h"

#include <algorithm>
#include <memory>

namespace engine {

HttpRequestId HttpRequestOwner::send(HttpRequest request, HttpCallback done) {
    // The completion may destroy the owner, so the id is forgotten before the callback runs. The
    // slot shares the id with the completion, which runs after send has returned it.
    auto slot = std::make_shared<HttpRequestId>(0);
    const HttpRequestId id =
        HttpClient::instance().send(std::move(request), [this, slot, done = std::move(done)](const HttpResponse& r) {
            forget(*slot);
            if (done) done(r);
        });
    *slot = id;
    m_ids.push_back(id);
    return id;
}

void HttpRequestOwner::cancelAll() {
    std::vector<HttpRequestId> ids;
    ids.swap(m_ids);
    for (HttpRequestId id : ids) HttpClient::instance().cancel(id);
}

void HttpRequestOwner::forget(HttpRequestId id) {
    m_ids.erase(std::remove(m_ids.begin(), m_ids.end(), id), m_ids.end());
}

}  // namespace engine

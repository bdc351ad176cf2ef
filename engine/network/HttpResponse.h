#pragma once
// The outcome of one HTTP request, handed to its completion on the engine thread.

#include <string>

namespace engine {

struct HttpResponse {
    // True when the exchange completed with a 2xx status and the body within its cap.
    bool succeeded = false;
    // The final HTTP status after redirects, 0 when no answer arrived.
    int statusCode = 0;
    // The answer body (bytes, not necessarily text); empty when the request failed before it.
    std::string body;
    // Why the request failed, one line; empty on success.
    std::string error;
    // The request's tag.
    std::string tag;
};

}  // namespace engine

#pragma once
// One HTTP request as the game asks for it: method, address, body, extra headers, its time-outs
// and the most body bytes it accepts in the answer.

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    // An http:// or https:// address; any other scheme fails the request.
    std::string url;
    // Sent as the body of a POST (may be empty); ignored for GET.
    std::string body;
    // Extra request headers, each as name and value.
    std::vector<std::pair<std::string, std::string>> headers;
    // Longest wait for the connection to the server.
    std::chrono::milliseconds connectTimeout{10000};
    // Longest wait with no data from the server once connected.
    std::chrono::milliseconds readTimeout{10000};
    // Longest time the whole exchange may take, so that a server trickling bytes cannot hold a
    // request forever.
    std::chrono::milliseconds totalTimeout{60000};
    // Largest answer body accepted; a longer one fails the request instead of filling memory.
    size_t maxBodyBytes = 1 << 20;
    // Free text handed back in the response, to tell requests apart.
    std::string tag;
};

}  // namespace engine

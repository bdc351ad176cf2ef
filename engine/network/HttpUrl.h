#pragma once
// Checks an address before it reaches the network: only http and https are fetched.

#include <string>

namespace engine {

// Empty when `url` is an http:// or https:// address with a host; otherwise why it is refused.
std::string httpUrlProblem(const std::string& url);

}  // namespace engine

#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace engine {

namespace {
std::mutex g_logLock;
void (*g_sink)(const std::string&) = nullptr;
}  // namespace

void logLine(const std::string& message) {
    std::lock_guard<std::mutex> lock(g_logLock);
    if (g_sink)
        g_sink(message);
    else
        std::fprintf(stderr, "tilvanor: %s\n", message.c_str());
}

void logOnce(const std::string& message) {
    // Bounded: messages built from outside input (names, sizes) are many and all different, and
    // remembering each for ever would grow without end. Past the bound the memory starts afresh,
    // so a message may then appear once more.
    constexpr size_t kMaxRemembered = 4096;
    static std::unordered_set<std::string> seen;
    {
        std::lock_guard<std::mutex> lock(g_logLock);
        if (seen.size() >= kMaxRemembered && !seen.count(message)) seen.clear();
        if (!seen.insert(message).second) return;
    }
    logLine(message);
}

void setLogSink(void (*sink)(const std::string&)) {
    std::lock_guard<std::mutex> lock(g_logLock);
    g_sink = sink;
}

}  // namespace engine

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
    static std::unordered_set<std::string> seen;
    {
        std::lock_guard<std::mutex> lock(g_logLock);
        if (!seen.insert(message).second) return;
    }
    logLine(message);
}

void setLogSink(void (*sink)(const std::string&)) {
    std::lock_guard<std::mutex> lock(g_logLock);
    g_sink = sink;
}

}  // namespace engine

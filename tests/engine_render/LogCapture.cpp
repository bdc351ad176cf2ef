/*
 * Routes engine log lines into one global list guarded by a mutex. That list is shared by all
 * captures, so two alive together would mix their lines, and destroying either one removes the
 * sink for both.
 */
#include "LogCapture.h"

#include "engine/core/Log.h"

#include <mutex>

namespace {
std::mutex g_lock;
std::vector<std::string> g_lines;

void collect(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_lines.push_back(line);
}
}  // namespace

LogCapture::LogCapture() {
    // Drops lines left over from an earlier capture.
    clear();
    engine::setLogSink(collect);
}

LogCapture::~LogCapture() { engine::setLogSink(nullptr); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_lines;
}

std::vector<std::string> LogCapture::linesWith(const std::string& text) const {
    std::vector<std::string> out;
    for (const std::string& line : lines())
        if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(g_lock);
    g_lines.clear();
}

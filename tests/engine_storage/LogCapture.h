#pragma once
// Collects the engine's log lines for the lifetime of the object instead of printing them.

#include <string>
#include <vector>

#include "engine/core/Log.h"

struct LogCapture {
    LogCapture() {
        lines().clear();
        engine::setLogSink([](const std::string& line) { lines().push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }
};

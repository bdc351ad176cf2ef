#pragma once
// Collects the engine's log lines while it is alive, so a test can check that bad input is
// reported exactly once and names the offending file.

#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Lines that contain the text.
    std::vector<std::string> linesWith(const std::string& text) const;
    void clear();
};

#pragma once
// The engine's one-line diagnostics. Bad input and missing assets are reported on standard error
// as a single line and the caller carries on.

#include <string>

namespace engine {

// Prints "tilvanor: <message>" on standard error.
void logLine(const std::string& message);
// Prints the message only the first time this exact text is seen (a missing file drawn every
// frame is reported once).
void logOnce(const std::string& message);
// Sends lines to a callback instead of standard error (tests capture them); empty restores stderr.
void setLogSink(void (*sink)(const std::string& line));

}  // namespace engine

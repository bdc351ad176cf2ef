/*
 * Turns single values into JSON text and returns them as strings, holding no state between calls.
 */
#include "desktop/JsonText.h"

#include <cmath>
#include <cstdio>

namespace desktop {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string jsonNumber(double value) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(value)) return "0";
    if (std::fabs(value - std::round(value)) < 1e-9 && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", std::round(value));
        std::string s = buf;
        // A tiny negative such as -1e-12 rounds to negative zero, which prints as "-0".
        return s == "-0" ? "0" : s;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

}  // namespace desktop

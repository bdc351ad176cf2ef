/*
 * Decides whether an address may be fetched by testing its scheme, then its host, then its
 * characters; the first failed test supplies the returned reason, and an empty string means
 * accepted.
 */
#include "engine/network/HttpUrl.h"

#include <cctype>

namespace engine {

namespace {
// Only `text` is lowered, so `prefix` must already be in lower case.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

std::string httpUrlProblem(const std::string& url) {
    size_t hostStart = 0;
    if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else
        return "not an http or https address: \"" + url + "\"";
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == ':') return "no host in \"" + url + "\"";
    // The cast lifts bytes from 0x80 up above the first test; where char is signed they would be
    // negative and refused.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "control or space character in \"" + url + "\"";
    return {};
}

}  // namespace engine

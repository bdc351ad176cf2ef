// The consent check's outside texts: the address check's HTTP answer body, the host's country and
// the consent-information host setting, read by the rules that decide on them; and any address
// through the check every HTTP request passes first. Each rule must hold for any bytes, and a
// detail page built from a setting must be an address the HTTP check lets through.

#include "FuzzSupport.h"

#include "consent/GdprRules.h"
#include "engine/network/HttpUrl.h"

#include <cctype>
#include <string>

namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

void checkUrl(const std::string& url) {
    if (!engine::httpUrlProblem(url).empty()) return;
    const size_t host = startsWithNoCase(url, "http://") ? 7 : 8;
    FUZZ_CHECK(host == 7 || startsWithNoCase(url, "https://"));
    FUZZ_CHECK(url.size() > host && url[host] != '/' && url[host] != ':');
    for (char c : url) FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && c != 0x7f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const std::string country(in.bytes(8));
    const std::string host(in.bytes(300));
    const std::string body(in.rest());

    // The manager reads the body up to its first NUL; the rule itself sees every byte.
    for (const std::string& b : {body, std::string(body.c_str())}) {
        const bool yes = !b.empty() && (b[0] == 'Y' || b[0] == 'y');
        FUZZ_CHECK(gdprIsConsentAnswer(b) == yes);
    }
    if (gdprIsEuCountry(country)) FUZZ_CHECK(country.size() >= 2 && !gdprIsNoCountry(country));
    if (gdprIsNoCountry(country)) FUZZ_CHECK(country.empty() || country.size() == 4);

    const std::string detail = gdprDetailUrl(host);
    if (!detail.empty()) {
        FUZZ_CHECK(detail.compare(0, 7 + host.size(), "http://" + host) == 0);
        FUZZ_CHECK(detail[7 + host.size()] == ':');
        FUZZ_CHECK(engine::httpUrlProblem(detail).empty());
    }
    checkUrl(host);
    checkUrl(body);
    return 0;
}

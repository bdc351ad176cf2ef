/*
 * Decides consent questions from plain text, with no state and no engine calls, so that the
 * manager only has to store and act on the results.
 */
#include "consent/GdprRules.h"

#include <cctype>

namespace {
// In the order they are compared.
constexpr const char* kEuCountries[] = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR",
                                        "GB", "GR", "HR", "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL",
                                        "PL", "PT", "RO", "SE", "SI", "SK", "IS", "LI", "NO"};

// toupper() is undefined for negative values, which a plain char may hold, hence the unsigned
// step.
char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
}  // namespace

bool gdprIsEuCountry(const std::string& country) {
    // Guards the two index reads below. Longer texts match by their start, so "deu" counts as
    // "DE".
    if (country.size() < 2) return false;
    for (const char* code : kEuCountries)
        if (upper(country[0]) == code[0] && upper(country[1]) == code[1]) return true;
    return false;
}

bool gdprIsNoCountry(const std::string& country) {
    if (country.empty()) return true;
    if (country.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i)
        if (upper(country[i]) != "NULL"[i]) return false;
    return true;
}

bool gdprIsConsentAnswer(const std::string& body) {
    return !body.empty() && upper(body[0]) == 'Y';
}

std::string gdprDetailUrl(const std::string& host) {
    // The empty test has to come before front(). Refusing every other character also keeps a port,
    // path or user part out: "a.b/c" gives "".
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return "";
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return "";
    return "http://" + host + ":33364/GdprServer/aosdesc.html";
}

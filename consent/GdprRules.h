#pragma once
// The consent decision's rules on plain text, apart from the manager that stores the answers.

#include <string>

// True when the first two characters of `country` name, in any letter case, a country of the
// European Union, the European Economic Area or the United Kingdom. Shorter texts match nothing.
bool gdprIsEuCountry(const std::string& country);
// True when the host reported no country: empty text or "null" in any letter case.
bool gdprIsNoCountry(const std::string& country);
// True when an address check's answer body says that consent applies: it starts with "Y" or "y".
bool gdprIsConsentAnswer(const std::string& body);
// The consent detail page on the consent-information host, or "" when the host is not a plain
// host name (letters, digits, dots and hyphens), so that a bad setting cannot point elsewhere.
std::string gdprDetailUrl(const std::string& host);

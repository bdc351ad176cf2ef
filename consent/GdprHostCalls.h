#pragma once
// The consent manager's calls to the static methods of the host class
// "com/quorvel/util/GdprManager", through the host port. Engine thread only.

#include <string>

// The class the three calls go to.
inline constexpr const char* kGdprHostClass = "com/quorvel/util/GdprManager";

// The device's country as the host reports it; "" when the host cannot be reached.
std::string gdpr_getDeviceCountry();
// The device's language as the host reports it; "" when the host cannot be reached.
std::string gdpr_getDeviceLanguage();
// Opens `url` in the host's browser.
void gdpr_openUrl(const std::string& url);

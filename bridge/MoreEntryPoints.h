#pragma once
// The argument handling of the host's cross-promotion class's native entry points, apart from
// JNI so that the JNI functions, the desktop host and the driver's `host` command share it. A
// missing text (a null Java string) is nothing; a text longer than its limit is dropped as if it
// were missing. The change itself runs on the engine thread, handed over when the host calls
// from a thread of its own.

#include <optional>
#include <string>

using HostText = std::optional<std::string>;

namespace hostentry {

// Longest address and longest other text accepted from the host, in bytes.
constexpr size_t kMaxMoreUrl = 2048;
constexpr size_t kMaxMoreText = 255;

// Starts the catalogue load: osKey "AOS_PACKAGE" (Android) or "iOS_APPID" (iOS), imgType "webp"
// or "png" (any letter case); screen not 0 selects four rows of three; noAuto 1 turns the
// automatic showing off. Any other key or type, or a missing osKey, imgType, ownAppId or url,
// does nothing; a missing country counts as empty.
void NativeMoreSet(const HostText& osKey, const HostText& imgType, const HostText& country, const HostText& ownAppId,
                   const HostText& url, int screen, int noAuto);
// A package installed on this device; a missing or empty one is ignored.
void NativeInstallPackage(const HostText& package);

}  // namespace hostentry

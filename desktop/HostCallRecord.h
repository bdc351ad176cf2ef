#pragma once
// One outbound host call as the desktop host saw it, and its JSON form for the driver's
// `hostlog` and the runner's --host-log file.

#include "bridge/HostPort.h"

#include <string>
#include <vector>

namespace desktop {

struct HostCallRecord {
    double t = 0;  // engine time of the call, seconds
    std::string className;
    std::string method;
    std::string signature;
    std::vector<HostArg> args;
};

// {"t": SECONDS, "method": NAME, "sig": JNI_SIGNATURE, "args": [...]}: an int as a number, a
// text as a string, a byte array as lower-case hex.
std::string hostCallJson(const HostCallRecord& call);

}  // namespace desktop

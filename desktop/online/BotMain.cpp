// tilvanor-bot: an online opponent that places a piece every --pace seconds.

#include "desktop/online/Bot.h"
#include "desktop/online/OnlineProtocol.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;

// Only sets the flag, since little else may be done in a signal handler; the loop in main() sees
// it within about 100 ms.
void onSignal(int) {
    g_stop = 1;
}

int usage() {
    std::fputs("usage: tilvanor-bot [--online HOST:PORT] [--pace SECONDS] [--room NAME]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string address = "127.0.0.1:1883";
    online::Bot::Options options;
    for (int i = 1; i + 1 < argc || i < argc; ++i) {
        // Each option takes a value, so a lone last argument ends here: with argc 2, i is 1 and 2
        // >= 2.
        if (i + 1 >= argc) return usage();
        const std::string arg = argv[i];
        const std::string value = argv[++i];
        if (arg == "--online") {
            address = value;
        } else if (arg == "--pace") {
            char* end = nullptr;
            options.pace = std::strtod(value.c_str(), &end);
            // strtod stops at the first character it cannot use, so "2s" fails on the 's'. An
            // empty value reads as 0 and fails the range, and the negated test refuses NaN too, as
            // comparisons with it are false.
            if (*end != '\0' || !(options.pace >= 0.01 && options.pace <= 3600)) {
                std::fprintf(stderr, "tilvanor-bot: --pace needs 0.01..3600 seconds, not '%s'\n", value.c_str());
                return 2;
            }
        } else if (arg == "--room") {
            if (!online::validRoom(value)) {
                std::fprintf(stderr, "tilvanor-bot: --room needs 1..32 of A-Z a-z 0-9 _ -, not '%s'\n", value.c_str());
                return 2;
            }
            options.room = value;
        } else {
            return usage();
        }
    }
    // Done after the loop so that the default address is split into host and port as well.
    if (!online::parseAddress(address, options.host, options.port)) {
        std::fprintf(stderr, "tilvanor-bot: --online needs HOST:PORT, not '%s'\n", address.c_str());
        return 2;
    }
    // Set before start(), so a signal during the connection attempt leads to an orderly stop.
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    online::Bot bot(options);
    std::string error;
    if (!bot.start(error)) {
        std::fprintf(stderr, "tilvanor-bot: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "tilvanor-bot: %s waiting in the lobby of %s\n", bot.clientId().c_str(), address.c_str());
    while (!g_stop && bot.connected()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Without a signal the loop can only have ended through a lost connection, which exits with 1.
    const bool lost = !g_stop;
    bot.stop();
    return lost ? 1 : 0;
}

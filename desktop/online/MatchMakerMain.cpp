// tilvanor-match: pairs players waiting in the online lobby. Its password for the broker comes
// from the file named by --password-file or from the TILVANOR_MATCH_PASSWORD environment
// variable, never from the command line (where other users could read it).

#include "desktop/online/MatchMaker.h"
#include "desktop/online/OnlineProtocol.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) {
    g_stop = 1;
}

int usage() {
    std::fputs("usage: tilvanor-match [--online HOST:PORT] [--password-file FILE]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string address = "127.0.0.1:1883";
    std::string passwordFile;
    for (int i = 1; i < argc; ++i) {
        // An option without its value fails this test and falls through to the usage text.
        if (std::strcmp(argv[i], "--online") == 0 && i + 1 < argc)
            address = argv[++i];
        else if (std::strcmp(argv[i], "--password-file") == 0 && i + 1 < argc)
            passwordFile = argv[++i];
        else
            return usage();
    }
    std::string host;
    int port = 0;
    if (!online::parseAddress(address, host, port)) {
        std::fprintf(stderr, "tilvanor-match: --online needs HOST:PORT, not '%s'\n", address.c_str());
        return 2;
    }
    std::string password;
    // A named file takes precedence: when it cannot be read the program ends and does not turn to
    // the environment variable.
    if (!passwordFile.empty()) {
        std::ifstream in(passwordFile);
        // Only the first line counts, without its newline. An entirely empty file fails here; an
        // empty first line is caught by the check for an empty password below.
        if (!in || !std::getline(in, password)) {
            std::fprintf(stderr, "tilvanor-match: cannot read the password file %s\n", passwordFile.c_str());
            return 2;
        }
    } else if (const char* env = std::getenv("TILVANOR_MATCH_PASSWORD")) {
        password = env;
    }
    if (password.empty()) {
        std::fputs("tilvanor-match: no password (--password-file FILE or TILVANOR_MATCH_PASSWORD)\n", stderr);
        return 2;
    }

    // Installed before start(), so a signal while connecting still reaches the orderly stop below.
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    online::MatchMaker maker(host, port, password);
    std::string error;
    if (!maker.start(error)) {
        std::fprintf(stderr, "tilvanor-match: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "tilvanor-match: pairing players on %s\n", address.c_str());
    while (!g_stop && maker.running()) {
        // Five rounds a second, so a lone wait is handed on about 200 ms after its hold ends at
        // the latest; a signal is noticed with the same delay.
        maker.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // Leaving the loop without a signal means the broker connection ended, which a supervisor can
    // tell by exit code 1.
    const bool lost = !g_stop;
    maker.stop();
    // Read after stop(), when the client's thread has ended and can add no more matches.
    std::fprintf(stderr, "tilvanor-match: %llu matches made\n", static_cast<unsigned long long>(maker.matchesMade()));
    return lost ? 1 : 0;
}

#include "app/DeviceId.h"

#include "app/GameGlobals.h"
#include "engine/core/Clock.h"

#include <cstdio>

namespace {

// 100-nanosecond intervals between 1582-10-15 (the start of the Gregorian calendar, which the
// UUID timestamp counts from) and 1970-01-01.
constexpr uint64_t kGregorianToUnix = 122192928000000000ull;

uint64_t wallSecondsNow() { return static_cast<uint64_t>(engine::Clock::instance().wallSeconds()); }

}  // namespace

int _rand() {
    g_nSeed = g_nSeed * 214013u + 2531011u;
    return static_cast<int>((g_nSeed >> 16) & 0x7fff);
}

void get_system_time(uint64_t* out) {
    const engine::Clock& clock = engine::Clock::instance();
    // The engine's wall clock counts whole seconds; the millisecond within the second comes from
    // the same elapsed time that moves it, so the two always agree.
    const uint64_t seconds = static_cast<uint64_t>(clock.wallSeconds());
    const uint64_t micros = static_cast<uint64_t>(clock.monotonicMs() % 1000) * 1000u;
    *out = seconds * 10000000u + micros * 10u + kGregorianToUnix;
}

void get_random(char* out) {
    g_nSeed = wallSecondsNow();
    for (int i = 0; i < 7; ++i) {
        const int r = _rand();
        out[2 * i] = static_cast<char>(r & 0xff);
        out[2 * i + 1] = static_cast<char>((r >> 8) & 0xff);
    }
}

int M_Create_UUID(char* out) {
    uint64_t t = 0;
    get_system_time(&t);

    char node[14];
    get_random(node);
    node[0] = static_cast<char>(node[0] | 0x01);  // a random node sets the multicast bit

    g_nSeed = wallSecondsNow();
    const int r = _rand();
    const unsigned clockHigh = ((static_cast<unsigned>(r) >> 8) & 0x3f) | 0x80;
    const unsigned clockLow = static_cast<unsigned>(r) & 0xff;

    const unsigned timeLow = static_cast<unsigned>(t & 0xffffffffu);
    const unsigned timeMid = static_cast<unsigned>((t >> 32) & 0xffff);
    const unsigned timeHigh = static_cast<unsigned>((t >> 48) & 0xffff) | 0x1000;  // version 1
    std::snprintf(out, 25, "%8.8X-%4.4X-%4.4X-%2.2X%2.2X-", timeLow, timeMid, timeHigh, clockHigh, clockLow);
    for (int i = 0; i < 6; ++i)
        std::snprintf(out + 24 + 2 * i, 3, "%2.2X", static_cast<unsigned>(static_cast<unsigned char>(node[i])));
    return 1;
}

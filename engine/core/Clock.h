#pragma once
// The engine's clock. Every time the game reads (monotonic milliseconds, the wall clock and the
// local date) comes from here, never straight from the C library, so a headless run with a
// start time and virtual frames is deterministic.

#include <cstdint>
#include <ctime>
#include <string>

namespace engine {

class Clock {
public:
    static Clock& instance();

    // Milliseconds since the engine started (virtual time when virtual).
    int64_t monotonicMs() const;
    // Seconds since the epoch (UTC), like time().
    int64_t wallSeconds() const;
    // The local date and time now (fields as in struct tm: years since 1900, month 0..11).
    std::tm localTime() const;

    // Virtual mode: time moves only by advance() (the headless runner calls it every frame).
    void setVirtual(bool on);
    bool isVirtual() const { return m_virtual; }
    void advance(double seconds);
    // Sets the local wall clock to the given local time now (the runner's --now); it then moves
    // with the engine's time, virtual or real.
    void setLocalNow(const std::tm& local);
    // Parses "YYYY-MM-DDTHH:MM:SS"; false on anything else.
    static bool parseLocal(const std::string& text, std::tm& out);
    // Back to the real clock (tests).
    void reset();

private:
    Clock();
    double elapsedSeconds() const;

    bool m_virtual = false;
    double m_virtualElapsed = 0;
    int64_t m_realStartNs = 0;
    // Local wall clock at elapsed time zero, as seconds of a UTC-like count of local time, and
    // the local zone's offset from UTC, so that both local fields and the epoch are available.
    int64_t m_localStart = 0;
    int64_t m_utcOffset = 0;
};

}  // namespace engine

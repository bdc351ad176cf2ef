/*
 * Derives each reading from one elapsed-time figure: steady-clock time since m_realStartNs, or
 * m_virtualElapsed in virtual mode. The wall clock and the local date add that figure to
 * m_localStart, so setting the time or switching the mode only moves a starting point. The
 * constructor calls reset(), so the first use of instance() fixes time zero.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cstdio>

namespace engine {

namespace {
int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

Clock::Clock() { reset(); }

void Clock::reset() {
    m_virtual = false;
    m_virtualElapsed = 0;
    m_realStartNs = steadyNs();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    m_utcOffset = local.tm_gmtoff;
    m_localStart = static_cast<int64_t>(now) + m_utcOffset;
}

double Clock::elapsedSeconds() const {
    if (m_virtual) return m_virtualElapsed;
    return static_cast<double>(steadyNs() - m_realStartNs) / 1e9;
}

int64_t Clock::monotonicMs() const { return static_cast<int64_t>(elapsedSeconds() * 1000.0); }

int64_t Clock::wallSeconds() const { return m_localStart + static_cast<int64_t>(elapsedSeconds()) - m_utcOffset; }

std::tm Clock::localTime() const {
    const std::time_t local = static_cast<std::time_t>(m_localStart + static_cast<int64_t>(elapsedSeconds()));
    std::tm out{};
    gmtime_r(&local, &out);  // local time kept as a UTC-like count, so gmtime gives its fields
    return out;
}

void Clock::setVirtual(bool on) {
    if (on == m_virtual) return;
    // Keep the elapsed time continuous across the switch.
    const double now = elapsedSeconds();
    m_virtual = on;
    if (on) {
        m_virtualElapsed = now;
    } else {
        // Places the start in the past so that the reading carries on: after 5 virtual seconds it
        // lies 5 seconds before now.
        m_realStartNs = steadyNs() - static_cast<int64_t>(now * 1e9);
    }
}

void Clock::advance(double seconds) {
    if (m_virtual) m_virtualElapsed += seconds;
}

void Clock::setLocalNow(const std::tm& local) {
    std::tm copy = local;
    // Elapsed time is taken off because the readers add it back: 12:00:00 set after 30 seconds
    // stores 11:59:30.
    m_localStart = static_cast<int64_t>(timegm(&copy)) - static_cast<int64_t>(elapsedSeconds());
}

bool Clock::parseLocal(const std::string& text, std::tm& out) {
    int y, mo, d, h, mi, s;
    char tail;
    // The extra %c catches trailing text: an exact match converts 6 items, one more character
    // makes it 7 and fails.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || h < 0 || mi < 0 || s < 0) return false;
    out = std::tm{};
    out.tm_year = y - 1900;
    out.tm_mon = mo - 1;
    out.tm_mday = d;
    out.tm_hour = h;
    out.tm_min = mi;
    out.tm_sec = s;
    return true;
}

}  // namespace engine

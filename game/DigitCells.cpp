/*
 * Limits each value to what its digits can show, then splits it by division and remainder.
 */
#include "game/DigitCells.h"

#include <algorithm>

std::array<int, 4> clockDigits(double seconds) {
    const long whole = seconds > 0 ? static_cast<long>(seconds) : 0;
    // Only the minutes are capped: 6125 seconds is 102:05 and shows as 99:05.
    const long minutes = std::min(whole / 60, 99L);
    const long rest = whole % 60;
    return {static_cast<int>(minutes / 10), static_cast<int>(minutes % 10), static_cast<int>(rest / 10),
            static_cast<int>(rest % 10)};
}

std::array<int, 2> hintCountDigits(int hints) {
    const int shown = std::clamp(hints, 0, 99);
    return {shown / 10, shown % 10};
}

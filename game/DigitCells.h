#pragma once
// Which glyph cells of a digit strip show a number: the clock as mm:ss and the hint count as
// two digits. No engine types.

#include <array>

// Tens of minutes, minutes, tens of seconds, seconds of a play time in seconds; whole seconds
// only, the minutes stop at 99 while the seconds keep running. A negative time shows 00:00.
std::array<int, 4> clockDigits(double seconds);

// The two digits of a hint count, at most 99 (and at least 0).
std::array<int, 2> hintCountDigits(int hints);

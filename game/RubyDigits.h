#pragma once
// Which glyph cells show the player's rubies in six digit places, right-aligned. No engine types.

#include <array>

// The digits of the ruby count (0..999999; more shows 999999, less shows 0) for places 0..5,
// the last place holding the last digit; -1 marks a leading place left empty.
std::array<int, 6> rubyCountDigits(int rubies);

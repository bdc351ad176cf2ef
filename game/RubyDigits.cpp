/*
 * Splits a ruby count into right-aligned decimal digits.
 */
#include "game/RubyDigits.h"

#include <algorithm>

std::array<int, 6> rubyCountDigits(int rubies) {
    int rest = std::clamp(rubies, 0, 999999);
    std::array<int, 6> places{};
    places.fill(-1);
    int place = 5;
    // Runs at least once, so 0 still shows one digit.
    do {
        places[static_cast<size_t>(place--)] = rest % 10;
        rest /= 10;
    } while (rest > 0 && place >= 0);
    return places;
}

/*
 * Integer arithmetic for the deal, with randomness drawn only from the caller's source, so the
 * same draws repeat the same deal.
 */
#include "game/DealRules.h"

int dealPerFrameFor(int side) {
    if (side >= 15) return 10;
    if (side >= 10) return 5;
    return 1;
}

int dealFrameCount(int pieces, int perFrame) {
    if (pieces <= 0 || perFrame <= 0) return 0;
    // Rounds up: 225 pieces at 10 a frame give 234 / 10 = 23 frames, the last dropping 5.
    return (pieces + perFrame - 1) / perFrame;
}

int spinDivisorFor(int side) {
    switch (side) {
        case 3:
            return 3;
        case 5:
            return 4;
        case 10:
            return 7;
        default:
            return 10;
    }
}

int startRotation(const RandomSource& rand, int divisor) {
    // Testing the divisor first keeps zero from dividing and uses up no draw.
    if (divisor <= 0 || rand() % divisor != 0) return 0;
    return 90 * (1 + rand() % 3);
}

std::vector<int16_t> drawPermutation(int n, const RandomSource& rand) {
    std::vector<int16_t> left;
    left.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) left.push_back(static_cast<int16_t>(i));
    std::vector<int16_t> order;
    order.reserve(left.size());
    for (int i = 0; i < n; ++i) {
        // For n = 3, draws 4, 3, 0 give indexes 1, 1, 0 and the order 1, 2, 0.
        const size_t at = static_cast<size_t>(rand() % (n - i));
        order.push_back(left[at]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return order;
}

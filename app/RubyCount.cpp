#include "app/RubyCount.h"

#include <limits>

int32_t addRubies(int32_t owned, int64_t amount) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    // Both operands fit 33 bits after clamping the amount, so the 64-bit sum cannot overflow.
    if (amount > kMax - kMin) amount = kMax - kMin;
    if (amount < kMin - kMax) amount = kMin - kMax;
    const int64_t sum = static_cast<int64_t>(owned) + amount;
    return static_cast<int32_t>(sum > kMax ? kMax : sum < kMin ? kMin : sum);
}

#pragma once
// Ruby arithmetic that cannot wrap: a stored count near the largest 32-bit value that earns more
// rubies stays at that value instead of turning negative.

#include <cstdint>

// owned + amount, held within the range of a 32-bit count.
int32_t addRubies(int32_t owned, int64_t amount);

#pragma once
// The player's total star count, read from the star table. No engine types.

#include <cstdint>

// The stars of every picture a player can see: all level bytes of the ten first pictures
// (records 0..9) and the bytes of 1..3 stars of the hundred pictures of records 60..159 and the
// fifty photo slots of records 260..309, so that locks (99) and empty slots (100) count nothing.
// `table` holds the 1240 bytes of the star table.
int16_t starTotal(const signed char* table);

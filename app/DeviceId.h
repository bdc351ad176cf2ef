#pragma once
// The installation's identifier: a 36-character text in the layout of a time-based UUID
// (version 1, random node), upper-case hexadecimal "XXXXXXXX-XXXX-1XXX-YXXX-XXXXXXXXXXXX" with Y
// one of 8, 9, A, B. It is made once, on the first launch, and its last 12 characters are the
// player's visible ID. The generator is the game's own (g_nSeed), seeded from the engine's wall
// clock, so it does not disturb rand().

#include <cstdint>

// The next value 0..32767 of the identifier's generator.
int _rand();
// The engine's wall clock as 100-nanosecond intervals since 1582-10-15 00:00 UTC.
void get_system_time(uint64_t* out);
// Seeds the generator with the current second and fills 14 bytes with its values.
void get_random(char* out);
// Writes a new identifier and its terminating zero (37 bytes) to out; returns 1.
int M_Create_UUID(char* out);

#pragma once
// The arithmetic of the deal: how many pieces drop each frame, how often a piece starts turned,
// and how the drop order and the tray order are drawn from the C library's random numbers.
// No engine types, so the rules can be checked against tables.

#include <cstdint>
#include <functional>
#include <vector>

// A source of random numbers as rand() gives them (non-negative).
using RandomSource = std::function<int()>;

// Pieces the deal drops in one frame for a side of 3, 5, 10 or 15 pieces: 1, 1, 5, 10.
int dealPerFrameFor(int side);

// Frames of drops a deal of `pieces` takes at `perFrame` pieces a frame (the last one may be short).
int dealFrameCount(int pieces, int perFrame);

// One in how many pieces starts turned when the rotation option is on: 3, 4, 7 or 10 for sides
// 3, 5, 10, 15.
int spinDivisorFor(int side);

// The starting rotation of one piece with the rotation option on: a piece is turned when
// rand() mod divisor is 0, and then by 90, 180 or 270 degrees for a second rand() mod 3 of
// 0, 1, 2. Draws one number for an upright piece, two for a turned one.
int startRotation(const RandomSource& rand, int divisor);

// A random order of 0..n-1: for each place, the element at index rand() mod (number left) of
// the elements not yet taken, in their original order.
std::vector<int16_t> drawPermutation(int n, const RandomSource& rand);

/*
 * Stateless arithmetic for a hint's flight time, turn and target cell, in which no function
 * depends on another.
 */
#include "game/HintRules.h"

#include <cstdlib>

namespace {
constexpr float kFarFlight = 300;
constexpr int kPictureSize = 660;
}  // namespace

float hintFlightSeconds(float distance) {
    return distance > kFarFlight ? 0.3f : 0.2f;
}

bool hintTurnsPiece(float rotation) {
    return std::abs(static_cast<int>(rotation)) % 360 != 0;
}

CellOffset hintCellOffset(int piece, int side) {
    if (side <= 0) return {0, 0};
    const int cell = kPictureSize / side;
    const int row = piece / side;
    const int column = piece % side;
    // With side 5 the cells are 132 points, so piece 7 (row 1, column 2) gives (0, 132).
    return {static_cast<float>(-kPictureSize / 2 + cell / 2 + column * cell),
            static_cast<float>(kPictureSize / 2 - cell / 2 - row * cell)};
}

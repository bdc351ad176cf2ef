// The hint's arithmetic: flight time by distance, when a piece turns upright on the way, and the
// centre of a piece's cell where the effect plays.

#include "game/HintRules.h"

#include <gtest/gtest.h>

namespace {

TEST(HintRules, FlightTakesLongerOnlyFromFartherThanThreeHundredPoints) {
    const struct {
        float distance, seconds;
    } cases[] = {{0, 0.2f}, {299.9f, 0.2f}, {300, 0.2f}, {300.1f, 0.3f}, {900, 0.3f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(hintFlightSeconds(c.distance), c.seconds) << c.distance;
}

TEST(HintRules, PieceTurnsUnlessItsWholeDegreesAreAMultipleOf360) {
    const struct {
        float rotation;
        bool turns;
    } cases[] = {{0, false}, {360, false}, {-720, false}, {359.9f, true}, {360.7f, false},
                 {90, true}, {-90, true},  {270, true},   {0.5f, false},  {-0.5f, false}};
    for (const auto& c : cases) EXPECT_EQ(hintTurnsPiece(c.rotation), c.turns) << c.rotation;
}

TEST(HintRules, EffectPlaysAtTheCentreOfThePiecesCell) {
    const struct {
        int piece, side;
        float x, y;
    } cases[] = {
        {0, 3, -220, 220},    {4, 3, 0, 0},        {8, 3, 220, -220},  {2, 3, 220, 220},
        {6, 3, -220, -220},   {0, 5, -264, 264},   {24, 5, 264, -264}, {0, 15, -308, 308},
        {224, 15, 308, -308}, {16, 15, -264, 264},  // row 1, column 1 of 44-point cells
        {99, 10, 297, -297},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.piece) + " of side " + std::to_string(c.side));
        const CellOffset cell = hintCellOffset(c.piece, c.side);
        EXPECT_FLOAT_EQ(cell.x, c.x);
        EXPECT_FLOAT_EQ(cell.y, c.y);
    }
}

}  // namespace

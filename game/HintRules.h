#pragma once
// The arithmetic of a hint: how long a hinted piece flies home, whether it turns upright on the
// way, and where on the picture the hint effect plays. No engine types.

// Seconds of the flight home: 0.3 from farther than 300 points, else 0.2.
float hintFlightSeconds(float distance);

// True when a piece at this rotation turns upright during the flight: its rotation in whole
// degrees, without sign, is not a multiple of 360.
bool hintTurnsPiece(float rotation);

// Centre of piece k's cell (row k / side, column k mod side; cells of 660 / side whole points)
// relative to the centre of the 660-point picture, y up.
struct CellOffset {
    float x, y;
};
CellOffset hintCellOffset(int piece, int side);

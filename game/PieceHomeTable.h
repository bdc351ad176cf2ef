#pragma once
// Home positions of the pieces: where the centre of each piece lies when it sits in its place in
// the picture, in design points (picture top-left corner at (30, 970), y up), before the visible
// origin is added. The values follow from the piece masks and are generated with them
// (tools/assetgen, homegen), then compiled into the game library as constant data.

struct PieceHome {
    float x, y;
};

// Raw tables by shape set (0..2) and piece index (row * side + column), one per level.
extern const PieceHome g_pieceHomes3[3][9];
extern const PieceHome g_pieceHomes5[3][25];
extern const PieceHome g_pieceHomes10[3][100];
extern const PieceHome g_pieceHomes15[3][225];

// The home of a piece by level (0..3 for sides 3, 5, 10, 15), shape set (0..2) and piece index.
// Out-of-range arguments give (0, 0).
const PieceHome& pieceHome(int level, int set, int piece);

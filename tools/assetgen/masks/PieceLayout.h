#pragma once
// The geometry of one piece-shape set: which piece of every inner edge carries the tab, how deep
// the tab reaches, where along the edge it sits, and by how much the straight body line of the
// edge is moved on the blank side. The mask painter draws exactly this; the cutting rule turns
// it into the home-position table.

#include <vector>

namespace assetgen {

inline constexpr int kMaskSize = 660;
inline constexpr int kLevelSides[4] = {3, 5, 10, 15};

// The outline of a round tab, in multiples of its depth: an elliptical knob, a straight neck and
// two quarter-circle fillets where the neck meets the edge line.
struct TabStyle {
    double knobAlong;  // knob semi-axis along the edge
    double knobDepth;  // knob semi-axis across the edge
    double neck;       // neck half-width
    double fillet;     // fillet radius
};

struct EdgeTab {
    // true: the tab belongs to the top/left piece and points right/down into the other piece.
    bool forward = true;
    int depth = 0;  // pixels of the tab beyond the cell line, 1..tabReach
    // Extent of the blank piece's body beyond its cell line on this side (-1, 0 or +1): the
    // straight part of the edge moves by a pixel where a home position needs it.
    int blankShift = 0;
    int along = 0;  // tab centre offset from the middle of the edge, pixels
};

struct PieceLayout {
    int side = 0;
    int set = 0;
    int cell = 0;
    TabStyle style{};
    // Edge between columns c-1 and c in row r: vertical[r * (side - 1) + c - 1].
    std::vector<EdgeTab> vertical;
    // Edge between rows r-1 and r in column c: horizontal[(r - 1) * side + c].
    std::vector<EdgeTab> horizontal;

    const EdgeTab& verticalEdge(int row, int col) const { return vertical[row * (side - 1) + col - 1]; }
    const EdgeTab& horizontalEdge(int row, int col) const { return horizontal[(row - 1) * side + col]; }
};

// Deepest tab allowed for a side: 3/11 of a cell (60, 36, 18, 12 pixels).
inline int tabReach(int side) { return 3 * (kMaskSize / side) / 11; }

// Home-position targets the layout of a level and set must reproduce, in doubled pixels
// (2x, 2y, so half pixels are exact); piece index order, fewer than side*side entries when only
// the first pieces are fixed.
struct HomeTarget {
    int x2, y2;
};
std::vector<HomeTarget> homeTargets(int side, int set);

// The layout of a shape set (set 0..2) for a side of 3, 5, 10 or 15. Deterministic; solved so
// that cutting its mask yields homeTargets(side, set). Aborts if no layout exists.
const PieceLayout& pieceLayout(int side, int set);

}  // namespace assetgen

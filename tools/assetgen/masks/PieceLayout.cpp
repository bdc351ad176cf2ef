#include "PieceLayout.h"

#include "SplitMix.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <span>

namespace assetgen {

namespace {

// How the cutting rule sees a piece: its bounding box is its cell grown by an "extent" on each
// side (the tab depth on a tab side, the body shift on a blank side, 0 on the picture border).
// The home position is the box centre placed at (30, 970), so in doubled pixels
//   2x = 60 + 2*c*cell + cell + (right - left),   2y = 1940 - 2*r*cell - cell + (top - bottom).
// Rows and columns therefore decouple: along one row the horizontal extents form a chain of
// pieces joined by the row's vertical edges, and likewise down a column. Each chain is solved on
// its own for "last - first" per piece (right - left along a row, bottom - top down a column).
//
// Example, side 3 set 0: piece 0 at (170, 860) is 30 pixels right of its cell centre (140, 860),
// so its right tab is 60 deep and it has no other tab. Piece 4 at (360.5, 609.5) needs
// bottom - top = 61: its top is the blank of piece 1's 60-pixel tab, and a 61-pixel tab down is
// over the limit, so the straight line between pieces 1 and 4 moves down one pixel (top = -1)
// and the tab down stays at 60. That is the only moved line in all twelve layouts: the solver
// tries every chain without moved lines first.

struct HomeValue {
    double x, y;
};

// The fixed home positions. Side 3 is fixed for all three sets; of the larger sides only the
// first pieces of set 0 are fixed, the rest follows from the freely chosen layout.
const std::array<std::array<HomeValue, 9>, 3> kSide3 = {{
    {{{170, 860}, {389.5, 830}, {580, 830}, {140, 670}, {360.5, 609.5}, {580, 640}, {140, 450}, {330, 420}, {550, 450}}},
    {{{140, 860}, {330.5, 860}, {550.5, 830.5}, {140, 640}, {330.5, 669.5}, {550.5, 640}, {140, 420}, {360, 449.5}, {580, 449.5}}},
    {{{169.5, 830.5}, {360, 860}, {550.5, 860}, {140, 611}, {330.5, 669.5}, {550.5, 640}, {140, 420}, {360, 449.5}, {580, 420}}},
}};
const std::vector<HomeValue> kSide5Set0 = {{114, 886}, {228, 886}, {360, 904}, {510, 904}, {624, 904}};
const std::vector<HomeValue> kSide10Set0 = {{72, 928}, {129, 928}, {195, 937}, {270, 928}};
const std::vector<HomeValue> kSide15Set0 = {{58, 948}, {96, 942}, {140, 942}, {190, 948}};

// Tab outlines per set, in multiples of the tab depth: set 1 a classic ball, set 2 a broad oval
// cap, set 3 a small ball on a long neck.
constexpr TabStyle kStyles[3] = {
    {0.40, 0.40, 0.18, 0.15},
    {0.62, 0.36, 0.22, 0.20},
    {0.33, 0.33, 0.14, 0.22},
};

struct ChainEdge {
    bool forward;
    int depth;
    int shift;
};

class ChainSolver {
public:
    ChainSolver(std::vector<std::optional<int>> targets, int reach, SplitMix& rng)
        : m_targets(std::move(targets)), m_reach(reach), m_minDepth(reach / 2), m_rng(rng) {}

    // Straight body lines are moved only when no layout without a moved line exists.
    bool solve(std::vector<ChainEdge>& out) {
        const uint64_t seed = m_rng.next();
        for (bool allowShift : {false, true}) {
            SplitMix local(seed);
            m_choice = &local;
            m_allowShift = allowShift;
            m_edges.clear();
            if (step(0, 0)) {
                out = m_edges;
                return true;
            }
        }
        return false;
    }

private:
    // Depths to try for a free tab: a random one from the upper quarter first, then the rest.
    std::vector<int> depthOrder() {
        std::vector<int> order;
        const int preferred = m_choice->between(m_reach - m_reach / 4, m_reach);
        order.push_back(preferred);
        for (int d = m_reach; d >= m_minDepth; --d)
            if (d != preferred) order.push_back(d);
        return order;
    }

    bool tryEdge(size_t piece, ChainEdge edge, int nextFirst) {
        m_edges.push_back(edge);
        if (step(piece + 1, nextFirst)) return true;
        m_edges.pop_back();
        return false;
    }

    // Piece `piece` starts with the extent `first`; choose the edge after it.
    bool step(size_t piece, int first) {
        const std::optional<int>& target = m_targets[piece];
        if (piece + 1 == m_targets.size()) return !target || *target == -first;  // border: extent 0
        constexpr int kAllShifts[3] = {0, -1, 1};
        const std::span<const int> shifts(kAllShifts, m_allowShift ? 3 : 1);
        if (target) {
            const int need = *target + first;  // the extent this piece needs on its far side
            if (need >= m_minDepth && need <= m_reach)
                for (int s : shifts)
                    if (tryEdge(piece, {true, need, s}, s)) return true;
            if (need >= -1 && need <= 1 && (need == 0 || m_allowShift))
                for (int d : depthOrder())
                    if (tryEdge(piece, {false, d, need}, d)) return true;
            return false;
        }
        const bool forwardFirst = m_choice->chance(0.5);
        for (int pass = 0; pass < 2; ++pass) {
            const bool forward = (pass == 0) == forwardFirst;
            for (int d : depthOrder())
                for (int s : shifts)
                    if (tryEdge(piece, {forward, d, s}, forward ? s : d)) return true;
        }
        return false;
    }

    std::vector<std::optional<int>> m_targets;
    int m_reach, m_minDepth;
    SplitMix& m_rng;
    SplitMix* m_choice = nullptr;
    bool m_allowShift = false;
    std::vector<ChainEdge> m_edges;
};

int alongOffset(int set, int cell, int row, int col, SplitMix& rng) {
    if (set == 1) {
        const int j = static_cast<int>(std::lround(0.05 * cell));
        return rng.between(-j, j);
    }
    if (set == 2) {
        const int j = static_cast<int>(std::lround(0.07 * cell));
        return (row + col) % 2 ? j : -j;
    }
    return 0;
}

PieceLayout solveLayout(int side, int set) {
    PieceLayout layout;
    layout.side = side;
    layout.set = set;
    layout.cell = kMaskSize / side;
    layout.style = kStyles[set];
    layout.vertical.resize(static_cast<size_t>(side) * (side - 1));
    layout.horizontal.resize(static_cast<size_t>(side - 1) * side);
    const int cell = layout.cell;
    const int reach = tabReach(side);

    std::vector<std::optional<int>> dx(side * side), dy(side * side);
    const std::vector<HomeTarget> targets = homeTargets(side, set);
    for (size_t k = 0; k < targets.size(); ++k) {
        const int r = static_cast<int>(k) / side, c = static_cast<int>(k) % side;
        dx[k] = targets[k].x2 - (60 + 2 * c * cell + cell);
        dy[k] = targets[k].y2 - (1940 - 2 * r * cell - cell);
    }

    SplitMix rng(0x5eed0000ull + static_cast<uint64_t>(side) * 131 + static_cast<uint64_t>(set) * 7919);
    auto fail = [&](const char* axis, int index) {
        std::fprintf(stderr, "assetgen: no piece layout for side %d set %d (%s %d)\n", side, set, axis, index);
        std::abort();
    };
    for (int r = 0; r < side; ++r) {
        std::vector<std::optional<int>> chain(side);
        for (int c = 0; c < side; ++c) chain[c] = dx[r * side + c];
        std::vector<ChainEdge> edges;
        if (!ChainSolver(chain, reach, rng).solve(edges)) fail("row", r);
        for (int c = 1; c < side; ++c) {
            const ChainEdge& e = edges[c - 1];
            layout.vertical[r * (side - 1) + c - 1] = {e.forward, e.depth, e.shift, alongOffset(set, cell, r, c, rng)};
        }
    }
    for (int c = 0; c < side; ++c) {
        std::vector<std::optional<int>> chain(side);
        for (int r = 0; r < side; ++r) {
            const auto& v = dy[r * side + c];
            if (v) chain[r] = -*v;  // down a column: bottom - top = -(top - bottom)
        }
        std::vector<ChainEdge> edges;
        if (!ChainSolver(chain, reach, rng).solve(edges)) fail("column", c);
        for (int r = 1; r < side; ++r) {
            const ChainEdge& e = edges[r - 1];
            layout.horizontal[(r - 1) * side + c] = {e.forward, e.depth, e.shift, alongOffset(set, cell, r, c + 1, rng)};
        }
    }
    return layout;
}

}  // namespace

std::vector<HomeTarget> homeTargets(int side, int set) {
    std::vector<HomeValue> values;
    if (side == 3) values.assign(kSide3[set].begin(), kSide3[set].end());
    else if (set == 0 && side == 5) values = kSide5Set0;
    else if (set == 0 && side == 10) values = kSide10Set0;
    else if (set == 0 && side == 15) values = kSide15Set0;
    std::vector<HomeTarget> out;
    for (const auto& v : values) out.push_back({static_cast<int>(std::lround(v.x * 2)), static_cast<int>(std::lround(v.y * 2))});
    return out;
}

const PieceLayout& pieceLayout(int side, int set) {
    static std::once_flag once;
    static std::vector<PieceLayout> layouts;
    std::call_once(once, [] {
        for (int s : kLevelSides)
            for (int t = 0; t < 3; ++t) layouts.push_back(solveLayout(s, t));
    });
    for (const auto& l : layouts)
        if (l.side == side && l.set == set) return l;
    std::fprintf(stderr, "assetgen: no piece layout for side %d set %d\n", side, set);
    std::abort();
}

}  // namespace assetgen

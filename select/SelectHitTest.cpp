/*
 * Compares a point with fixed boxes, for a row's parts and for the tab buttons, and returns the
 * first hit.
 */
#include "select/SelectHitTest.h"

#include <cmath>

namespace {

struct Area {
    float left, right, bottom, top;
    RowArea area;
};

// The gaps and the edges belong to no area: at y = 180, x = 212 and x = 220 both give None, while
// x = 236 gives Level0.
const Area kAreas[] = {
    {8, 212, 28, 232, RowArea::Thumbnail}, {235, 461, 138, 230, RowArea::Level0}, {475, 701, 138, 230, RowArea::Level1},
    {235, 461, 26, 118, RowArea::Level2},  {475, 701, 26, 118, RowArea::Level3},
};

constexpr float kTabReach = 50.5f;

}  // namespace

RowArea rowAreaAt(float x, float y) {
    for (const Area& a : kAreas)
        if (x > a.left && x < a.right && y > a.bottom && y < a.top) return a.area;
    return RowArea::None;
}

int rowAreaLevel(RowArea area) {
    switch (area) {
        case RowArea::Level0:
            return 0;
        case RowArea::Level1:
            return 1;
        case RowArea::Level2:
            return 2;
        case RowArea::Level3:
            return 3;
        default:
            return -1;
    }
}

int tabButtonAt(float x, float y, const float (&centreX)[3], float centreY) {
    for (int tab = 0; tab < 3; ++tab)
        if (std::fabs(x - centreX[tab]) < kTabReach && std::fabs(y - centreY) < kTabReach) return tab;
    return -1;
}

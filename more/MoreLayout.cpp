/*
 * Turns a screen mode and an icon index into design points, scaling the canvas fractions that
 * moreLayout supplies.
 */
#include "more/MoreLayout.h"

namespace {
constexpr float kWidth = 720.0f;
constexpr float kHeight = 1280.0f;
}  // namespace

MoreLayout moreLayout(int screenMode) {
    if (screenMode == 0) return {2, 6, 0.03f, 0.159f, 0.25f, 0.285f, 0.027f};
    return {4, 3, 0.047f, 0.328f, 0.164f, 0.179f, 0.02f};
}

MorePoint morePlateCorner(const MoreLayout& layout, int index) {
    const int column = index % layout.columns;
    const int row = index / layout.columns;
    return {layout.x0 * kWidth + static_cast<float>(column) * layout.dx * kWidth,
            layout.y0 * kHeight + static_cast<float>(row) * layout.dy * kHeight};
}

MorePoint moreButtonCorner(const MoreLayout& layout) {
    return {layout.x0 * kWidth, layout.bottom * kHeight};
}

float moreStartCentreX(const MoreLayout& layout, float scaledWidth) {
    return kWidth - layout.x0 * kWidth - scaledWidth / 2.0f;
}

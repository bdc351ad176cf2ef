/*
 * Stateless arithmetic for a row that scrolls sideways. The sign of outOfBoundary links the
 * functions: negative means a gap on the left, positive one on the right, and both the closing of
 * a gap and the return of a piece rely on it.
 */
#include "game/TrayScroll.h"

#include <cmath>
#include <cstdlib>

float TrayExtent::outOfBoundary(float addition) const {
    const float left = scrollX + addition;
    if (left > leftBoundary) return leftBoundary - left;
    if (left + contentWidth < rightBoundary) return rightBoundary - (left + contentWidth);
    return 0;
}

float trayDragFactor(float outOfBoundary) {
    return outOfBoundary != 0 ? 0.5f : 1.0f;
}

float trayReleaseVelocity(float totalDelta, float totalSeconds) {
    if (totalSeconds <= 0 || totalSeconds >= 0.5f) return 0;
    return totalDelta / totalSeconds;
}

TrayGlide trayInertiaGlide(float velocity) {
    return {velocity * 0.7f, std::sqrt(std::sqrt(std::fabs(velocity) / 5.0f))};
}

float autoScrollProgress(float elapsed, float totalSeconds, bool attenuated) {
    float p = totalSeconds > 0 ? std::fmin(1.0f, elapsed / totalSeconds) : 1.0f;
    if (attenuated) {
        const float q = p - 1;
        // At half time q is -0.5 and its fifth power -0.03125, so about 97% of the way is already
        // done.
        p = q * q * q * q * q + 1;
    }
    return p;
}

bool autoScrollReached(float progress) {
    return std::fabs(progress - 1) <= 1.1920929e-7f;
}

float autoScrollBraked(float brakingStart, float target, float factor) {
    return brakingStart + (target - brakingStart) * factor;
}

float trayGapClosedScroll(float scrollX, float outAfterShift, float pitch) {
    if (outAfterShift == 0) return scrollX + pitch;
    // With pitch 130 and an excess of -50 the row moves only 80, ending flush with the left
    // boundary.
    if (outAfterShift > -pitch) return scrollX + outAfterShift + pitch;
    return scrollX;
}

TrayReturn trayReturnSlot(const std::vector<float>& slotXs, float x, float pitch, const TrayExtent& extent) {
    if (slotXs.empty() || x <= slotXs.front()) return {0, 0};
    for (size_t i = 0; i < slotXs.size(); ++i) {
        const float px = slotXs[i];
        if (px <= x && x < px + pitch) {
            // Zero or negative: the row moves left until the spanning piece's x equals x, and the
            // returned piece takes the next position.
            const float shift = px - x;
            return {static_cast<int>(i) + 1, extent.outOfBoundary(shift) > 0 ? 0 : shift};
        }
    }
    return {static_cast<int>(slotXs.size()), 0};
}

bool trayMoveLifts(float dx, float dy) {
    return std::fabs(dx) < dy;
}

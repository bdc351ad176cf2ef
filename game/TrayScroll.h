#pragma once
// The arithmetic of the tray's sideways scrolling: how far the content lies outside its window,
// how fast the finger threw it, how an automatic scroll (inertia or bounce-back) advances and
// brakes, and where the scroll offset goes when a piece leaves or rejoins the row. Only the x
// axis: the tray never moves vertically. No engine types.

#include <vector>

// The tray's content against its window: the content's left edge at `scrollX`, `contentWidth`
// wide, and the window from `leftBoundary` to `rightBoundary`.
struct TrayExtent {
    float scrollX = 0;
    float contentWidth = 0;
    float leftBoundary = 0;
    float rightBoundary = 700;

    // How far the content would lie outside the window after moving by `addition`, as the
    // movement that brings it back: negative when it leaves a gap on the left (pulled right),
    // positive for a gap on the right, 0 when the window is covered.
    float outOfBoundary(float addition = 0) const;
};

// Share of the finger's movement the content follows: half while it lies out of bounds.
float trayDragFactor(float outOfBoundary);

// Release velocity in points a second from the summed displacements and times of the last
// samples; 0 when they took no time or half a second or more (the finger rested).
float trayReleaseVelocity(float totalDelta, float totalSeconds);

// The glide after a release at `velocity`: 0.7 of it as the distance, over the fourth root of
// |velocity| / 5 seconds.
struct TrayGlide {
    float movement;
    float seconds;
};
TrayGlide trayInertiaGlide(float velocity);

// Progress 0..1 of an automatic scroll `elapsed` seconds into `totalSeconds`, eased out
// (quintic) when attenuated. A scroll planned to take no time is complete at once.
float autoScrollProgress(float elapsed, float totalSeconds, bool attenuated);
// True when the progress has reached its end.
bool autoScrollReached(float progress);
// Braking factor: while braking the remaining path shrinks to this share and time runs the
// inverse as fast.
constexpr float kTrayBrakingFactor = 0.05f;
// Where a braking scroll puts the content: the way from where braking began to the unbraked
// target, scaled by `factor` (1 while not braking: the target itself).
float autoScrollBraked(float brakingStart, float target, float factor);

// The scroll offset after the gap of a lifted piece closes: the row moves right by one slot
// pitch when that keeps it in bounds; when that would leave a gap it is brought to the nearest
// in-bounds offset; it stays when it is already at its left end. `outAfterShift` is the
// out-of-bounds amount for a shift of one pitch.
float trayGapClosedScroll(float scrollX, float outAfterShift, float pitch);

// Where a piece put back into the tray goes and how far the row shifts to make room.
struct TrayReturn {
    int position;
    float shift;
};
// `slotXs` are the x of the tray pieces left to right, `x` the returned piece's x. The piece
// goes after the first piece whose slot spans x (the row shifting by that piece's x minus x,
// unless that would open a gap on the right), before the first piece when x is left of it or
// the tray is empty, and at the end when x lies beyond every slot.
TrayReturn trayReturnSlot(const std::vector<float>& slotXs, float x, float pitch, const TrayExtent& extent);

// True when a finger on a tray piece moved more upwards than sideways, which lifts the piece.
bool trayMoveLifts(float dx, float dy);

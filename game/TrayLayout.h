#pragma once
// Where the tray puts its pieces: one row of slots 110 points wide with a gap between them, the
// row's left edge at the tray's scroll offset. No engine types.

// Width of a tray slot, and so of the widest piece once scaled for the tray.
constexpr float kTraySlotWidth = 110.0f;
// Gap between two tray slots and before the first.
constexpr float kTrayGap = 20.0f;
// Height of the centre line of the tray above the visible origin.
constexpr float kTrayLineY = 150.0f;

// Centre x of tray slot `slot` for a scroll offset and the visible origin's x.
float traySlotX(int slot, float scrollX, float originX, float gap = kTrayGap);

// Width of `count` slots in a row with their gaps between them.
float trayContentWidthFor(int count, float gap = kTrayGap);

// The scale that makes the widest piece exactly one slot wide (1 for no width).
float trayScaleFor(int maxPieceWidth);

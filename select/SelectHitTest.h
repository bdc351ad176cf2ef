#pragma once
// Where a touch lands in the selection scene: on which part of a picture row, and on which tab
// button. No engine types.

// The parts of a playable row that answer a touch.
enum class RowArea { None, Thumbnail, Level0, Level1, Level2, Level3 };

// The part of a 700 x 256 row under a point in the row's own coordinates (origin bottom-left);
// every bound is exclusive.
RowArea rowAreaAt(float x, float y);

// The piece level (0..3) of a level area, -1 for the others.
int rowAreaLevel(RowArea area);

// The tab button (0..2) whose centre lies strictly within 50.5 points of the point on both axes,
// tried in order; -1 when none is.
int tabButtonAt(float x, float y, const float (&centreX)[3], float centreY);

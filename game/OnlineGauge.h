#pragma once
// Where an online match's progress gauge shows a count: the track is 617 x 81 points and its
// left end lies 318.5 points left of the screen centre; the bar uncovers count / 25 of the track
// from the left, the end and head sprites sit where the bar stops, and the country flag stands
// right of the head while it is at the start (count 0 or 1) and left of it afterwards, so that
// it never leaves the track.

struct GaugePlacement {
    bool barShown;
    float barWidth;  // the bar's texture rectangle is (0, 0, barWidth, 81)
    float barX;      // the bar's centre
    float headX;     // the end and head sprites
    float flagX;     // the flag (at the head's y)
};

inline constexpr float kGaugeTrackWidth = 617;
inline constexpr float kGaugeTrackHeight = 81;
inline constexpr int kMatchPieces = 25;

// The gauge for `count` pieces placed, on a screen whose centre is at `centreX`.
GaugePlacement gaugePlacement(float centreX, int count);

/*
 * Turns a piece count into gauge positions, measuring the head from the track's left end and the
 * flag from the head.
 */
#include "game/OnlineGauge.h"

namespace {

// The track is drawn 10 points left of the centre.
constexpr float kTrackShift = 10;
constexpr float kFlagOffset = 60;

}  // namespace

GaugePlacement gaugePlacement(float centreX, int count) {
    const float left = centreX - kTrackShift - kGaugeTrackWidth / 2;
    GaugePlacement g{false, 0, 0, left, 0};
    if (count > 0) {
        g.barShown = true;
        g.barWidth = static_cast<float>(count) / kMatchPieces * kGaugeTrackWidth;
        // Shifting the centre by half the uncovered width keeps the bar's left end fixed as it
        // grows.
        g.barX = centreX - kTrackShift - (kGaugeTrackWidth - g.barWidth) * 0.5f;
        g.headX = left + g.barWidth;
    }
    g.flagX = count <= 1 ? g.headX + kFlagOffset : g.headX - kFlagOffset;
    return g;
}

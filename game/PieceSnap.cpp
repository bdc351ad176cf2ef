/*
 * Stateless rules for a piece's position, rotation and touch handling; the in-place and snapping
 * checks share isUpright, so they agree on rotation.
 */
#include "game/PieceSnap.h"

#include <cmath>

bool isUpright(float rotation) {
    return static_cast<int>(rotation) % 360 == 0;
}

bool isInPlace(float x, float y, float rotation, float homeX, float homeY) {
    return x == homeX && y == homeY && isUpright(rotation);
}

bool snapsHome(float x, float y, float rotation, float homeX, float homeY, float bounds) {
    return isUpright(rotation) && std::hypot(x - homeX, y - homeY) < bounds;
}

float ringQuarterTurn(float degrees) {
    // Eighths of a turn, truncated toward zero: eighths 1 and 2 give a quarter, 3 and 4 a half...
    const int q = static_cast<int>(degrees / 45);
    // At 135 degrees q is 3, giving 90 + 90 = 180; at -50 it is -1, whose remainder stays
    // negative, giving -90.
    return static_cast<float>((q / 2) * 90 + (q % 2) * 90);
}

bool ringGrabs(float distance) {
    return distance >= 88 && distance <= 160;
}

float dragPieceY(float touchY, float pieceHeight) {
    const float y = touchY + kDragLift;
    // A piece 200 high stops with its centre at 950, reached when the finger is at 810.
    return y + pieceHeight / 2 > kDragTopLimit ? kDragTopLimit - pieceHeight / 2 : y;
}

bool dropsIntoTray(float y, float trayBottom, float trayHeight) {
    return trayBottom < y && y < trayBottom + trayHeight + 70;
}

bool leftTray(float touchY, float startY) {
    return std::fabs(touchY - startY) > kLeaveTrayTravel;
}

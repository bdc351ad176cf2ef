/*
 * Places the tray's slots along x and sizes its row and pieces.
 */
#include "game/TrayLayout.h"

float traySlotX(int slot, float scrollX, float originX, float gap) {
    // With gap 20 and zero offsets, slots 0 and 1 centre at 75 and 205.
    return originX + scrollX + (gap + kTraySlotWidth) * static_cast<float>(slot) + gap + kTraySlotWidth / 2;
}

float trayContentWidthFor(int count, float gap) {
    return kTraySlotWidth * static_cast<float>(count) + gap * static_cast<float>(count - 1);
}

float trayScaleFor(int maxPieceWidth) {
    return maxPieceWidth > 0 ? kTraySlotWidth / static_cast<float>(maxPieceWidth) : 1.0f;
}

/*
 * Steps a 0..40 tick cycle and maps it to quarter turns.
 */
#include "select/PreviewSpin.h"

int nextSpinTick(int ticks) {
    return ticks < 40 ? ticks + 1 : 0;
}

float spinRotation(int ticks) {
    return static_cast<float>((ticks / 10) * 90 + 90);
}

#pragma once
// The turning preview of the piece-count popup: a tick every 0.1 s while rotation is chosen,
// a quarter turn every ten ticks. No engine types.

// spinTicks when the preview stands still (and the value a new turn starts from).
constexpr int kSpinIdle = 100;

// The tick after `ticks`: counts up to 40, then (and from the idle value) starts again at 0.
int nextSpinTick(int ticks);

// The preview's rotation in degrees at a tick: 90 for 0..9, 180 for 10..19, 270, 360, 450 at 40.
float spinRotation(int ticks);

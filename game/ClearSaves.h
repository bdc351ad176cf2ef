#pragma once
// What a single game's clear stores: the level's bonus byte and the rubies, then its star byte,
// each saved as soon as it changed. The puzzle scene and the crash-safety harness both go through
// it, so the harness kills the game during the very writes a clear makes.

#include "game/ClearRewards.h"

// Applies the clear of the level at byte `index` of the progress tables with the given options
// and saves what changed; returns the clear (its star gain is the caller's to count and report).
SingleClear storeSingleClear(int index, bool spin, bool noGrid);

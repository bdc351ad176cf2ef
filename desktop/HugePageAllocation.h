#pragma once
// The runner's operator new sends blocks of kLargeBlockThreshold bytes and more to one
// huge-page arena and everything smaller to malloc.

#include "desktop/LargeBlockArena.h"

#include <cstddef>

namespace desktop {

inline constexpr size_t kLargeBlockThreshold = size_t{16} << 10;

// The arena behind operator new's large blocks; nullptr when they go to malloc (a sanitizer
// build, transparent huge pages switched off, or the region could not be reserved).
LargeBlockArena* largeBlockArena();

}  // namespace desktop

#include "BuildInfo.h"

// The game's version as the desktop host reports it by default.
extern "C" const char* tilvanor_version() { return TILVANOR_VERSION; }

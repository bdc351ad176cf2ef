#pragma once
// Starting an online game without the title: the runner asks the desktop host for a quick match
// and runs frames until the match maker has found an opponent (the host's message 99 with the
// opponent's country and the picture), as the title's wait would.

#include "desktop/Options.h"

#include <string>

namespace desktop {

class Runner;

// Waits up to options.match seconds (real time) for message 99; on success the options name the
// matched picture and a random shape set (unless --shape was given). False with a message in
// `error` when the service failed or nobody came.
bool waitForOnlineMatch(Runner& runner, Options& options, std::string& error);

}  // namespace desktop

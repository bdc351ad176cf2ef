/*
 * Asks for a quick match, then alternates between running one frame and emptying the message
 * queue. Code 99 is the one way to success; codes 98, 100 and 101 end the wait at once, and other
 * codes are dropped.
 */
#include "desktop/OnlineStart.h"

#include "app/GameGlobals.h"
#include "bridge/HostCalls.h"
#include "bridge/MessageQueue.h"
#include "desktop/Runner.h"

#include <chrono>
#include <random>
#include <thread>

namespace desktop {

bool waitForOnlineMatch(Runner& runner, Options& options, std::string& error) {
    doMultiQuickStart();
    // The steady clock keeps the wait's length when the system time is changed.
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(options.match));
    while (std::chrono::steady_clock::now() < deadline && !runner.finished()) {
        runner.runFrames(1);
        while (getMessageCount() > 0) {
            getMessage();
            // Read after getMessage(), from the shared message global; the cast makes codes
            // compare as 0 to 255 even where char is signed.
            const auto code = static_cast<unsigned char>(ex_cMultiPlayMsg.cCode);
            if (code == 99) {
                options.picture = ex_nSelectIdx;
                options.playType = 2;
                // A negative shape means none was chosen; the draw gives 0, 1 or 2.
                if (options.shape < 0) options.shape = static_cast<int>(std::random_device{}() % 3);
                return true;
            }
            if (code == 98 || code == 100 || code == 101) {
                error = "the online service answered " + std::to_string(code) + " while waiting for an opponent";
                return false;
            }
        }
        // The broker works in real time; a headless frame takes almost none.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    doConnectTimeOut();
    error = "nobody to race came within " + std::to_string(static_cast<int>(options.match)) + " s";
    return false;
}

}  // namespace desktop

// The online service's messages as the host hands them over: arrays of any length, appended and
// taken in any interleaving. Every message of up to four bytes comes out once, in order, with its
// missing bytes zero; longer ones never reach the queue.

#include "FuzzSupport.h"

#include "app/GameGlobals.h"
#include "bridge/HostEntryPoints.h"
#include "bridge/MessageQueue.h"
#include "engine/core/EngineThread.h"

#include <cstring>
#include <deque>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpOnce();
    messageClear();
    fuzz::Input in(data, size);
    std::deque<_MSGDATA> expected;
    while (!in.empty()) {
        const uint8_t op = in.byte();
        if (op & 1) {
            const std::string_view bytes = in.bytes(7);
            MemoryBytes message(std::vector<char>(bytes.begin(), bytes.end()));
            hostentry::setGooPlayMessage(message);
            if (bytes.size() <= sizeof(_MSGDATA)) {
                _MSGDATA record{};
                std::memcpy(&record, bytes.data(), bytes.size());
                expected.push_back(record);
            }
        } else {
            engine::drainEngineThreadQueue();
            FUZZ_CHECK(getMessageCount() == static_cast<int>(expected.size()));
            getMessage();
            if (expected.empty()) {
                FUZZ_CHECK(ex_cMultiPlayMsg.cCode == 0);
            } else {
                FUZZ_CHECK(std::memcmp(&ex_cMultiPlayMsg, &expected.front(), sizeof(_MSGDATA)) == 0);
                expected.pop_front();
            }
        }
    }
    engine::drainEngineThreadQueue();
    FUZZ_CHECK(getMessageCount() == static_cast<int>(expected.size()));
    messageClear();
    return 0;
}

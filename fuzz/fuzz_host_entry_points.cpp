// A byte string split into a call of one of the host's entry points and its arguments (ints,
// texts and data arrays with a length that may exceed the array), as the host could make them.
// The game's state must stay within its bounds whatever arrives: texts terminated in their
// buffers, the language index valid, photo slots only 0..49, rubies never wrapped below zero by
// a reward.

#include "FuzzSupport.h"

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "bridge/HostEntryPoints.h"
#include "bridge/MessageQueue.h"
#include "engine/core/EngineThread.h"

#include <cstring>
#include <vector>

namespace {

MemoryBytes arrayOf(fuzz::Input& in, size_t max) {
    // Now and then a null array, as JNI can hand over.
    const uint8_t kind = in.byte();
    if (kind == 0xff) return MemoryBytes();
    const std::string_view bytes = in.bytes(max);
    return MemoryBytes(std::vector<char>(bytes.begin(), bytes.end()));
}

bool terminated(const char* text, size_t size) {
    return std::memchr(text, 0, size) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpOnce();
    fuzz::clearDirectory();
    resetGameGlobals();
    setWritePath();
    rubyhintRead();  // the ruby file's path, as after a launch

    fuzz::Input in(data, size);
    for (int call = 0; call < 16 && !in.empty(); ++call) {
        const int32_t before = ex_nRuby;
        switch (in.byte() % 9) {
            case 0: {
                MemoryBytes country = arrayOf(in, 8), language = arrayOf(in, 24), version = arrayOf(in, 16);
                hostentry::setCountryLangVername(country, language, version);
                break;
            }
            case 1:
                hostentry::setReward(in.int32());
                break;
            case 2: {
                const int32_t rubies = in.int32(), hints = in.int32();
                MemoryBytes table = arrayOf(in, 1300);
                hostentry::setSavedData(rubies, hints, table, in.int32() % 2000);
                break;
            }
            case 3:
            case 4: {
                const int32_t slot = in.int32() % 64;
                MemoryBytes png = arrayOf(in, 64);
                const int32_t length = in.int32() % 100;
                if (in.byte() & 1)
                    hostentry::picPngData(slot, png, length);
                else
                    hostentry::thumPngData(slot, png, length);
                break;
            }
            case 5: {
                MemoryBytes message = arrayOf(in, 8);
                hostentry::setGooPlayMessage(message);
                break;
            }
            case 6: {
                MemoryBytes country = arrayOf(in, 8);
                hostentry::setGooPlayOppInfo(country, in.int32());
                break;
            }
            case 7:
                hostentry::setSelectIdx(in.int32());
                break;
            default:
                hostentry::alarmExecute();
                break;
        }
        engine::drainEngineThreadQueue();
        FUZZ_CHECK(ex_cLanguage >= 0 && ex_cLanguage < kLanguageCount);
        FUZZ_CHECK(terminated(ex_szPlayer1Flag, sizeof ex_szPlayer1Flag));
        FUZZ_CHECK(terminated(ex_szPlayer2Flag, sizeof ex_szPlayer2Flag));
        FUZZ_CHECK(terminated(ex_cVername, sizeof ex_cVername));
        FUZZ_CHECK(ex_nImportIdx >= -1 && ex_nImportIdx < 50);
        // Rubies only grow from a reward or a saved game; a wrap would show as a drop.
        FUZZ_CHECK(ex_nRuby >= before);
    }
    messageClear();
    return 0;
}

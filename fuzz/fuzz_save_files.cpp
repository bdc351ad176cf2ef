// The six save files as the launch finds them: any bytes, any length, some files missing. The
// launch must read them without reading out of bounds, leave every file in place, read back the
// same values a second time, and keep the first-start star table past the end of a short file.

#include "FuzzSupport.h"

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/storage/FileWriter.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

struct File {
    const char* name;
    size_t size;
};
const File kFiles[] = {{"tvnInfo.dat", 20},   {"tvnruby.dat", 8},  {"tvntime.dat", 8},
                       {"tvngame.dat", 1240}, {"tvnuuid.dat", 38}, {"tvngameruby.dat", 1240}};

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpOnce();
    fuzz::clearDirectory();
    resetGameGlobals();

    fuzz::Input in(data, size);
    const uint8_t present = in.byte();
    std::string star;
    bool starPresent = false;
    for (size_t i = 0; i < 6; ++i) {
        if (!(present & (1u << i))) continue;
        // Up to a few bytes past the record, to see longer files cut at the record's size.
        const std::string_view bytes = in.bytes(kFiles[i].size + 8);
        fuzz::putFile(kFiles[i].name, bytes);
        if (i == 3) {
            star.assign(bytes);
            starPresent = true;
        }
    }

    loadSaveFiles();
    engine::FileWriter::instance().flush();

    for (const File& f : kFiles) FUZZ_CHECK(isRegularFile(fuzz::directory() + f.name));
    FUZZ_CHECK(isUuidWellFormed());
    if (starPresent) {
        signed char initial[kStarInfoSize];
        fillInitialStarTable(initial);
        const size_t covered = star.size() < kStarInfoSize ? star.size() : kStarInfoSize;
        FUZZ_CHECK(std::memcmp(ex_cStarInfo, star.data(), covered) == 0);
        FUZZ_CHECK(std::memcmp(ex_cStarInfo + covered, initial + covered, kStarInfoSize - covered) == 0);
    }

    // A second launch reads back what the first one left.
    signed char stars[kStarInfoSize], bonus[kStarInfoSize];
    char uuid[kUuidSize];
    std::memcpy(stars, ex_cStarInfo, sizeof stars);
    std::memcpy(bonus, ex_cGameRubyInfo, sizeof bonus);
    std::memcpy(uuid, ex_szUuid, sizeof uuid);
    const int32_t ruby = ex_nRuby, hint = ex_nHint, best = ex_nChallengeBestTime, network = ex_nNetworkBestTime;
    resetGameGlobals();
    loadSaveFiles();
    FUZZ_CHECK(std::memcmp(stars, ex_cStarInfo, sizeof stars) == 0);
    FUZZ_CHECK(std::memcmp(bonus, ex_cGameRubyInfo, sizeof bonus) == 0);
    FUZZ_CHECK(std::memcmp(uuid, ex_szUuid, sizeof uuid) == 0);
    FUZZ_CHECK(ruby == ex_nRuby && hint == ex_nHint && best == ex_nChallengeBestTime && network == ex_nNetworkBestTime);
    return 0;
}

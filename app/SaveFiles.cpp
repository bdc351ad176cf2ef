#include "app/SaveFiles.h"

#include "app/DeviceId.h"
#include "app/GameGlobals.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "engine/storage/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kInfoFile = "tvnInfo.dat";
constexpr const char* kRubyFile = "tvnruby.dat";
constexpr const char* kTimeFile = "tvntime.dat";
constexpr const char* kGameFile = "tvngame.dat";
constexpr const char* kUuidFile = "tvnuuid.dat";
constexpr const char* kGameRubyFile = "tvngameruby.dat";

// The directory the save files live in. A read before setWritePath() still lands in the
// writable directory rather than wherever the process happens to run.
const std::string& saveDirectory() {
    if (g_strWritePath.empty()) setWritePath();
    return g_strWritePath;
}

// Sets a file's path on the first read and keeps it for the life of the process.
const std::string& pathFor(std::string& name, const char* file) {
    if (name.empty()) name = saveDirectory() + file;
    return name;
}

// Moves a save file that exists but cannot be read out of the way, so that the defaults written
// next do not replace it: a transient error (a permission, a failing disk) must not wipe the
// player's progress. The first free name of NAME.unreadable, NAME.unreadable.2, ... is taken.
void keepAside(const std::string& path, const std::string& why) {
    std::string aside = path + ".unreadable";
    std::error_code ec;
    for (int n = 2;
         std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found && n < 100; ++n)
        aside = path + ".unreadable." + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        engine::logLine("save file " + path + " cannot be read (" + why + "); kept as " + aside);
    else
        engine::logLine("save file " + path + " cannot be read (" + why + ") nor moved aside");
}

// Reads at most `size` bytes of the file; the number read, or -1 when there is none to read. Only
// a regular file is read, and opening never waits (a FIFO of that name would block a plain open
// for ever); a file that exists but cannot be read is kept aside first.
long readUpTo(const std::string& path, void* buffer, size_t size) {
    const engine::FileRead r = engine::readRegularFile(path, size, engine::WhenLonger::Cut);
    if (r.status == engine::FileReadStatus::Missing) return -1;
    if (!r.ok()) {
        keepAside(path, r.reason());
        return -1;
    }
    std::memcpy(buffer, r.bytes.data(), r.bytes.size());
    return static_cast<long>(r.bytes.size());
}

bool writeRecord(const std::string& path, const void* data, size_t size) {
    if (path.empty()) return false;
    return engine::FileWriter::instance().write(path, data, size);
}

// The files hold little-endian 32-bit values whatever the machine's own order.
void putInt32(unsigned char* out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

int32_t getInt32(const unsigned char* in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

// Reads a file of two 32-bit values. Both are read before either is stored, and a value the file
// does not hold whole keeps what it had.
bool readPair(std::string& name, const char* file, int32_t& first, int32_t& second) {
    unsigned char bytes[8] = {};
    const long n = readUpTo(pathFor(name, file), bytes, sizeof bytes);
    if (n < 0) return false;
    int32_t a = first, b = second;
    if (n >= 4) a = getInt32(bytes);
    if (n >= 8) b = getInt32(bytes + 4);
    first = a;
    second = b;
    return true;
}

bool writePair(const std::string& name, int32_t first, int32_t second) {
    if (name.empty()) return false;
    unsigned char bytes[8];
    putInt32(bytes, first);
    putInt32(bytes + 4, second);
    return writeRecord(name, bytes, sizeof bytes);
}

// Reads a byte table; the bytes past the end of a short file keep their values.
bool readTable(std::string& name, const char* file, signed char* table, size_t size) {
    unsigned char bytes[kStarInfoSize];
    if (size > sizeof bytes) size = sizeof bytes;
    const long n = readUpTo(pathFor(name, file), bytes, size);
    if (n < 0) return false;
    std::memcpy(table, bytes, static_cast<size_t>(n));
    return true;
}

}  // namespace

void setWritePath() { g_strWritePath = engine::Files::instance().writablePath(); }

const char* getWritePath() { return g_strWritePath.c_str(); }

bool infoRead() { return readTable(g_strInfoName, kInfoFile, ex_cInfo, sizeof ex_cInfo); }

bool infoWrite() { return writeRecord(g_strInfoName, ex_cInfo, sizeof ex_cInfo); }

bool rubyhintRead() { return readPair(g_strRubyName, kRubyFile, ex_nRuby, ex_nHint); }

bool rubyhintWrite() {
    if (!rubyhintWrite_2()) return false;
    ex_bChanged = 1;
    return true;
}

bool rubyhintWrite_2() { return writePair(g_strRubyName, ex_nRuby, ex_nHint); }

bool cleartimeRead() { return readPair(g_strTimeName, kTimeFile, ex_nChallengeBestTime, ex_nNetworkBestTime); }

bool cleartimeWrite() { return writePair(g_strTimeName, ex_nChallengeBestTime, ex_nNetworkBestTime); }

bool starinfoRead() { return readTable(g_strGameName, kGameFile, ex_cStarInfo, sizeof ex_cStarInfo); }

bool starinfoWrite() {
    if (!writeRecord(g_strGameName, ex_cStarInfo, sizeof ex_cStarInfo)) return false;
    ex_bChanged = 1;
    return true;
}

bool uuidInforead() {
    std::memset(ex_szUuid, 0, sizeof ex_szUuid);
    // Same directory as the other saves, taken from the engine directly.
    if (g_strUuidInfoName.empty()) g_strUuidInfoName = engine::Files::instance().writablePath() + kUuidFile;
    char bytes[kUuidSize] = {};
    const long n = readUpTo(g_strUuidInfoName, bytes, sizeof bytes);
    if (n < 0) return false;
    std::memcpy(ex_szUuid, bytes, static_cast<size_t>(n));
    // The text is used as a C string everywhere; a file whose last two bytes are not zero must
    // not leave it unterminated.
    ex_szUuid[kUuidLength] = 0;
    ex_szUuid[kUuidLength + 1] = 0;
    return true;
}

bool uuidInfoWrite() {
    if (g_strUuidInfoName.empty()) return false;
    std::memset(ex_szUuid, 0, sizeof ex_szUuid);
    M_Create_UUID(ex_szUuid);
    return writeRecord(g_strUuidInfoName, ex_szUuid, sizeof ex_szUuid);
}

bool gamerubyinfoRead() {
    return readTable(g_strGameRubyName, kGameRubyFile, ex_cGameRubyInfo, sizeof ex_cGameRubyInfo);
}

bool gamerubyinfoWrite() { return writeRecord(g_strGameRubyName, ex_cGameRubyInfo, sizeof ex_cGameRubyInfo); }

bool file_write(const char* path, const char* data, int len) {
    if (!path || !*path) return false;
    if (len <= 0) return engine::FileWriter::instance().write(path, "", 0);
    if (!data) return false;
    return engine::FileWriter::instance().write(path, data, static_cast<size_t>(len));
}

bool file_exist(const char* path) {
    if (!path || !*path) return false;
    engine::FileWriter::instance().waitFor(path);
    // Non-blocking: a FIFO of that name must not stop the caller until a writer comes.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

void fillInitialStarTable(signed char* table) {
    std::memset(table, 0, 244);
    std::memset(table + 244, kStarLocked, 1040 - 244);
    std::memset(table + 1040, kStarEmptySlot, 1048 - 1040);
    std::memset(table + 1048, kStarLocked, kStarInfoSize - 1048);
}

bool isUuidWellFormed() {
    for (int i = 0; i < kUuidLength; ++i) {
        const char c = ex_szUuid[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return ex_szUuid[kUuidLength] == 0;
}

void loadSaveFiles() {
    // Today as YYMMDD: the last six characters of the four-digit year, month and day.
    const std::tm now = engine::Clock::instance().localTime();
    char date[32];
    const int length =
        std::snprintf(date, sizeof date, "%.4d%.2d%.2d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    const char* today = date + (length >= kInfoDateLength ? length - kInfoDateLength : 0);

    setWritePath();
    engine::AtomicFile::removeStaleTemporaries(g_strWritePath);
    ex_cAttendance = 0;

    bool changed = true;
    if (!infoRead()) {
        ex_cAttendance = 1;
        ex_cInfo[kInfoAttendDay] = 1;
        std::memcpy(&ex_cInfo[kInfoDate], today, kInfoDateLength);
    } else if (std::memcmp(today, &ex_cInfo[kInfoDate], kInfoDateLength) > 0) {
        // A later day. The comparison is byte-wise, so a clock set back is simply not a new day.
        ++ex_cInfo[kInfoAttendDay];
        std::memcpy(&ex_cInfo[kInfoDate], today, kInfoDateLength);
        ex_cAttendance = 1;
    } else {
        changed = false;
    }
    if (ex_cInfo[kInfoLaunchCount] <= 9) {
        ++ex_cInfo[kInfoLaunchCount];
        changed = true;
    }
    if (changed) infoWrite();

    if (!rubyhintRead()) rubyhintWrite();
    if (!cleartimeRead()) cleartimeWrite();
    // The bytes a short star file does not cover keep the table of a first start, not zeros
    // (which would open every picture and make every photo slot look used).
    fillInitialStarTable(ex_cStarInfo);
    if (!starinfoRead()) starinfoWrite();
    // An identifier file that holds no identifier (emptied or cut short by an old crash) would
    // leave the installation without one for good; it gets a new identifier instead.
    if (!uuidInforead() || !isUuidWellFormed()) uuidInfoWrite();

    ex_cInfo[kInfoPopupsDone] = 0;
    ex_nYoutube = 0;

    if (!gamerubyinfoRead()) {
        std::memset(ex_cGameRubyInfo, 0, sizeof ex_cGameRubyInfo);
        gamerubyinfoWrite();
    }
}

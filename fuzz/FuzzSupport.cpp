/*
 * Gives the fuzz targets a process-wide set-up, a scratch directory and a reader that cuts one raw
 * input into arguments. The set-up has to come first: the directory path is empty until then, and
 * file names are simply appended to it. The reader's pointer and remaining size move together, so
 * what one call takes is gone for the next, and an exhausted input yields zeros or empty views,
 * not a read past its end.
 */
#include "FuzzSupport.h"

#include "engine/core/Clock.h"
#include "engine/core/EngineThread.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

namespace {

std::string g_directory;

}  // namespace

// The directory path doubles as the done flag: once it is set, later calls return at once.
void setUpOnce() {
    if (!g_directory.empty()) return;
    // A memory file system keeps the many small writes (each flushed) cheap.
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    // The process id keeps fuzzers running side by side out of each other's files.
    g_directory = (base / ("tilvanor-fuzz-" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::create_directories(g_directory);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_directory, ec);
    });
    engine::setLogSink([](const std::string&) {});
    engine::setEngineThread();
    engine::Files::instance().setWritablePath(g_directory);
    engine::Clock::instance().setVirtual(true);
    std::tm tm{};
    engine::Clock::parseLocal("2026-03-05T10:00:00", tm);
    engine::Clock::instance().setLocalNow(tm);
}

const std::string& directory() {
    return g_directory;
}

void putFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(g_directory + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void clearDirectory() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(g_directory, ec))
        std::filesystem::remove_all(e.path(), ec);
}

uint8_t Input::byte() {
    if (m_size == 0) return 0;
    const uint8_t b = *m_data;
    ++m_data;
    --m_size;
    return b;
}

int32_t Input::int32() {
    uint32_t v = 0;
    // Lowest byte first: 01 02 00 00 gives 1 + 2 * 256 = 513. Bytes missing at the end count as
    // zero.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
    return static_cast<int32_t>(v);
}

std::string_view Input::bytes(size_t max) {
    // One length byte for short arrays, two for longer ones, so every length up to `max` occurs.
    size_t n = byte();
    if (max > 255) n |= static_cast<size_t>(byte()) << 8;
    // Folds the count into 0..max: with max 8, a byte of 20 gives 20 % 9 = 2. The view points into
    // the input, so it lasts only as long as that data.
    n %= max + 1;
    if (n > m_size) n = m_size;
    std::string_view out(reinterpret_cast<const char*>(m_data), n);
    m_data += n;
    m_size -= n;
    return out;
}

std::string_view Input::rest() {
    std::string_view out(reinterpret_cast<const char*>(m_data), m_size);
    m_data += m_size;
    m_size = 0;
    return out;
}

void checkFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

}  // namespace fuzz

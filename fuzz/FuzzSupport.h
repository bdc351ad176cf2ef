#pragma once
// What the fuzz targets share: a private writable directory on a memory file system, the
// engine's log kept quiet, the calling thread as the engine thread, and a virtual clock.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Sets up the process once (directory, log, engine thread, clock); later calls do nothing.
void setUpOnce();
// The private directory, ending in '/'.
const std::string& directory();
// Writes the bytes as the file `name` in the directory (plain write; the code under test reads it).
void putFile(const std::string& name, std::string_view bytes);
// Removes every file of the directory (one input must not see the files of the last).
void clearDirectory();

// Takes bytes from the front of a fuzz input: the input split into a call and its arguments.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_size == 0; }
    uint8_t byte();
    int32_t int32();
    // Up to `max` bytes, the count taken from the next byte.
    std::string_view bytes(size_t max);
    std::string_view rest();

private:
    const uint8_t* m_data;
    size_t m_size;
};

}  // namespace fuzz

// Stops the fuzzer with a clear message when a property the target checks does not hold.
#define FUZZ_CHECK(cond)                                           \
    do {                                                           \
        if (!(cond)) fuzz::checkFailed(#cond, __FILE__, __LINE__); \
    } while (0)

namespace fuzz {
[[noreturn]] void checkFailed(const char* what, const char* file, int line);
}

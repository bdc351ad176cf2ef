#pragma once
// Reads a file named from outside the program (a save file, a file the runner is pointed at)
// without trusting what the name is: only a regular file is read, and never more than a cap. A
// FIFO, a device, a directory or a symlink to one of them is refused without blocking, so a save
// file replaced by /dev/zero or a pipe cannot hang or exhaust the process.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class FileReadStatus {
    Ok,          // `bytes` holds the file (or its first `maxBytes` when it is cut)
    Missing,     // nothing of that name
    NotRegular,  // a directory, FIFO, device or socket
    TooLarge,    // longer than the cap, and the caller asked for all or nothing
    Failed,      // it exists but cannot be opened or read (permission, I/O error)
};

// What to do with a file longer than the cap.
enum class WhenLonger {
    Refuse,  // TooLarge, no bytes
    Cut,     // the first `maxBytes` bytes
};

struct FileRead {
    FileReadStatus status = FileReadStatus::Failed;
    std::vector<uint8_t> bytes;
    int error = 0;  // errno of the failing step, 0 when none

    bool ok() const { return status == FileReadStatus::Ok; }
    // A short reason for a log line ("not a regular file", "No such file or directory", ...).
    std::string reason() const;
};

// Reads the regular file at `path`, at most `maxBytes` of it.
FileRead readRegularFile(const std::string& path, size_t maxBytes, WhenLonger longer = WhenLonger::Refuse);

}  // namespace engine

#pragma once
// Crash-safe whole-file writes for settings and saves: the bytes go to a temporary file in the
// same directory, are flushed to the disk and then renamed over the old file, so a reader (or the
// next start after a crash) finds either the old file whole or the new file whole.

#include <cstddef>
#include <string>

namespace engine {

class AtomicFile {
public:
    // Where a test makes the next write stop as if the process had died there. The temporary
    // file is left behind as a real crash would leave it, and the write reports failure.
    enum class Fault {
        None,
        // Half of the bytes are in the temporary file, nothing flushed, no rename.
        DuringWrite,
        // All bytes are written and flushed to the temporary file, no rename.
        BeforeRename,
        // Every write fails as on a full disk (no space left), until another fault or None is
        // set: a full disk stays full. Nothing is left behind and the old file stays.
        NoSpace,
    };

    // Told about every write of this process: once with the bytes before anything is written
    // (`done` false) and once after the rename made them the file (`done` true). The crash-safety
    // harness uses it to know which versions a killed write may have left.
    using WriteObserver = void (*)(const std::string& path, const void* data, size_t size, bool done);
    static void setWriteObserver(WriteObserver observer);

    // Arms a fault for the next write in this process; it fires once and disarms itself (except
    // NoSpace, see above). The background writer's queue is written first, so the fault hits the
    // next write asked for after this call, not one that was waiting.
    static void setFaultInjection(Fault fault);
    // True while a fault is armed.
    static bool faultArmed();
    // Removes the temporary files that writes interrupted by a crash left in `dir` (names
    // "NAME.tmp.PID.N" of another process than this one); returns how many went. One log line
    // when any did.
    static int removeStaleTemporaries(const std::string& dir);
    // Replaces the file at `path` with `size` bytes; false when any step fails, in which case
    // the old file is untouched. A failure is logged once, naming the path; the same failure of
    // the same path again (a disk that stays full) is not logged again until a write of it works.
    static bool write(const std::string& path, const void* data, size_t size);
};

// Replaces the file at `path` with the bytes given, crash-safely (see AtomicFile::write).
bool writeFileAtomically(const std::string& path, const void* data, size_t size);

}  // namespace engine

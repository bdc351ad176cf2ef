#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::atomic<AtomicFile::Fault> g_fault{AtomicFile::Fault::None};
std::atomic<unsigned> g_tempCounter{0};

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

bool fail(const std::string& path, const char* step, int err) {
    logLine("cannot write " + path + " (" + step + "): " + errnoText(err));
    return false;
}

// Takes the armed fault if it is the one asked about, so each armed fault fires exactly once.
bool faultFires(AtomicFile::Fault stage) {
    AtomicFile::Fault expected = stage;
    return g_fault.compare_exchange_strong(expected, AtomicFile::Fault::None);
}

bool writeAllBytes(int fd, const char* p, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string parentDirectory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

void AtomicFile::setFaultInjection(Fault fault) { g_fault.store(fault); }

bool AtomicFile::write(const std::string& path, const void* data, size_t size) {
    if (path.empty() || path.back() == '/' || path.find('\0') != std::string::npos) {
        logLine("cannot write a file named \"" + path + "\"");
        return false;
    }
    if (!data && size > 0) {
        logLine("cannot write " + path + ": no data given");
        return false;
    }

    // The temporary lives beside the target so that the rename stays within one filesystem and is
    // atomic. Its name is unique per process and call, so two writers never share one; whatever a
    // crash leaves behind is never read, because readers only open the final name.
    std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." +
                       std::to_string(g_tempCounter.fetch_add(1));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail(path, "create temporary", errno);

    const char* bytes = static_cast<const char*>(data);
    if (faultFires(Fault::DuringWrite)) {
        writeAllBytes(fd, bytes, size / 2);
        ::close(fd);
        logLine("simulated crash while writing " + path);
        return false;
    }
    if (!writeAllBytes(fd, bytes, size)) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(path, "write", err);
    }
    // The data must be on the disk before the rename makes it the file of record; otherwise a
    // power loss could leave the new name pointing at empty blocks.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(path, "flush", err);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(path, "close", err);
    }
    if (faultFires(Fault::BeforeRename)) {
        logLine("simulated crash while writing " + path);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(path, "rename", err);
    }

    // The rename is visible to readers now; syncing the directory makes it survive a power loss.
    // Some filesystems cannot sync a directory, which costs durability but not integrity, so that
    // is reported once and the write still counts.
    std::string dir = parentDirectory(path);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0) {
        int err = errno;
        logOnce("cannot flush directory " + dir + ": " + errnoText(err));
    }
    if (dfd >= 0) ::close(dfd);
    return true;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size) {
    return AtomicFile::write(path, data, size);
}

}  // namespace engine

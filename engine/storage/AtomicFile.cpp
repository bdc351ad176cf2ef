#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/FileWriter.h"

namespace engine {

namespace {

std::atomic<AtomicFile::Fault> g_fault{AtomicFile::Fault::None};
std::atomic<unsigned> g_tempCounter{0};
std::atomic<AtomicFile::WriteObserver> g_observer{nullptr};

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// The failure last logged for each path whose latest write failed; a path leaves when a write
// of it works again. It keeps a full disk from filling the log with one line per save.
std::mutex g_failureLock;
std::map<std::string, std::string> g_lastFailure;

bool fail(const std::string& path, const char* step, int err) {
    const std::string line = "cannot write " + path + " (" + step + "): " + errnoText(err);
    {
        std::lock_guard<std::mutex> lock(g_failureLock);
        auto [it, added] = g_lastFailure.try_emplace(path, line);
        if (!added && it->second == line) return false;
        it->second = line;
    }
    logLine(line);
    return false;
}

void succeeded(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_failureLock);
    g_lastFailure.erase(path);
}

// True for "NAME.tmp.PID.N" with PID and N decimal; `pid` receives PID.
bool isTemporaryName(const std::string& name, long& pid) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return false;
    const size_t pidDot = name.rfind('.', dot - 1);
    if (pidDot == std::string::npos || pidDot + 1 == dot || pidDot < 5) return false;
    if (name.compare(pidDot - 4, 4, ".tmp") != 0 || pidDot - 4 == 0) return false;
    auto digits = [&](size_t from, size_t to) {
        if (to - from > 18) return false;
        for (size_t i = from; i < to; ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        return true;
    };
    if (!digits(pidDot + 1, dot) || !digits(dot + 1, name.size())) return false;
    pid = std::stol(name.substr(pidDot + 1, dot - pidDot - 1));
    return true;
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

void AtomicFile::setFaultInjection(Fault fault) {
    FileWriter::instance().flush();
    g_fault.store(fault);
}

bool AtomicFile::faultArmed() {
    return g_fault.load() != Fault::None;
}

void AtomicFile::setWriteObserver(WriteObserver observer) {
    g_observer.store(observer);
}

bool AtomicFile::write(const std::string& path, const void* data, size_t size) {
    if (path.empty() || path.back() == '/' || path.find('\0') != std::string::npos) {
        logLine("cannot write a file named \"" + path + "\"");
        return false;
    }
    if (!data && size > 0) {
        logLine("cannot write " + path + ": no data given");
        return false;
    }

    const WriteObserver observer = g_observer.load();
    if (observer) observer(path, data, size, false);

    // The temporary lives beside the target so that the rename stays within one filesystem and is
    // atomic. Its name is unique per process and call, so two writers never share one; whatever a
    // crash leaves behind is never read, because readers only open the final name.
    std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." +
                       std::to_string(g_tempCounter.fetch_add(1));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail(path, "create temporary", errno);

    const char* bytes = static_cast<const char*>(data);
    if (g_fault.load() == Fault::NoSpace) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(path, "write", ENOSPC);
    }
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
    succeeded(path);
    if (observer) observer(path, data, size, true);
    return true;
}

int AtomicFile::removeStaleTemporaries(const std::string& dir) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return 0;
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    const long self = static_cast<long>(::getpid());
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        long pid = 0;
        // A live writer of this process may be between its create and its rename.
        if (!isTemporaryName(name, pid) || pid == self) continue;
        const std::string full = prefix + name;
        struct stat st {};
        // Only what a write could have left: a file (or a link someone put there), never a
        // directory of that name.
        if (::lstat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    if (removed > 0)
        logLine("removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
                " of interrupted writes in " + dir);
    return removed;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size) {
    return AtomicFile::write(path, data, size);
}

}  // namespace engine

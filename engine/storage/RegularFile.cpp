#include "engine/storage/RegularFile.h"

#include "engine/storage/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

FileRead failure(FileReadStatus status, int error) {
    FileRead r;
    r.status = status;
    r.error = error;
    return r;
}

}  // namespace

std::string FileRead::reason() const {
    switch (status) {
        case FileReadStatus::Ok:
            return "read";
        case FileReadStatus::NotRegular:
            return "not a regular file";
        case FileReadStatus::TooLarge:
            return "too large";
        case FileReadStatus::Missing:
        case FileReadStatus::Failed:
            break;
    }
    return error ? std::error_code(error, std::generic_category()).message() : "cannot be read";
}

FileRead readRegularFile(const std::string& path, size_t maxBytes, WhenLonger longer) {
    if (path.empty() || path.find('\0') != std::string::npos) return failure(FileReadStatus::Missing, ENOENT);
    // A save still queued for the disk is read as it will be there.
    FileWriter::instance().waitFor(path);
    // Non-blocking so that opening a FIFO returns at once instead of waiting for a writer; the
    // flag changes nothing for the regular file that is then read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return failure(err == ENOENT || err == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Failed, err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return failure(FileReadStatus::Failed, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure(FileReadStatus::NotRegular, 0);
    }
    if (longer == WhenLonger::Refuse && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return failure(FileReadStatus::TooLarge, EFBIG);
    }

    FileRead r;
    const size_t expected = static_cast<size_t>(st.st_size) < maxBytes ? static_cast<size_t>(st.st_size) : maxBytes;
    r.bytes.resize(expected);
    size_t got = 0;
    // The size is a hint: the file may change while it is read, so read to its end or the cap,
    // one byte past the cap to tell a file that grew beyond it.
    for (;;) {
        if (got == r.bytes.size()) {
            if (got > maxBytes) break;
            r.bytes.resize(got + 4096 < maxBytes + 1 ? got + 4096 : maxBytes + 1);
            if (got == r.bytes.size()) break;
        }
        const ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return failure(FileReadStatus::Failed, err);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        if (longer == WhenLonger::Refuse) return failure(FileReadStatus::TooLarge, EFBIG);
        got = maxBytes;
    }
    r.bytes.resize(got);
    r.status = FileReadStatus::Ok;
    return r;
}

}  // namespace engine

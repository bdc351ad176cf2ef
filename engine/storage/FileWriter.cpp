#include "engine/storage/FileWriter.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

namespace {

// One spelling per file, so that "dir//a.dat" and "dir/a.dat" share a queue slot and a reader of
// either waits for a write of the other.
std::string keyOf(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

bool nameWritable(const std::string& path) {
    return !path.empty() && path.back() != '/' && path.find('\0') == std::string::npos;
}

// A write into a folder that is not there fails at its first step; it fails on the caller's
// thread instead, which costs nothing and lets the caller see the failure.
bool folderExists(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

FileWriter& FileWriter::instance() {
    static FileWriter writer;
    return writer;
}

FileWriter::~FileWriter() {
    shutdown();
}

bool FileWriter::write(const std::string& path, const void* data, size_t size) {
    if (!nameWritable(path) || (!data && size > 0) || !folderExists(path) || AtomicFile::faultArmed()) {
        // Behind everything queued, so that the order of the files still holds.
        flush();
        return AtomicFile::write(path, data, size);
    }
    enqueue(path, std::string(static_cast<const char*>(data), size));
    return true;
}

void FileWriter::remove(const std::string& path) {
    if (!nameWritable(path)) return;
    enqueue(path, std::nullopt);
}

void FileWriter::enqueue(const std::string& path, std::optional<std::string> bytes) {
    const std::string key = keyOf(path);
    std::lock_guard<std::mutex> lock(m_lock);
    if (auto it = m_queued.find(key); it != m_queued.end()) {
        it->second->bytes = std::move(bytes);
    } else {
        m_unfinished.fetch_add(1);
        m_jobs.push_back({path, std::move(bytes)});
        m_queued.emplace(key, std::prev(m_jobs.end()));
    }
    startLocked();
    m_wake.notify_one();
}

void FileWriter::startLocked() {
    // While a shutdown waits for the thread, that thread still takes what comes in.
    if (m_started || m_stop) return;
    m_started = true;
    m_thread = std::thread([this] { run(); });
    m_threadId = m_thread.get_id();
}

void FileWriter::run() {
    // Named, so that a profile or a debugger tells the writer from the engine thread.
    pthread_setname_np(pthread_self(), "tv-file-writer");
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty()) return;  // stopping, and everything is written
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_queued.erase(keyOf(job.path));
        m_running = keyOf(job.path);
        lock.unlock();
        perform(job);
        lock.lock();
        m_running.reset();
        m_unfinished.fetch_sub(1);
        m_done.notify_all();
    }
}

void FileWriter::perform(const Job& job) {
    if (job.bytes) {
        // AtomicFile logs a failure once per file and leaves the old file whole.
        AtomicFile::write(job.path, job.bytes->data(), job.bytes->size());
        return;
    }
    if (::unlink(job.path.c_str()) != 0 && errno != ENOENT)
        logLine("cannot remove " + job.path + ": " + std::error_code(errno, std::generic_category()).message());
}

bool FileWriter::pathBusy(const std::string& key) const {
    return m_queued.count(key) > 0 || (m_running && *m_running == key);
}

void FileWriter::flush() {
    std::unique_lock<std::mutex> lock(m_lock);
    // The thread itself never waits for itself (a write observer that saved would).
    if (std::this_thread::get_id() == m_threadId) return;
    m_done.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

void FileWriter::waitFor(const std::string& path) {
    // Every asset lookup passes here; with nothing queued it costs one load.
    if (m_unfinished.load() == 0) return;
    const std::string key = keyOf(path);
    std::unique_lock<std::mutex> lock(m_lock);
    if (std::this_thread::get_id() == m_threadId) return;
    m_done.wait(lock, [&] { return !pathBusy(key); });
}

bool FileWriter::idle() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_jobs.empty() && !m_running;
}

void FileWriter::shutdown() {
    std::lock_guard<std::mutex> once(m_shutdownLock);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_started || std::this_thread::get_id() == m_threadId) return;
        m_stop = true;
    }
    m_wake.notify_one();
    // The thread writes everything queued, also what came during the wait, before it ends.
    m_thread.join();
    std::lock_guard<std::mutex> lock(m_lock);
    m_threadId = {};
    m_started = false;
    m_stop = false;
    if (!m_jobs.empty()) startLocked();
}

}  // namespace engine

#pragma once
// Saves written off the engine thread. One background thread replaces files crash-safely (each
// write is an AtomicFile write: temporary file, flush, rename, flush of the folder) in the order
// they were asked for; the caller only copies the bytes. A file asked for again while its earlier
// write still waits is written once, with the newest bytes, at the earlier write's place in the
// order. Readers of this process see the queued bytes: the engine's file reads wait for a path's
// queued write before they open it.
//
// A write that fails on the background thread is logged once per file by AtomicFile and leaves
// the old file; the game carries on with its values in memory. While a test has a fault armed
// (AtomicFile::setFaultInjection), writes run at once on the caller's thread after the queue has
// drained, so the fault hits the write it was armed for and the caller sees the result.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

namespace engine {

class FileWriter {
public:
    // The process's writer, which every save goes through.
    static FileWriter& instance();

    FileWriter() = default;
    // Writes what is still queued, then ends the thread.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Queues the replacement of `path` with a copy of the `size` bytes. True once queued (the
    // disk's answer comes later and only a failure is logged); false, with a log line, when the
    // name or the bytes cannot be written at all or the file's folder does not exist.
    bool write(const std::string& path, const void* data, size_t size);
    // Queues the removal of `path` behind the writes queued before it; it replaces a queued
    // write of the same path. A missing file is no failure; any other failure is logged.
    void remove(const std::string& path);

    // Returns once every write and removal queued before the call is done.
    void flush();
    // Returns once no write or removal of `path` is queued or running. Called by readers.
    void waitFor(const std::string& path);
    // True when nothing is queued or running.
    bool idle();

    // Flushes and ends the thread (teardown). Later writes still work: they start it again.
    void shutdown();

private:
    struct Job {
        std::string path;
        std::optional<std::string> bytes;  // nothing: remove the file
    };

    void enqueue(const std::string& path, std::optional<std::string> bytes);
    void startLocked();
    void run();
    static void perform(const Job& job);
    bool pathBusy(const std::string& path) const;

    std::mutex m_shutdownLock;  // one shutdown at a time
    std::mutex m_lock;
    std::condition_variable m_wake;  // the thread: a job came or it must stop
    std::condition_variable m_done;  // waiters: a job finished
    std::list<Job> m_jobs;
    std::unordered_map<std::string, std::list<Job>::iterator> m_queued;
    std::optional<std::string> m_running;  // path of the job the thread is doing
    std::thread m_thread;
    std::thread::id m_threadId;
    std::atomic<int> m_unfinished{0};  // jobs queued or running
    bool m_started = false;
    bool m_stop = false;
};

}  // namespace engine

/*
 * Tests the background file writer by stopping its thread at a chosen moment and comparing the
 * disk before and after. The fixture registers observe with AtomicFile; observe blocks the
 * writer's thread on a file named "gate" and records finished writes in g_gate. A test closes the
 * gate, queues work behind it, then opens the gate itself or through a helper thread when its next
 * call would block. Expected failures, such as a file size limit or a missing folder, are checked
 * through return values and captured log lines.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/RegularFile.h"

using engine::AtomicFile;
using engine::FileWriter;

namespace {

// The writer's thread stops at the start of a write of a file named "gate" until the test opens
// it, so that the writes asked for meanwhile are all queued behind it. The files that reached the
// disk are recorded in the order their renames happened.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool open = true;
    std::vector<std::string> landed;  // "name=bytes"
};
Gate g_gate;

std::string nameOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

void observe(const std::string& path, const void* data, size_t size, bool done) {
    std::unique_lock<std::mutex> lock(g_gate.lock);
    // The wait gives up the mutex while it blocks, so openGate can take it. The predicate covers
    // spurious wakeups and a gate that was opened before the wait began.
    if (!done && nameOf(path) == "gate") g_gate.changed.wait(lock, [] { return g_gate.open; });
    if (done) g_gate.landed.push_back(nameOf(path) + "=" + std::string(static_cast<const char*>(data), size));
}

// The file as it is on the disk now, without waiting for the writer; "(none)" when missing.
std::string onDisk(const std::string& path) {
    // Reads the file directly because TempDir::read flushes the writer first, which would hide a
    // write that is still queued.
    std::ifstream in(path, std::ios::binary);
    if (!in) return "(none)";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_gate.landed.clear();
        g_gate.open = true;
        AtomicFile::setWriteObserver(observe);
    }
    void TearDown() override {
        // The gate has to open before the flush: a test that ended early with the gate closed
        // would otherwise leave flush waiting forever. The observer is taken away last, when no
        // queued write can still need it.
        openGate();
        FileWriter::instance().flush();
        AtomicFile::setWriteObserver(nullptr);
    }

    // Queues a write of the gate file and keeps the writer's thread inside it.
    void closeGate(FileWriter& writer) {
        {
            std::lock_guard<std::mutex> lock(g_gate.lock);
            g_gate.open = false;
        }
        // Queued only after the flag is false; in the other order the writer's thread could pass
        // the gate before it closes.
        write(writer, "gate", "g");
    }
    static void openGate() {
        {
            std::lock_guard<std::mutex> lock(g_gate.lock);
            g_gate.open = true;
        }
        g_gate.changed.notify_all();
    }
    // Opens the gate from another thread a little later, while this one waits on the writer.
    static std::thread openGateSoon() {
        // The caller must join the returned thread, since destroying a joinable std::thread ends
        // the process. The tests therefore place no ASSERT between starting it and joining it.
        return std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            openGate();
        });
    }
    bool write(FileWriter& writer, const std::string& name, const std::string& bytes) {
        return writer.write(tmp / name, bytes.data(), bytes.size());
    }
    static std::vector<std::string> landed() {
        std::lock_guard<std::mutex> lock(g_gate.lock);
        std::vector<std::string> names;
        // Drops the gate's own entry, "gate=g", so that the expected lists name only the files a
        // test asked for. Searching with rfind from position 0 matches at the start of the entry
        // only.
        for (const std::string& l : g_gate.landed)
            if (l.rfind("gate=", 0) != 0) names.push_back(l);
        return names;
    }

    TempDir tmp;
};

TEST_F(FileWriterTest, QueuedWritesLandInOrderAndTheNewestBytesOfAFileWin) {
    struct Step {
        const char* name;
        const char* bytes;  // nullptr: remove the file
    };
    struct Case {
        // The files listed in a case are checked twice: all must be absent while the gate is
        // closed, and must hold the given bytes, or be "(none)", after the flush.
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> landed;  // in rename order
        std::vector<std::pair<const char*, const char*>> files;
    } cases[] = {
        {"three files keep their order",
         {{"c", "1"}, {"a", "2"}, {"b", "3"}},
         {"c=1", "a=2", "b=3"},
         {{"a", "2"}, {"b", "3"}, {"c", "1"}}},
        {"a file asked for again is written once, with the newest bytes, at its first place",
         {{"a", "old"}, {"b", "1"}, {"a", "newer"}, {"c", "2"}, {"a", "newest"}},
         {"a=newest", "b=1", "c=2"},
         {{"a", "newest"}, {"b", "1"}, {"c", "2"}}},
        {"a removal after a queued write leaves no file",
         {{"a", "1"}, {"b", "2"}, {"a", nullptr}},
         {"b=2"},
         {{"a", "(none)"}, {"b", "2"}}},
        {"a write after a queued removal leaves the file",
         {{"a", nullptr}, {"a", "back"}},
         {"a=back"},
         {{"a", "back"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Deletes the last case's files directly on the disk. That case ended with a flush, so
        // nothing still queued can bring them back or add to the list cleared next.
        for (const char* name : {"a", "b", "c"}) std::filesystem::remove(tmp / name);
        g_gate.landed.clear();
        FileWriter& writer = FileWriter::instance();
        closeGate(writer);
        for (const Step& s : c.steps) {
            if (s.bytes)
                ASSERT_TRUE(write(writer, s.name, s.bytes));
            else
                writer.remove(tmp / s.name);
        }
        // Nothing has reached the disk while the writer waits at the gate.
        for (const auto& [name, bytes] : c.files) EXPECT_EQ(onDisk(tmp / name), "(none)") << name;
        openGate();
        writer.flush();
        EXPECT_EQ(landed(), c.landed);
        for (const auto& [name, bytes] : c.files) EXPECT_EQ(onDisk(tmp / name), bytes) << name;
    }
    // The last case began by deleting a, b and c and then wrote only a, so a and the gate file are
    // all that remains.
    EXPECT_EQ(tmp.list(), (std::vector<std::string>{"a", "gate"})) << "no temporary file is left";
}

TEST_F(FileWriterTest, AReadOfAQueuedFileSeesTheQueuedBytes) {
    FileWriter& writer = FileWriter::instance();
    // This goes straight to the disk, not through the writer, so the old text is there before the
    // gate closes.
    tmp.write("kept.dat", "on the disk before");
    closeGate(writer);
    ASSERT_TRUE(write(writer, "kept.dat", "queued"));
    ASSERT_TRUE(write(writer, "new.dat", "never on the disk yet"));
    std::thread opener = openGateSoon();
    // A read that went straight to the disk while the gate is closed would find the old text in
    // kept.dat and no new.dat at all.
    const engine::FileRead kept = engine::readRegularFile(tmp / "kept.dat", 100);
    const engine::FileRead fresh = engine::readRegularFile(tmp / "new.dat", 100);
    opener.join();
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(std::string(kept.bytes.begin(), kept.bytes.end()), "queued");
    ASSERT_TRUE(fresh.ok()) << fresh.reason();
    EXPECT_EQ(std::string(fresh.bytes.begin(), fresh.bytes.end()), "never on the disk yet");
}

TEST_F(FileWriterTest, FlushReturnsWithEveryQueuedFileOnTheDisk) {
    FileWriter& writer = FileWriter::instance();
    closeGate(writer);
    const std::string big(300000, 'p');
    // The large file sits at index 7, so twelve small files are queued behind it and flush must
    // wait for those too.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(write(writer, "f" + std::to_string(i), i == 7 ? big : std::to_string(i)));
    std::thread opener = openGateSoon();
    writer.flush();
    opener.join();
    EXPECT_TRUE(writer.idle());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(onDisk(tmp / ("f" + std::to_string(i))), i == 7 ? big : std::to_string(i));
}

TEST_F(FileWriterTest, AFailingWriteIsLoggedOnceAndKeepsTheOldFile) {
    // A real failure on the writer's thread: the process may not write files beyond 1 KiB.
    const std::string path = tmp.write("save.dat", "old");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again below.
    small.rlim_cur = 1024;
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write call fails with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    FileWriter& writer = FileWriter::instance();
    const std::string tooBig(4096, 'n');
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(write(writer, "save.dat", tooBig)) << "queued; the disk answers later";
        // Flushing in each round makes three separate failing attempts; without it the three
        // requests could merge into one and the single log line would prove nothing.
        writer.flush();
    }
    // The limit is lifted before the checks, so a check that ends the test early cannot leave it
    // in force for later tests.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_EQ(onDisk(path), "old");
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    EXPECT_NE(LogCapture::lines()[0].find(path), std::string::npos) << LogCapture::lines()[0];
    EXPECT_EQ(tmp.list(), std::vector<std::string>{"save.dat"});

    // Room again: the next write lands.
    ASSERT_TRUE(write(writer, "save.dat", tooBig));
    writer.flush();
    EXPECT_EQ(onDisk(path), tooBig);
}

TEST_F(FileWriterTest, BadNamesAndMissingFoldersFailAtOnce) {
    LogCapture log;
    FileWriter& writer = FileWriter::instance();
    EXPECT_FALSE(writer.write("", "x", 1));
    EXPECT_FALSE(writer.write(tmp / "dir/", "x", 1));
    EXPECT_FALSE(writer.write(tmp / "no-such-folder/save.dat", "x", 1));
    EXPECT_FALSE(writer.write(tmp / "save.dat", nullptr, 4));
    // Each of the four refused calls logs one line, and no flush is needed to see it because they
    // fail in the call itself.
    EXPECT_EQ(LogCapture::lines().size(), 4u);
    EXPECT_TRUE(tmp.list().empty());
}

TEST_F(FileWriterTest, WritesQueuedAtTeardownReachTheDisk) {
    // Declared outside the block so that it outlives the writer. It must be started before the
    // block ends, because the destructor waits for a gate that only this thread opens.
    std::thread opener;
    {
        FileWriter writer;
        closeGate(writer);
        ASSERT_TRUE(write(writer, "last.dat", "written while the writer goes"));
        opener = openGateSoon();
    }  // the destructor waits for the gate and writes what is queued
    opener.join();
    EXPECT_EQ(onDisk(tmp / "last.dat"), "written while the writer goes");

    // A writer that was shut down takes writes again.
    FileWriter& writer = FileWriter::instance();
    ASSERT_TRUE(write(writer, "one.dat", "1"));
    // No flush comes before this: shutdown itself has to write what is queued, and the write after
    // it has to set the writer going again.
    writer.shutdown();
    EXPECT_EQ(onDisk(tmp / "one.dat"), "1");
    ASSERT_TRUE(write(writer, "two.dat", "2"));
    writer.flush();
    EXPECT_EQ(onDisk(tmp / "two.dat"), "2");
}

}  // namespace

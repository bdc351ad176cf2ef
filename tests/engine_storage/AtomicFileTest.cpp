/*
 * Checks that writeFileAtomically replaces a file completely or leaves the old one whole. The
 * tests cover plain replacement, injected crashes, failures reported through the log, and several
 * threads writing one path while another reads it. Each works in a temporary directory and also
 * checks its listing, so a leftover temporary file shows up as an extra name.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/storage/AtomicFile.h"

using engine::AtomicFile;
using engine::writeFileAtomically;

namespace {

bool writeText(const std::string& path, const std::string& text) {
    return writeFileAtomically(path, text.data(), text.size());
}

class AtomicFileTest : public ::testing::Test {
protected:
    // The fault setting is static and outlives a test, so it is cleared here even when an
    // assertion ends the test before the fault fires.
    void TearDown() override { AtomicFile::setFaultInjection(AtomicFile::Fault::None); }
    TempDir tmp;
};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNothingElse) {
    std::string path = tmp / "save.dat";
    ASSERT_TRUE(writeText(path, "first version, longer than the second"));
    ASSERT_TRUE(writeText(path, "second"));
    EXPECT_EQ(TempDir::read(path), "second");
    // A null pointer with size 0 is a valid write that leaves an empty file, not a failure.
    ASSERT_TRUE(writeFileAtomically(path, nullptr, 0));
    EXPECT_EQ(TempDir::read(path), "");
    EXPECT_EQ(tmp.list(), std::vector<std::string>{"save.dat"});
}

TEST_F(AtomicFileTest, CrashBeforeTheRenameKeepsTheOldFileWhole) {
    struct Case {
        const char* what;
        AtomicFile::Fault fault;
    };
    const Case cases[] = {
        {"half of the bytes written", AtomicFile::Fault::DuringWrite},
        {"written and flushed", AtomicFile::Fault::BeforeRename},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory per case keeps the stray file of the previous case out of the count of
        // two names below.
        TempDir dir;
        std::string path = dir / "save.dat";
        const std::string oldBytes(3000, 'o');
        const std::string newBytes(5000, 'n');
        ASSERT_TRUE(writeText(path, oldBytes));

        // Capture starts after the successful first write, so the single expected line belongs to
        // the failing one.
        LogCapture log;
        AtomicFile::setFaultInjection(c.fault);
        EXPECT_FALSE(writeText(path, newBytes));
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(TempDir::read(path), oldBytes);
        // The crash left its temporary beside the file, as a real one would.
        std::vector<std::string> names = dir.list();
        ASSERT_EQ(names.size(), 2u);
        std::string stray = TempDir::read(dir / (names[0] == "save.dat" ? names[1] : names[0]));
        // With 5000 new bytes, the stray holds 2500 after a crash during the write and all 5000
        // after one just before the rename.
        EXPECT_EQ(stray.size(), c.fault == AtomicFile::Fault::DuringWrite ? newBytes.size() / 2
                                                                          : newBytes.size());

        // The fault fired once; the next write goes through and the stray does not get in its way.
        ASSERT_TRUE(writeText(path, newBytes));
        EXPECT_EQ(TempDir::read(path), newBytes);
    }
}

TEST_F(AtomicFileTest, FailureIsReportedOnceWithThePath) {
    std::filesystem::create_directories(tmp.path / "taken");
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"directory missing", tmp / "missing/save.dat"},
        {"target is a directory", tmp / "taken"},
        {"name ends in a slash", tmp / "save.dat/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(writeText(c.path, "data"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.path), std::string::npos) << log.lines()[0];
    }
    // Nothing half-done is left behind by a write that failed on its own.
    EXPECT_EQ(tmp.list(), std::vector<std::string>{"taken"});
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path / "taken"));
}

TEST_F(AtomicFileTest, ReadersNeverSeeAMixOfTwoVersions) {
    std::string path = tmp / "shared.dat";
    std::vector<std::string> versions;
    // Each version is 64 KiB of a single letter, so content that is cut short or mixes two writers
    // matches no member of the set.
    for (char c : std::string("abcd")) versions.push_back(std::string(64 * 1024, c));
    ASSERT_TRUE(writeText(path, versions[0]));
    const std::set<std::string> whole(versions.begin(), versions.end());

    std::atomic<bool> done{false};
    std::atomic<int> failedWrites{0};
    std::vector<std::thread> writers;
    for (const std::string& v : versions)
        writers.emplace_back([&, v] {
            for (int i = 0; i < 15; ++i)
                if (!writeText(path, v)) ++failedWrites;
        });
    int reads = 0;
    int torn = 0;
    std::thread reader([&] {
        // The second condition forces at least one read even if the writers finish before this
        // thread gets going; otherwise zero torn reads could mean that nothing was read.
        while (!done.load() || reads == 0) {
            ++reads;
            if (!whole.count(TempDir::read(path))) ++torn;
        }
    });
    for (auto& t : writers) t.join();
    // Set only once all writers have joined, so reading goes on throughout their 60 writes. The
    // plain ints reads and torn are looked at only after the reader has joined too.
    done = true;
    reader.join();

    EXPECT_EQ(failedWrites.load(), 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(tmp.list(), std::vector<std::string>{"shared.dat"});
}

}  // namespace

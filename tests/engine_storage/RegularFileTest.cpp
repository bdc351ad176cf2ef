// Reading files named from outside: only regular files, never more than the cap, and never
// waiting on a FIFO or reading a device without end.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempDir.h"
#include "engine/storage/RegularFile.h"

using engine::FileReadStatus;
using engine::readRegularFile;
using engine::WhenLonger;

TEST(RegularFile, ReadsOnlyRegularFilesUnderTheCap) {
    TempDir tmp;
    tmp.write("ten.dat", "0123456789");
    tmp.write("empty.dat", "");
    std::filesystem::create_directory(tmp.path / "folder");
    // Nothing ever opens the pipe for writing, so a plain blocking open for reading would hang the
    // test here.
    ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0600), 0);
    // Reading /dev/zero never reaches an end. The link also shows that the type check applies to
    // the target, while link.dat below is accepted because its target is a regular file.
    std::filesystem::create_symlink("/dev/zero", tmp.path / "zero");
    std::filesystem::create_symlink(tmp / "ten.dat", tmp.path / "link.dat");
    struct Case {
        std::string name;
        size_t cap;
        WhenLonger longer;
        FileReadStatus status;
        std::string bytes;
    };
    // The cap is inclusive: ten bytes pass with cap 10, but with cap 9 Refuse gives TooLarge and
    // no bytes. Cut returns the first bytes up to the cap, so cap 4 gives "0123". A path that runs
    // through a file, ten.dat/below, counts as Missing.
    const Case cases[] = {
        {"ten.dat", 10, WhenLonger::Refuse, FileReadStatus::Ok, "0123456789"},
        {"ten.dat", 9, WhenLonger::Refuse, FileReadStatus::TooLarge, ""},
        {"ten.dat", 4, WhenLonger::Cut, FileReadStatus::Ok, "0123"},
        {"ten.dat", 0, WhenLonger::Cut, FileReadStatus::Ok, ""},
        {"link.dat", 100, WhenLonger::Refuse, FileReadStatus::Ok, "0123456789"},
        {"empty.dat", 0, WhenLonger::Refuse, FileReadStatus::Ok, ""},
        {"missing.dat", 10, WhenLonger::Refuse, FileReadStatus::Missing, ""},
        {"ten.dat/below", 10, WhenLonger::Refuse, FileReadStatus::Missing, ""},
        {"folder", 10, WhenLonger::Cut, FileReadStatus::NotRegular, ""},
        {"pipe", 10, WhenLonger::Cut, FileReadStatus::NotRegular, ""},
        {"zero", 1 << 20, WhenLonger::Cut, FileReadStatus::NotRegular, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " cap " + std::to_string(c.cap));
        const engine::FileRead r = readRegularFile(tmp / c.name, c.cap, c.longer);
        EXPECT_EQ(r.status, c.status) << r.reason();
        EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), c.bytes);
    }
    EXPECT_EQ(readRegularFile("", 10).status, FileReadStatus::Missing);
    // The length 9 covers ten.dat, the NUL and the x, so the NUL really is part of the name.
    EXPECT_EQ(readRegularFile(std::string("ten.dat\0x", 9), 10).status, FileReadStatus::Missing);
}

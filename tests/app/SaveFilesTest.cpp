// The six save files: their bytes on disk, short, long and missing files, writes before reads,
// crash safety, and the photo file helpers.

#include "AppFixture.h"
#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/core/Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

std::string le32(int32_t v) {
    std::string b(4, '\0');
    // The cast to unsigned comes before the shift, so negative values split into their two's
    // complement bytes: -2 gives fe ff ff ff.
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return b;
}

// One save file: its name and size, its read and write functions, and its variables as the bytes
// they should have on disk (`image`) or taken from such bytes (`load`).
struct SaveFile {
    const char* name;
    size_t size;
    bool (*read)();
    bool (*write)();
    std::function<std::string()> image;
    std::function<void(const std::string&)> load;
};

// Lists the files whose bytes go to and from memory unchanged. The identifier file is not among
// them, as its read stops at the text and zeroes the rest; it has tests of its own further down.
std::vector<SaveFile> saveFiles() {
    // The returned function keeps the addresses and reads the variables when it is called, so one
    // table of files can be used before and after a read.
    auto pairImage = [](int32_t* a, int32_t* b) { return [a, b] { return le32(*a) + le32(*b); }; };
    auto pairLoad = [](int32_t* a, int32_t* b) {
        return [a, b](const std::string& s) {
            std::memcpy(a, s.data(), 4);  // the tests run on little-endian machines like the devices
            std::memcpy(b, s.data() + 4, 4);
        };
    };
    auto tableImage = [](void* p, size_t n) { return [p, n] { return bytesOf(p, n); }; };
    auto tableLoad = [](void* p, size_t n) { return [p, n](const std::string& s) { std::memcpy(p, s.data(), n); }; };
    return {
        {"tvnInfo.dat", 20, infoRead, infoWrite, tableImage(ex_cInfo, 20), tableLoad(ex_cInfo, 20)},
        {"tvnruby.dat", 8, rubyhintRead, rubyhintWrite, pairImage(&ex_nRuby, &ex_nHint),
         pairLoad(&ex_nRuby, &ex_nHint)},
        {"tvntime.dat", 8, cleartimeRead, cleartimeWrite, pairImage(&ex_nChallengeBestTime, &ex_nNetworkBestTime),
         pairLoad(&ex_nChallengeBestTime, &ex_nNetworkBestTime)},
        {"tvngame.dat", 1240, starinfoRead, starinfoWrite, tableImage(ex_cStarInfo, 1240),
         tableLoad(ex_cStarInfo, 1240)},
        {"tvngameruby.dat", 1240, gamerubyinfoRead, gamerubyinfoWrite, tableImage(ex_cGameRubyInfo, 1240),
         tableLoad(ex_cGameRubyInfo, 1240)},
    };
}

// Distinct bytes, so a byte landing in the wrong place shows.
std::string pattern(size_t n, int seed) {
    std::string s(n, '\0');
    // Gives values from 1 to 251, never 0, so a byte that was zeroed or left out shows as well.
    // With seed 3 the first bytes are 4, 11 and 18. 7 and 251 share no factor, so the values
    // repeat only after 251 bytes.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((seed + 7 * i) % 251 + 1);
    return s;
}

// Returns 0 for a missing file. A write puts a new file in place by a rename, so an unchanged
// inode means that nothing was written.
ino_t inodeOf(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

class SaveFilesTest : public AppTest {};

TEST_F(SaveFilesTest, FirstLaunchCreatesEveryFileWithItsDefaults) {
    loadSaveFiles();

    // Byte 1 is the load-time 1, byte 3 the first attendance day, byte 11 the first launch. The
    // literal is split before the date because \x01 would otherwise take the digits 260305 into
    // its escape, and the length is given because the text contains zeros.
    EXPECT_EQ(readFile("tvnInfo.dat"), std::string("\x00\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01"
                                                   "260305\x00\x00",
                                                   20));
    // 10 rubies and 2 hints, each as four bytes with the lowest first.
    EXPECT_EQ(readFile("tvnruby.dat"), std::string("\x0a\x00\x00\x00\x02\x00\x00\x00", 8));
    EXPECT_EQ(readFile("tvntime.dat"), std::string("\xb8\x0b\x00\x00\x10\x27\x00\x00", 8));  // 3000, 10000
    // 244 bytes of 0, then 99 (0x63) up to byte 1039, eight bytes of 100 (0x64) at 1040 to 1047,
    // and 99 again to the end.
    EXPECT_EQ(readFile("tvngame.dat"), std::string(244, '\0') + std::string(1040 - 244, '\x63') +
                                           std::string(8, '\x64') + std::string(1240 - 1048, '\x63'));
    EXPECT_EQ(readFile("tvngameruby.dat"), std::string(1240, '\0'));
    const std::string uuid = readFile("tvnuuid.dat");
    // The 36 characters of the identifier and two zeros, the whole of ex_szUuid.
    ASSERT_EQ(uuid.size(), 38u);
    EXPECT_EQ(uuid.substr(0, 36), std::string(ex_szUuid, 36));
    EXPECT_EQ(uuid.substr(36), std::string(2, '\0'));
    EXPECT_TRUE(isUuidWellFormed());
    // Nothing is left of the temporary files.
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(m_dir)) entries += e.is_regular_file();
    // The five files of the table above and the identifier file; a leftover temporary would be a
    // seventh.
    EXPECT_EQ(entries, 6u);

    // The next process reads all of it back and keeps the identifier.
    const std::string firstUuid = ex_szUuid;
    restartProcess();
    setToday("2026-03-09T10:00:00");
    // Taken before the second load, so the comparison below shows that the identifier file was not
    // even rewritten with the same content.
    const ino_t uuidInode = inodeOf(path("tvnuuid.dat"));
    loadSaveFiles();
    EXPECT_EQ(std::string(ex_szUuid), firstUuid);
    EXPECT_EQ(inodeOf(path("tvnuuid.dat")), uuidInode);
    EXPECT_EQ(ex_cStarInfo[243], 0);
    EXPECT_EQ(ex_cStarInfo[244], 99);
    EXPECT_EQ(ex_cStarInfo[1040], 100);
}

TEST_F(SaveFilesTest, ValuesAreStoredLittleEndianAndReadBack) {
    for (const SaveFile& f : saveFiles()) {
        SCOPED_TRACE(f.name);
        restartProcess();
        ASSERT_FALSE(f.read());  // sets the path; no file yet
        const std::string bytes = pattern(f.size, 3);
        f.load(bytes);
        ASSERT_TRUE(f.write());
        EXPECT_EQ(readFile(f.name), bytes);
        // Clears the variables first, so the bytes compared below can only have come from the
        // file.
        f.load(std::string(f.size, '\0'));
        ASSERT_TRUE(f.read());
        EXPECT_EQ(f.image(), bytes);
    }
    // Signed values keep their sign.
    restartProcess();
    rubyhintRead();
    ex_nRuby = -2;
    // Four different bytes show the order on disk: 04 03 02 01.
    ex_nHint = 0x01020304;
    ASSERT_TRUE(rubyhintWrite());
    EXPECT_EQ(readFile("tvnruby.dat"), std::string("\xfe\xff\xff\xff\x04\x03\x02\x01", 8));
}

TEST_F(SaveFilesTest, ShortLongAndMissingFiles) {
    struct Length {
        const char* name;
        long bytes;  // -1: no file
    };
    const std::vector<Length> lengths = {
        {"missing", -1},      {"empty", 0},  {"one byte", 1}, {"half a value", 2}, {"one value and a bit", 5},
        {"short table", 700}, {"exact", -2}, {"longer", -3}};
    for (const SaveFile& f : saveFiles()) {
        for (const Length& l : lengths) {
            // Turns the markers into real lengths: -2 is the exact size and -3 is nine bytes more,
            // so 1249 for a table of 1240. -1 stays and means no file.
            const long n = l.bytes == -2   ? static_cast<long>(f.size)
                           : l.bytes == -3 ? static_cast<long>(f.size) + 9
                                           : l.bytes;
            // Drops the 700-byte case for the small files, where it is no short file: 700 is more
            // than 20 + 9. The longest length kept is the "longer" case itself.
            if (n > static_cast<long>(f.size) + 9) continue;
            SCOPED_TRACE(std::string(f.name) + ", " + l.name);
            restartProcess();
            // Memory and file get patterns with different seeds, so each byte afterwards tells
            // which of the two it came from.
            const std::string before = pattern(f.size, 11);
            f.load(before);
            const std::string content = pattern(static_cast<size_t>(std::max(n, 0L)), 40);
            std::filesystem::remove(path(f.name));
            if (n >= 0) writeFile(f.name, content);

            const bool ok = f.read();

            // An empty file counts as read, although it changes nothing in memory; only a missing
            // one makes the read fail.
            EXPECT_EQ(ok, n >= 0);
            std::string expected = before;
            if (n > 0) {
                // Bytes beyond the size of the save are ignored.
                const size_t got = std::min(static_cast<size_t>(n), f.size);
                // Size 8 marks the files with two numbers. Five bytes hold the first value whole
                // and one byte of the second, so the second keeps what was in memory; two bytes
                // change neither. The other files are byte tables and take over as many bytes as
                // there are.
                if (f.size == 8) {
                    // Two 32-bit values: each taken only when the file holds it whole.
                    for (size_t v = 0; v < 2; ++v)
                        if (got >= 4 * (v + 1)) expected.replace(4 * v, 4, content.substr(4 * v, 4));
                } else {
                    expected.replace(0, got, content.substr(0, got));
                }
            }
            EXPECT_EQ(f.image(), expected);
            // A read never changes the file.
            if (n >= 0) {
                EXPECT_EQ(readFile(f.name), content);
            }
        }
    }
}

TEST_F(SaveFilesTest, IdentifierFileShortEmptyOrBrokenTerminator) {
    struct Case {
        const char* name;
        std::string content;
        bool readOk;
        std::string inMemory;  // ex_szUuid after the read, up to its first zero
    };
    const std::string id = "0123ABCD-4567-1890-ABCD-EF0123456789";
    const std::vector<Case> cases = {
        {"whole", id + std::string(2, '\0'), true, id},
        {"no trailing zeros", id, true, id},
        {"garbage after the text", id + "XY", true, id},
        {"short", id.substr(0, 10), true, id.substr(0, 10)},
        {"empty", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartProcess();
        // Fills the buffer with a visible letter, so anything the read does not set would show up
        // as Z.
        std::memset(ex_szUuid, 'Z', sizeof ex_szUuid);
        writeFile("tvnuuid.dat", c.content);
        EXPECT_EQ(uuidInforead(), c.readOk);
        EXPECT_EQ(std::string(ex_szUuid), c.inMemory);
        // All bytes after the text have to be zero: 28 of them for the ten-character case, and for
        // "garbage after the text" the two that held XY in the file.
        EXPECT_EQ(bytesOf(ex_szUuid + c.inMemory.size(), 38 - c.inMemory.size()),
                  std::string(38 - c.inMemory.size(), '\0'));
    }
    restartProcess();
    std::filesystem::remove(path("tvnuuid.dat"));
    std::memset(ex_szUuid, 'Z', sizeof ex_szUuid);
    EXPECT_FALSE(uuidInforead());
    // Even a failed read clears the whole buffer, so no earlier text can pass for a stored
    // identifier.
    EXPECT_EQ(bytesOf(ex_szUuid, 38), std::string(38, '\0'));
}

// The read alone accepts a short or empty text, as the test above shows. It is loadSaveFiles that
// judges the form and makes a new identifier when the text is not one.
TEST_F(SaveFilesTest, LaunchKeepsAGoodIdentifierAndReplacesOneThatHoldsNone) {
    struct Case {
        const char* name;
        std::string content;
        bool replaced;
    };
    const std::string id = "0123ABCD-4567-1890-ABCD-EF0123456789";
    const std::vector<Case> cases = {
        {"stored identifier", id + std::string(2, '\0'), false},
        {"empty file", "", true},
        {"cut short", id.substr(0, 20), true},
        {"not an identifier", std::string(36, 'x') + std::string(2, '\0'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartProcess();
        writeFile("tvnuuid.dat", c.content);
        loadSaveFiles();
        if (c.replaced) {
            EXPECT_TRUE(isUuidWellFormed());
            EXPECT_NE(std::string(ex_szUuid), id);
            // The new identifier is already on disk after the load, so the next start finds the
            // same one.
            EXPECT_EQ(readFile("tvnuuid.dat"), bytesOf(ex_szUuid, 38));
        } else {
            EXPECT_EQ(std::string(ex_szUuid), id);
            // A good file keeps its exact bytes.
            EXPECT_EQ(readFile("tvnuuid.dat"), c.content);
        }
    }
}

TEST_F(SaveFilesTest, WritesBeforeTheirReadWriteNothing) {
    struct Write {
        const char* name;
        bool (*write)();
    };
    const std::vector<Write> writes = {{"infoWrite", infoWrite},
                                       {"rubyhintWrite", rubyhintWrite},
                                       {"rubyhintWrite_2", rubyhintWrite_2},
                                       {"cleartimeWrite", cleartimeWrite},
                                       {"starinfoWrite", starinfoWrite},
                                       {"uuidInfoWrite", uuidInfoWrite},
                                       {"gamerubyinfoWrite", gamerubyinfoWrite}};
    setWritePath();  // the directory alone does not make a file's path
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        // A file's path is set by its read function, so each write has to refuse until that read
        // has run.
        EXPECT_FALSE(w.write());
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_dir));
    // A refused write may not mark the progress as changed, or put an identifier into memory.
    EXPECT_EQ(ex_bChanged, 0);
    EXPECT_EQ(ex_szUuid[0], 0);
}

TEST_F(SaveFilesTest, RubyAndStarWritesMarkTheProgressChanged) {
    struct Case {
        const char* name;
        bool (*read)();
        bool (*write)();
        int changed;
    };
    const std::vector<Case> cases = {
        {"rubyhintWrite", rubyhintRead, rubyhintWrite, 1},
        {"rubyhintWrite_2", rubyhintRead, rubyhintWrite_2, 0},
        {"starinfoWrite", starinfoRead, starinfoWrite, 1},
        {"infoWrite", infoRead, infoWrite, 0},
        {"cleartimeWrite", cleartimeRead, cleartimeWrite, 0},
        {"gamerubyinfoWrite", gamerubyinfoRead, gamerubyinfoWrite, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartProcess();
        // Called for the path it sets; the result is not checked, as the file may or may not exist
        // at this point. Without it the write below would refuse.
        c.read();
        ASSERT_TRUE(c.write());
        // rubyhintWrite and rubyhintWrite_2 write the same file, but only the first one sets the
        // mark; starinfoWrite is the other one that sets it.
        EXPECT_EQ(ex_bChanged, c.changed);
    }
    // A failed write does not claim a change.
    restartProcess();
    rubyhintRead();
    // The new content is already written at this point, but it never takes the place of the file,
    // so the write has to report failure and leave the mark alone.
    engine::AtomicFile::setFaultInjection(engine::AtomicFile::Fault::BeforeRename);
    EXPECT_FALSE(rubyhintWrite());
    EXPECT_EQ(ex_bChanged, 0);
}

TEST_F(SaveFilesTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
    for (auto fault : {engine::AtomicFile::Fault::DuringWrite, engine::AtomicFile::Fault::BeforeRename}) {
        for (const SaveFile& f : saveFiles()) {
            SCOPED_TRACE(f.name);
            restartProcess();
            f.read();
            const std::string old = pattern(f.size, 5);
            f.load(old);
            ASSERT_TRUE(f.write());

            // Different values in memory, so a file that took over even a part of them would
            // differ from the old bytes.
            f.load(pattern(f.size, 77));
            engine::AtomicFile::setFaultInjection(fault);
            EXPECT_FALSE(f.write());
            EXPECT_EQ(readFile(f.name), old);

            // The next start reads the old values.
            restartProcess();
            // Zeroed before the read, so the old values can only come from the disk.
            f.load(std::string(f.size, '\0'));
            ASSERT_TRUE(f.read());
            EXPECT_EQ(f.image(), old);
        }
    }
}

TEST_F(SaveFilesTest, UnreadableFilesAreKeptAsideBeforeTheDefaultsAreWritten) {
    // Each kind of file that exists but cannot be read as a save: opening a FIFO for reading
    // would wait for a writer for ever, a link to /dev/zero never ends, a directory has no bytes.
    struct Kind {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        // The type expected under the new name: the thing itself is moved aside, not a copy of its
        // content.
        std::filesystem::file_type keptAs;
    };
    const Kind kinds[] = {
        {"directory", [](const auto& p) { std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
        {"FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, std::filesystem::file_type::fifo},
        {"link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         std::filesystem::file_type::symlink},
    };
    struct Default {
        const char* name;
        // Left empty where this test does not compare the content, for example because it holds a
        // random identifier; such a file only has to be a regular one again.
        std::string bytes;
    };
    const Default defaults[] = {
        {"tvnruby.dat", std::string("\x0a\x00\x00\x00\x02\x00\x00\x00", 8)},
        {"tvntime.dat", std::string("\xb8\x0b\x00\x00\x10\x27\x00\x00", 8)},
        {"tvngameruby.dat", std::string(1240, '\0')},
        {"tvngame.dat", ""},
        {"tvnInfo.dat", ""},
        {"tvnuuid.dat", ""},
    };
    // Static, so the log sink can reach it without a capture. It outlives each case and is cleared
    // before each.
    static std::vector<std::string> lines;
    for (const Kind& k : kinds) {
        for (const Default& d : defaults) {
            SCOPED_TRACE(std::string(k.what) + " as " + d.name);
            restartProcess();
            // Empties the directory, so the ".unreadable" name is free again and the numbered one
            // tested at the end is not used here.
            std::filesystem::remove_all(m_dir);
            std::filesystem::create_directories(m_dir);
            k.make(m_dir / d.name);
            lines.clear();
            engine::setLogSink([](const std::string& line) { lines.push_back(line); });
            loadSaveFiles();
            // Flushed while the sink is still in place and before the files are looked at.
            engine::FileWriter::instance().flush();
            engine::setLogSink(nullptr);

            const std::filesystem::path aside = m_dir / (std::string(d.name) + ".unreadable");
            // symlink_status does not follow links. Plain status would look through the link and
            // report the type of /dev/zero instead of a symlink.
            EXPECT_EQ(std::filesystem::symlink_status(aside).type(), k.keptAs);
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(m_dir / d.name)));
            if (!d.bytes.empty()) {
                EXPECT_EQ(readFile(d.name), d.bytes);
            }
            // Exactly one line per bad file, and it has to name the place where the file was put.
            // An ASSERT, because the next check reads the first line.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("kept as " + aside.string()), std::string::npos) << lines[0];
        }
    }
    // A second bad file of the same name does not replace the first one kept aside.
    restartProcess();
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    // The name used for keeping a file aside is taken beforehand, so the directory has to go to
    // the same name with ".2" and the earlier content stays as it is.
    writeFile("tvnuuid.dat.unreadable", "kept from an earlier launch");
    std::filesystem::create_directory(m_dir / "tvnuuid.dat");
    loadSaveFiles();
    EXPECT_EQ(readFile("tvnuuid.dat.unreadable"), "kept from an earlier launch");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "tvnuuid.dat.unreadable.2"));
    EXPECT_TRUE(isUuidWellFormed());
}

TEST_F(SaveFilesTest, AShortStarFileKeepsTheFirstStartTableForWhatItDoesNotCover) {
    loadSaveFiles();
    // The table written on a first start is the reference for the bytes that a short file lacks.
    const std::string initial = readFile("tvngame.dat");
    ASSERT_EQ(initial.size(), 1240u);
    // 244 ends exactly where the defaults change from 0 to 99; 0 and 1239 are the extremes,
    // nothing stored and one byte missing.
    for (size_t length : {size_t{0}, size_t{1}, size_t{244}, size_t{700}, size_t{1239}}) {
        SCOPED_TRACE(length);
        restartProcess();
        // 2 does not occur in the default table (0, 99 and 100), so stored and default bytes
        // cannot be confused.
        const std::string stored(length, '\x02');
        writeFile("tvngame.dat", stored);
        loadSaveFiles();
        EXPECT_EQ(bytesOf(ex_cStarInfo, 1240), stored + initial.substr(length));
    }
}

TEST_F(SaveFilesTest, TemporariesOfInterruptedWritesAreRemovedAtLaunch) {
    const std::string own = std::to_string(::getpid());
    // A temporary is a file name, then ".tmp.", a process number and a second number. The photo
    // and settings names show that the clean-up goes by this form and not by the list of save
    // files.
    const std::vector<std::string> stale = {"tvngame.dat.tmp.4242.0", "tvnruby.dat.tmp.1.17", "pic_3.png.tmp.99999.2",
                                            "settings.xml.tmp.7.0"};
    // Not temporaries of this kind, or one this process may be writing right now.
    const std::vector<std::string> kept = {"tvngame.dat.tmp.x.1", "notes.tmp.12", ".tmp.12.3",
                                           "tvnruby.dat.tmp." + own + ".0", "tvntime.dat.tmp.12.3a"};
    for (const std::string& name : stale) writeFile(name, "half");
    for (const std::string& name : kept) writeFile(name, "keep");
    // Has the form of a temporary, but is a directory, and so has to stay.
    std::filesystem::create_directory(m_dir / "folder.tmp.12.3");
    loadSaveFiles();
    for (const std::string& name : stale) EXPECT_FALSE(exists(name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(exists(name)) << name;
    EXPECT_TRUE(exists("folder.tmp.12.3"));
    EXPECT_TRUE(exists("tvngame.dat"));
}

TEST_F(SaveFilesTest, AFullDiskKeepsTheOldFilesAndLogsEachFileOnce) {
    // Creates all six files with good content before the disk is made to look full.
    loadSaveFiles();
    const auto files = saveFiles();
    std::vector<std::string> before;
    for (const SaveFile& f : files) before.push_back(readFile(f.name));

    static std::vector<std::string> lines;
    lines.clear();
    engine::setLogSink([](const std::string& line) { lines.push_back(line); });
    // Stays in force until it is set to None, so all writes of the three rounds below fail.
    engine::AtomicFile::setFaultInjection(engine::AtomicFile::Fault::NoSpace);
    ex_nRuby = 777;
    for (int round = 0; round < 3; ++round)
        for (const SaveFile& f : files) EXPECT_FALSE(f.write()) << f.name;
    const std::string picture = path("pic_1.png");
    EXPECT_FALSE(file_write(picture.c_str(), "png", 3));
    engine::setLogSink(nullptr);

    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(readFile(files[i].name), before[i]) << files[i].name;
    EXPECT_FALSE(exists("pic_1.png"));
    EXPECT_EQ(ex_nRuby, 777);  // the game carries on with its values in memory
    // 15 failed writes of five files and one of the photo give only 6 lines: a file that keeps
    // failing is logged the first time and then stays silent.
    ASSERT_EQ(lines.size(), files.size() + 1);
    for (const std::string& line : lines) EXPECT_NE(line.find("No space left"), std::string::npos) << line;
    std::vector<std::filesystem::path> left;
    for (const auto& e : std::filesystem::directory_iterator(m_dir)) left.push_back(e.path().filename());
    // The six save files alone: neither the photo nor a half-written temporary is left.
    EXPECT_EQ(left.size(), 6u) << "a failed write leaves no temporary behind";

    // Space again: the writes go through, and a later full disk is reported again.
    engine::AtomicFile::setFaultInjection(engine::AtomicFile::Fault::None);
    // A successful write ends the silence for this file, which is why the next failure is logged
    // again; the one after it is not, so a single line is expected.
    EXPECT_TRUE(rubyhintWrite());
    EXPECT_EQ(readFile("tvnruby.dat").substr(0, 4), le32(777));
    lines.clear();
    engine::setLogSink([](const std::string& line) { lines.push_back(line); });
    engine::AtomicFile::setFaultInjection(engine::AtomicFile::Fault::NoSpace);
    EXPECT_FALSE(rubyhintWrite());
    EXPECT_FALSE(rubyhintWrite());
    engine::AtomicFile::setFaultInjection(engine::AtomicFile::Fault::None);
    engine::setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(SaveFilesTest, PhotoFilesAreReplacedWholeAndFailuresKeepTheOldOne) {
    setWritePath();
    // getWritePath ends with the separator, so a name is simply appended.
    const std::string photo = std::string(getWritePath()) + "pic_1.png";
    EXPECT_FALSE(file_exist(photo.c_str()));

    const std::string big = pattern(5000, 1);
    EXPECT_TRUE(file_write(photo.c_str(), big.data(), static_cast<int>(big.size())));
    EXPECT_TRUE(file_exist(photo.c_str()));
    EXPECT_EQ(readFile("pic_1.png"), big);

    // Much shorter than the first photo: had the file been overwritten in place, the rest of the
    // 5000 bytes would still follow.
    const std::string small = pattern(10, 2);
    EXPECT_TRUE(file_write(photo.c_str(), small.data(), static_cast<int>(small.size())));
    EXPECT_EQ(readFile("pic_1.png"), small);

    engine::AtomicFile::setFaultInjection(engine::AtomicFile::Fault::DuringWrite);
    EXPECT_FALSE(file_write(photo.c_str(), big.data(), static_cast<int>(big.size())));
    EXPECT_EQ(readFile("pic_1.png"), small);

    // No data for a positive length, no path, or a directory that does not exist: all three fail,
    // do not create the directory, and leave the photo as it was.
    EXPECT_FALSE(file_write(photo.c_str(), nullptr, 4));
    EXPECT_FALSE(file_write(nullptr, small.data(), 4));
    EXPECT_FALSE(file_write((m_dir / "no-such-dir" / "thum_1.png").string().c_str(), small.data(), 4));
    EXPECT_EQ(readFile("pic_1.png"), small);

    // A length of zero or less counts as an empty photo: the write succeeds and the old content is
    // replaced by nothing. A caller that wants to keep the old photo has to check the length
    // itself.
    for (int len : {0, -3}) {
        EXPECT_TRUE(file_write(photo.c_str(), small.data(), len));
        EXPECT_TRUE(file_exist(photo.c_str()));
        EXPECT_EQ(readFile("pic_1.png"), "");
    }
    EXPECT_FALSE(file_exist(nullptr));
}

/*
 * Checks that the settings store keeps its values across restarts, failed writes and damaged
 * files. The fixture opens the one shared store on a file in a fresh directory, and restart opens
 * the same path again, so that what a test reads afterwards comes from the file and not from
 * memory. Injected AtomicFile faults and hand-written files stand in for crashes, and captured log
 * lines show which problems are reported.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"

using engine::AtomicFile;
using engine::Files;
using engine::FileWriter;
using engine::Settings;

namespace {

// Each test opens the one store on a file in its own directory; opening the same file again is
// what the next start of the game does.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { settings().open(m_path); }
    // The fault setting belongs to AtomicFile and not to the fixture, so it is reset here even
    // when a test stops early.
    void TearDown() override { AtomicFile::setFaultInjection(AtomicFile::Fault::None); }
    static Settings& settings() { return Settings::instance(); }
    void restart() { settings().open(m_path); }

    TempDir tmp;
    // Built from tmp, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string m_path = tmp / "settings.xml";
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
    EXPECT_EQ(settings().getString("lang", "en"), "en");
    EXPECT_TRUE(settings().getBool("sound", true));

    ASSERT_TRUE(settings().setString("lang", "th"));
    ASSERT_TRUE(settings().setBool("sound", false));
    ASSERT_TRUE(settings().setBool("consent", true));
    ASSERT_TRUE(settings().setString("gone", "soon"));
    ASSERT_TRUE(settings().remove("gone"));
    // Removing a key that does not exist counts as success.
    EXPECT_TRUE(settings().remove("never-there"));
    restart();

    EXPECT_EQ(settings().getString("lang"), "th");
    EXPECT_FALSE(settings().getBool("sound", true));
    EXPECT_TRUE(settings().getBool("consent", false));
    EXPECT_EQ(settings().getString("gone", "fallback"), "fallback");
    // A text that is no bool gives the fallback rather than a guess.
    EXPECT_TRUE(settings().getBool("lang", true));
    EXPECT_FALSE(settings().getBool("lang", false));

    // The file is an ordinary property list that the asset reader understands too.
    auto onDisk = Files::parseValueMap(TempDir::read(m_path));
    ASSERT_TRUE(onDisk.has_value());
    // The three entries are lang, sound and consent; gone was removed and must not linger in the
    // file.
    EXPECT_EQ(onDisk->size(), 3u);
    EXPECT_EQ(lookup(*onDisk, "sound").asString(), "false");
}

TEST_F(SettingsTest, AnyTextComesBackExactly) {
    const std::string texts[] = {"",
                                 " ",
                                 "\n",
                                 "\r\n",
                                 "  padded  ",
                                 "a&b<c>d\"e'f",
                                 "]]>",
                                 "&amp;",
                                 "tab\there",
                                 "\x01\x1f\x7f",
                                 "ünïcödé ไทย 日本",
                                 "\xff\xfe raw bytes",
                                 std::string(10000, 'z')};
    int i = 0;
    for (const std::string& text : texts) {
        ASSERT_TRUE(settings().setString("key" + std::to_string(i), text));
        // The same text also serves as a key. The suffix gives even the empty text a usable key,
        // "#key", and keeps these keys apart from key0, key1 and so on.
        ASSERT_TRUE(settings().setString(text + "#key", "v" + std::to_string(i)));
        ++i;
    }
    restart();
    i = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 30));
        // The fallback "missing" tells a stored empty string from one that was lost.
        EXPECT_EQ(settings().getString("key" + std::to_string(i), "missing"), text);
        EXPECT_EQ(settings().getString(text + "#key", "missing"), "v" + std::to_string(i));
        ++i;
    }
}

TEST_F(SettingsTest, CrashDuringAWriteKeepsTheOldValues) {
    for (AtomicFile::Fault fault :
         {AtomicFile::Fault::DuringWrite, AtomicFile::Fault::BeforeRename}) {
        SCOPED_TRACE(static_cast<int>(fault));
        ASSERT_TRUE(settings().setString("stage", "old"));
        ASSERT_TRUE(settings().setBool("music", true));

        LogCapture log;
        // The fault is set once and never cleared in the loop, yet the later write of "new" must
        // succeed, so an injected fault strikes a single write.
        AtomicFile::setFaultInjection(fault);
        EXPECT_FALSE(settings().setString("stage", "new"));
        // The store still mirrors the file, and so does the next start.
        EXPECT_EQ(settings().getString("stage"), "old");
        restart();
        EXPECT_EQ(settings().getString("stage"), "old");
        EXPECT_TRUE(settings().getBool("music"));

        // The next write lands whole, stray temporary files notwithstanding.
        ASSERT_TRUE(settings().setString("stage", "new"));
        restart();
        EXPECT_EQ(settings().getString("stage"), "new");
        EXPECT_TRUE(settings().getBool("music"));
    }
    EXPECT_GT(tmp.list().size(), 1u);  // the crashes' leftovers are there and were ignored
}

TEST_F(SettingsTest, HalfWrittenTemporaryFromAnEarlierRunIsIgnored) {
    ASSERT_TRUE(settings().setString("best", "42"));
    tmp.write("settings.xml.tmp.999.0", "<?xml version=\"1.0\"?><plist><dict><key>best</key><str");
    // This leftover is a complete plist with a different value: a store that picked it up would
    // return 7 instead of 42. The cut-off one above would show up as a log line if it were read.
    tmp.write("settings.xml.tmp", "<plist><dict><key>best</key><string>7</string></dict></plist>");
    LogCapture log;
    restart();
    EXPECT_EQ(settings().getString("best"), "42");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, DamagedFileStartsEmptyAndIsReplacedOnTheNextWrite) {
    // Written behind the store's back, so the damage is noticed only when the file is opened
    // again.
    tmp.write("settings.xml", "<plist><dict><key>lang</key><string>th");
    LogCapture log;
    restart();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(m_path), std::string::npos);
    EXPECT_EQ(settings().getString("lang", "en"), "en");

    ASSERT_TRUE(settings().setString("lang", "ja"));
    restart();
    EXPECT_EQ(settings().getString("lang"), "ja");
}

TEST_F(SettingsTest, RefusedWritesChangeNothing) {
    ASSERT_TRUE(settings().setString("name", "kept"));
    {
        LogCapture log;
        // The explicit lengths keep the NUL inside the value here and at the end of the key below.
        // Each refusal logs one line.
        EXPECT_FALSE(settings().setString("name", std::string("a\0b", 3)));
        EXPECT_FALSE(settings().setString(std::string("k\0", 2), "v"));
        EXPECT_EQ(log.lines().size(), 2u);
    }
    EXPECT_EQ(settings().getString("name"), "kept");

    // A store whose directory is gone cannot write; it says so and keeps its values as they were.
    settings().open(tmp / "gone/settings.xml");
    LogCapture log;
    EXPECT_FALSE(settings().setBool("sound", true));
    EXPECT_EQ(log.lines().size(), 1u);
    // The fallback is false, so a true left in memory by the failed write would be noticed.
    EXPECT_FALSE(settings().getBool("sound", false));
}

TEST_F(SettingsTest, DefaultFileLivesInTheWritableDirectory) {
    Files::instance().setWritablePath(tmp / "user");
    // An empty path selects settings.xml in the writable directory, which is why that directory is
    // set first.
    settings().open("");
    EXPECT_TRUE(settings().setString("k", "v"));
    Files::instance().setWritablePath("");

    // The check below looks straight at the disk, so the queued save must be written first. The
    // writable path is already back to its default by now, so the save must not depend on it any
    // more.
    FileWriter::instance().flush();
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp / "user/settings.xml"));
    settings().open(tmp / "user/settings.xml");
    EXPECT_EQ(settings().getString("k"), "v");
}

}  // namespace

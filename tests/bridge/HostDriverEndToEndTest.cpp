// The host through the real runner: what the desktop host reports at start, the driver's
// `host` and `hostlog` commands, and the cloud save handed back at the next start.

#include "DriverProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::parseJson;

}  // namespace

// Starts the real runner with an option string and a list of driver commands, then checks its exit
// status, its replies and the files it leaves. Replies come back one per command and in the same
// order, so tests pick them by index. The `globals` command answers with the game's ex_ values as
// JSON. Each test has its own temporary directory, whose data folder is where the game keeps its
// files. A test can therefore plant a cloud save before the run or read pictures after it.
TEST(HostDriverEndToEnd, DesktopHostReportsTheRunnersLanguageCountryAndVersion) {
    testsupport::TempDir dir("bridge_device");
    struct Case {
        std::string options;
        int language;
        std::string flag, vername;
    };
    // The flag holds at most 3 bytes and the version 11, so "IDN" and the 11-digit version just
    // fit, while "GERM" and 12 digits do not. The language is judged separately: de_DE still gives
    // 8.
    const Case cases[] = {
        {"--lang zh_TW --country TW --version 3.1.4", 3, "TW", "3.1.4"},
        {"--lang in_ID --country IDN --version 12345678901", 12, "IDN", "12345678901"},
        // Too long for their buffers: dropped, so the texts stay empty.
        {"--lang de_DE --country GERM --version 123456789012", 8, "", ""},
    };
    for (const Case& c : cases) {
        const auto run = testsupport::runDriver(dir.path(), c.options, {"globals"});
        ASSERT_EQ(run.status, 0) << c.options;
        // Stops the test before replies[0] is read from a list that might be empty.
        ASSERT_EQ(run.replies.size(), 1u);
        const Json::Value g = parseJson(run.replies[0]);
        EXPECT_EQ(g["ex_cLanguage"].asInt(), c.language) << c.options;
        EXPECT_EQ(g["ex_szPlayer1Flag"].asString(), c.flag) << c.options;
        EXPECT_EQ(g["ex_cVername"].asString(), c.vername) << c.options;
    }
}

TEST(HostDriverEndToEnd, HostCommandCallsTheEntryPointsWithTheirArgumentHandling) {
    testsupport::TempDir dir("bridge_host");
    const fs::path png = dir.path() / "photo.png";
    // Eight plain bytes, not a real PNG: the data is stored without decoding. A length of 5 takes
    // the first five, and 9 is more than there is.
    std::ofstream(png, std::ios::binary) << "12345678";
    // Order matters, since the checks below use reply positions: 0 to 6 are accepted calls, 7 is
    // `globals`, 8 to 16 are refusals and 17 is `hostlog`. The two commands containing a NUL are
    // built with explicit lengths (19 and 8), as the text would otherwise end at the NUL. The
    // first is split into two literals so that the following zeros are not read as part of the
    // octal escape.
    const auto run = testsupport::runDriver(
        dir.path(), "--lang en_US",
        {"host setReward 7", "host setGooPlayMessage 109,25", "host setGooPlayOppInfo JP 105",
         "host picPngData 0 @" + png.string() + " 5", "host thumPngData 0 @" + png.string() + " 9",
         "host setSavedData 99 99 1,2,3 1240", "host alarmExecute", "globals",
         // Misuse is refused by the driver, not passed on.
         "host setReward seven", "host setReward", "host setGooPlayMessage 300", "host nope",
         "host picPngData 0 @" + (dir.path() / "missing.png").string() + " 3",
         // Only regular files are read for data: a directory or a device is an error, not an
         // abort or a read without end.
         "host picPngData 0 @" + dir.path().string() + " 3", "host picPngData 0 @/dev/zero 3",
         // A word with a NUL is not the number before it.
         std::string("host setReward 5\0"
                     "00",
                     19),
         std::string("wait 1\0x", 8), "hostlog"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.replies.size(), 18u);
    // "ok" means only that the driver passed the call on. It also answers the thumbnail and the
    // saved table, whose lengths the entry points then reject.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(run.replies[static_cast<size_t>(i)], "ok") << i;
    const Json::Value g = parseJson(run.replies[7]);
    // A length beyond the saved data skips only its table: the larger rubies and hints count.
    EXPECT_EQ(g["ex_nRuby"].asInt(), 99);
    EXPECT_EQ(g["ex_nHint"].asInt(), 99);
    EXPECT_EQ(g["ex_nRewardRuby"].asInt(), 7);
    EXPECT_EQ(g["ex_nSelectIdx"].asInt(), 105);
    EXPECT_EQ(g["ex_szPlayer2Flag"].asString(), "JP");
    EXPECT_EQ(g["ex_bInvite"].asInt(), 1);
    EXPECT_EQ(g["ex_nImportIdx"].asInt(), -1) << "a thumbnail length beyond its data is ignored";
    EXPECT_EQ(g["ex_cSaveFlag"].asInt(), 0) << "a length beyond the saved data is ignored";
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    for (int i = 8; i < 17; ++i) EXPECT_EQ(run.replies[static_cast<size_t>(i)].rfind("error: ", 0), 0u) << i;
    // Reply 14 belongs to /dev/zero, which exists and can be opened, so it has to be refused for
    // its file type.
    EXPECT_NE(run.replies[14].find("not a regular file"), std::string::npos) << run.replies[14];
    EXPECT_TRUE(parseJson(run.replies[17]).isArray());

    std::ifstream picture(dir.path() / "data" / "pic_1.png", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(picture)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "12345");
    EXPECT_FALSE(fs::exists(dir.path() / "data" / "thum_1.png"));
}

TEST(HostDriverEndToEnd, CloudSaveIsHandedBackAtStart) {
    testsupport::TempDir dir("bridge_cloud");
    fs::create_directories(dir.path() / "data");
    // The save is two 4-byte numbers, rubies then hints, followed by the 1240-byte star table at
    // offset 8.
    std::vector<uint8_t> save(8 + 1240, 0);
    save[0] = 77;  // rubies, little-endian
    save[4] = 5;   // hints
    save[8 + 44] = 3;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the runner starts.
    std::ofstream(dir.path() / "data" / "desktop_cloud_save.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(save.data()), static_cast<std::streamsize>(save.size()));
    // `globals` is the first command, so the save must have been handed over before the driver
    // answers anything.
    const auto run = testsupport::runDriver(dir.path(), "--lang en_US", {"globals"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.replies.size(), 1u);
    const Json::Value g = parseJson(run.replies[0]);
    EXPECT_EQ(g["ex_nRuby"].asInt(), 77);
    EXPECT_EQ(g["ex_nHint"].asInt(), 5);
    EXPECT_EQ(g["ex_cSaveFlag"].asInt(), 1);
    // The table is printed as two hex digits per byte, so byte 44 starts at character 88.
    EXPECT_EQ(g["ex_cSavedStarInfo"].asString().substr(88, 2), "03");
}

TEST(HostDriverEndToEnd, ACloudSaveThatIsNoRegularFileIsIgnoredAndTheStartGoesOn) {
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
    };
    // A valid save is 8 + 1240 = 1248 bytes, so 5000 is too long. Its 0x7f filling would show up
    // as a huge ruby count if any of it were used.
    const Case cases[] = {
        {"directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"too long", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(5000, '\x7f'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory per case, so the object made for the previous one is not in the way.
        testsupport::TempDir dir("bridge_cloud_odd");
        fs::create_directories(dir.path() / "data");
        c.make(dir.path() / "data" / "desktop_cloud_save.dat");
        const auto run = testsupport::runDriver(dir.path(), "--lang en_US", {"globals"});
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.replies.size(), 1u);
        const Json::Value g = parseJson(run.replies[0]);
        // 10 is the starting amount: nothing was taken from the odd file.
        EXPECT_EQ(g["ex_nRuby"].asInt(), 10);
        EXPECT_EQ(g["ex_cSaveFlag"].asInt(), 0);
    }
}

// The entry points' argument handling: lengths checked before anything is copied, texts
// dropped rather than cut, data lengths never trusted beyond their array.

#include "BridgeFixture.h"
#include "bridge/HostEntryPoints.h"
#include "bridge/HostSetters.h"
#include "bridge/MessageQueue.h"
#include "engine/core/Log.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

MemoryBytes bytesOf(const std::vector<int>& values) {
    std::vector<char> out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return MemoryBytes(out);
}

MemoryBytes textOf(const char* text) { return text ? MemoryBytes::text(text) : MemoryBytes(); }

using EntryPoints = BridgeTest;

}  // namespace

TEST_F(EntryPoints, CountryLanguageAndVersionFitTheirBuffersOrAreDropped) {
    struct Case {
        const char* country;  // nullptr: a null array
        const char* language;
        const char* version;
        const char* flag;  // ex_szPlayer1Flag afterwards (was "JP")
        int languageIndex;
        const char* vername;  // ex_cVername afterwards (was "9.9")
    };
    const Case cases[] = {
        {"KR", "ko", "1.0", "KR", 0, "1.0"},
        {"KOR", "zh_TW", "12345678901", "KOR", 3, "12345678901"},    // 3 and 11 bytes still fit
        {"KORE", "ja", "123456789012", "JP", 2, "9.9"},               // one byte too many: dropped
        {"", "", "", "JP", 1, "9.9"},                                  // empty: unchanged, English
        {nullptr, nullptr, nullptr, "JP", 1, "9.9"},                   // null arrays read as empty
        {"DE", "zh_TW_abcdefghi", "2", "DE", 3, "2"},                  // a 15-byte language fits
        {"DE", "zh_TW_abcdefghij", "2", "DE", 1, "2"},                 // 16 bytes: dropped, English
    };
    for (const Case& c : cases) {
        std::strcpy(ex_szPlayer1Flag, "JP");
        std::strcpy(ex_cVername, "9.9");
        ex_cLanguage = 7;
        MemoryBytes country = textOf(c.country), language = textOf(c.language), version = textOf(c.version);
        hostentry::setCountryLangVername(country, language, version);
        EXPECT_STREQ(ex_szPlayer1Flag, c.flag) << c.country;
        EXPECT_EQ(ex_cLanguage, c.languageIndex) << c.language;
        EXPECT_STREQ(ex_cVername, c.vername) << c.version;
        // The buffers keep their terminators whatever arrived.
        EXPECT_EQ(ex_szPlayer1Flag[kFlagSize - 1], 0);
        EXPECT_EQ(ex_cVername[kVernameSize - 1], 0);
    }
}

TEST_F(EntryPoints, PhotoDataIsWrittenOnlyWithinItsArrayAndForRealSlots) {
    struct Case {
        bool thumbnail;
        int slot;
        bool nullArray;
        int length;  // of an array of 5 bytes
        const char* file;
        std::string written;  // "" when no file may appear
    };
    const Case cases[] = {
        {false, 0, false, 5, "pic_1.png", "abcde"},
        {false, 49, false, 3, "pic_50.png", "abc"},   // a shorter length takes the first bytes
        {false, 1, false, 6, "pic_2.png", ""},        // longer than the array: ignored
        {false, 2, false, 0, "pic_3.png", ""},        // below 1: nothing
        {false, 3, true, 5, "pic_4.png", ""},         // null array
        {false, 50, false, 5, "pic_51.png", ""},      // rows are 0..49
        {false, -1, false, 5, "pic_0.png", ""},
        {true, 4, false, 5, "thum_5.png", "abcde"},
        {true, 5, false, 9, "thum_6.png", ""},
    };
    // A thumbnail is taken only after its picture.
    setPicImage(4, "picture", 7);
    setPicImage(5, "picture", 7);
    for (const Case& c : cases) {
        MemoryBytes data = c.nullArray ? MemoryBytes() : MemoryBytes::text("abcde");
        ex_nImportIdx = -1;
        if (c.thumbnail) {
            hostentry::thumPngData(c.slot, data, c.length);
        } else {
            hostentry::picPngData(c.slot, data, c.length);
        }
        EXPECT_EQ(exists(c.file), !c.written.empty()) << c.file;
        if (!c.written.empty()) {
            EXPECT_EQ(readFile(c.file), c.written);
        }
        EXPECT_EQ(ex_nImportIdx, c.thumbnail && !c.written.empty() ? c.slot : -1) << c.file;
    }
}

TEST_F(EntryPoints, SavedDataLongerThanItsArraySkipsOnlyTheTable) {
    static std::vector<std::string> lines;
    lines.clear();
    engine::setLogSink([](const std::string& line) { lines.push_back(line); });
    MemoryBytes shortTable(std::vector<char>(1000, 1));
    hostentry::setSavedData(300, 40, shortTable, kStarInfoSize);
    engine::setLogSink(nullptr);
    EXPECT_EQ(ex_nRuby, 300);
    EXPECT_EQ(ex_nHint, 40);
    EXPECT_EQ(ex_cSaveFlag, 0);
    EXPECT_EQ(ex_cSavedStarInfo[0], 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("star table is skipped"), std::string::npos) << lines[0];

    MemoryBytes table(std::vector<char>(kStarInfoSize, 3));
    hostentry::setSavedData(500, 50, table, kStarInfoSize);
    EXPECT_EQ(ex_nRuby, 500);
    EXPECT_EQ(ex_nHint, 50);
    EXPECT_EQ(ex_cSaveFlag, 1);
    EXPECT_EQ(ex_cSavedStarInfo[kStarInfoSize - 1], 3);
}

TEST_F(EntryPoints, MessagesFillARecordOfFourBytesOrAreDropped) {
    struct Case {
        bool nullArray;
        std::vector<int> bytes;
        bool queued;
        _MSGDATA record;
    };
    const Case cases[] = {
        {false, {109, 25}, true, {109, 25, {0, 0}}},  // missing bytes are zero
        {false, {103, 1, 7, 8}, true, {103, 1, {7, 8}}},
        {false, {109, 25, 0, 0, 0}, false, {}},  // five bytes: dropped
        {false, {}, true, {0, 0, {0, 0}}},       // an empty message is an all-zero record
        {true, {}, false, {}},                   // null array: nothing
    };
    for (const Case& c : cases) {
        messageClear();
        MemoryBytes message = c.nullArray ? MemoryBytes() : bytesOf(c.bytes);
        hostentry::setGooPlayMessage(message);
        ASSERT_EQ(getMessageCount(), c.queued ? 1 : 0);
        if (!c.queued) continue;
        getMessage();
        EXPECT_EQ(std::memcmp(&ex_cMultiPlayMsg, &c.record, sizeof(_MSGDATA)), 0);
    }
}

TEST_F(EntryPoints, OpponentInfoStoresCountryAndPictureBeforeItsRecord) {
    struct Case {
        const char* country;
        const char* flag;  // ex_szPlayer2Flag afterwards (was "KR")
    };
    const Case cases[] = {{"JP", "JP"}, {"USA", "USA"}, {"JAPN", ""}, {nullptr, ""}};
    for (const Case& c : cases) {
        messageClear();
        std::strcpy(ex_szPlayer2Flag, "KR");
        MemoryBytes country = textOf(c.country);
        hostentry::setGooPlayOppInfo(country, 105);
        EXPECT_STREQ(ex_szPlayer2Flag, c.flag);
        EXPECT_EQ(ex_nSelectIdx, 105);
        ASSERT_EQ(getMessageCount(), 1);
        getMessage();
        EXPECT_EQ(ex_cMultiPlayMsg.cCode, 99);
    }
    hostentry::setSelectIdx(7);
    getMessage();
    EXPECT_EQ(ex_nSelectIdx, 7);
    EXPECT_EQ(ex_cMultiPlayMsg.cCode, 115);

    hostentry::alarmExecute();
    EXPECT_EQ(ex_bInvite, 1);
}

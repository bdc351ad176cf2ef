// The global state at load time and the constant tables.

#include "app/GameGlobals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// True when the text is well-formed UTF-8.
bool validUtf8(const char* s) {
    // Read as unsigned, because a byte such as 0xC3 is negative in a signed char and would pass
    // the "< 0x80" test as if it were ASCII.
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        // The top bits of the lead byte give the number of bytes that follow: 0xC3 >> 5 is 6, so
        // one. A stray continuation byte such as 0x80 gives 4, 8 and 16 in the three shifts,
        // matches none and yields -1.
        int extra = *p < 0x80 ? 0 : (*p >> 5) == 6 ? 1 : (*p >> 4) == 14 ? 2 : (*p >> 3) == 30 ? 3 : -1;
        if (extra < 0) return false;
        ++p;
        // The closing zero fails this mask too, so a sequence cut off at the end returns false
        // before the loop can step past the terminator.
        for (int i = 0; i < extra; ++i, ++p)
            if ((*p & 0xC0) != 0x80) return false;
    }
    return true;
}

// Counts from 1, so a text without a line feed, the empty one included, is one line.
int lineCount(const char* s) {
    int n = 1;
    for (; *s; ++s) n += *s == '\n';
    return n;
}

}  // namespace

TEST(GameGlobals, LoadTimeValuesAndConstantTables) {
    resetGameGlobals();
    EXPECT_EQ(ex_nRuby, 10);
    EXPECT_EQ(ex_nHint, 2);
    EXPECT_EQ(ex_nChallengeBestTime, 3000);
    EXPECT_EQ(ex_nNetworkBestTime, 10000);
    EXPECT_EQ(ex_nImportIdx, -1);
    EXPECT_EQ(ex_cLanguage, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ex_cInfo), 20), std::string("\0\1", 2) + std::string(18, '\0'));
    EXPECT_EQ(sizeof ex_nImportIdx, 2u);
    EXPECT_EQ(sizeof ex_nSelectIdx, 2u);
    EXPECT_EQ(sizeof ex_nStar, 2u);
    EXPECT_EQ(sizeof ex_szUuid, 38u);
    EXPECT_EQ(sizeof ex_cStarInfo, 1240u);
    EXPECT_EQ(sizeof ex_cVername, 12u);
    // Bytes are signed wherever the game is built.
    EXPECT_LT(static_cast<signed char>(-1), 0);

    EXPECT_EQ(std::string(g_szPicType[3]), "15x15/225pic");
    EXPECT_EQ(g_cPicRowCol[2], 10);
    EXPECT_EQ(g_nBounds[1], 35);
}

TEST(GameGlobals, StarRecordOfEachPictureRange) {
    struct Case {
        int picture, record;
    };
    // The three ranges have different offsets: 1 and 10 give picture - 1, 101 and 200 give picture
    // - 41, 201 and 250 give picture + 59.
    for (const Case& c : {Case{1, 0}, Case{10, 9}, Case{101, 60}, Case{200, 159}, Case{201, 260}, Case{250, 309}})
        EXPECT_EQ(starRecordOfPicture(c.picture), c.record) << c.picture;
}

TEST(GameGlobals, EveryLanguageHasEveryTextAndKeepsTheLineBreaks) {
    EXPECT_STREQ(ex_cLangDesc[1 * 18 + 0], "Did you enjoy the game?\nPlease review if you liked the game");
    EXPECT_STREQ(ex_cLangDesc[1 * 18 + 17],
                 "When you sync your account,\nyou can import most recent data\neven if the app has been deleted\nor "
                 "the device has been changed.\nProceed now?");
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        for (int k = 0; k < kLangTextCount; ++k) {
            SCOPED_TRACE("language " + std::to_string(lang) + ", text " + std::to_string(k));
            const char* text = ex_cLangDesc[lang * kLangTextCount + k];
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(validUtf8(text));
            // Text 3 has to be empty in each language, and no other text may be.
            EXPECT_EQ(std::strlen(text) == 0, k == 3);
            // The popups are laid out for the English number of lines.
            EXPECT_EQ(lineCount(text), lineCount(ex_cLangDesc[1 * kLangTextCount + k]));
            // Text 16 may read the same as the English one, so it is exempt along with the empty
            // text 3.
            if (lang != 1 && k != 3 && k != 16) {
                EXPECT_STRNE(text, ex_cLangDesc[1 * kLangTextCount + k]);
            }
        }
    }
    ex_cLanguage = 7;
    EXPECT_STREQ(langText(7), "Vous n'avez pas assez de rubis.");
    // 42 lies outside the table, so langText falls back to English. The line after the check puts
    // the shared global back to its load-time value.
    ex_cLanguage = 42;
    EXPECT_STREQ(langText(7), "Your Ruby is not enough.");
    ex_cLanguage = 1;
}

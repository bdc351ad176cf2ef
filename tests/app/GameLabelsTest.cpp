// The game's own label table in sixteen languages.

#include "app/GameGlobals.h"
#include "app/GameLabels.h"

#include <gtest/gtest.h>

#include <string>

// Checks the label table from three sides: the shape of each text in each language, the lookup for
// the running language, and the English wording. gameLabel takes a language or, when none is
// passed, goes by ex_cLanguage, as gameLabelWithNumber does, so the second test changes that
// global and restores it at the end. Language 1 is English and serves both as the yardstick for
// untranslated rows and as the fallback for an index outside the table.
TEST(GameLabels, EveryLanguageHasEveryLabelAndOnlyThePieceCountTakesANumber) {
    for (int language = 0; language < kLanguageCount; ++language) {
        int sameAsEnglish = 0;
        for (int k = 0; k < kGameLabelCount; ++k) {
            const auto label = static_cast<GameLabel>(k);
            const std::string text = gameLabel(label, language);
            SCOPED_TRACE(testing::Message() << "language " << language << ", label " << k);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find('\n'), std::string::npos) << "labels are one line";
            const size_t number = text.find("%d");
            EXPECT_EQ(number != std::string::npos, label == GameLabel::Pieces) << text;
            // Pieces is filled in with a single number, so a second percent sign after its "%d"
            // would ask the formatting for an argument that nobody passes.
            if (number != std::string::npos) {
                EXPECT_EQ(text.find('%', number + 1), std::string::npos) << text;
            }
            sameAsEnglish += text == gameLabel(label, 1);
        }
        // A row copied from English by mistake would match it nearly everywhere; "OK" and
        // "Menu" may.
        if (language != 1) {
            // Up to three labels may coincide with the English ones; a fourth fails the language.
            EXPECT_LT(sameAsEnglish, 4) << "language " << language;
        }
    }
}

TEST(GameLabels, RunningLanguageNumbersAndTagsWithEnglishOutsideTheTable) {
    const signed char saved = ex_cLanguage;
    struct Case {
        int language;
        const char* quit;
        const char* pieces;
        const char* tag;
    };
    // -1 and 16 sit just outside the two ends of the table and must give the same answers as
    // language 1.
    const Case cases[] = {
        {0, "나가기", "225조각", "ko"},   {1, "Quit", "225 Pieces", "en"},  {3, "離開", "225 片", "zh-Hant"},
        {9, "退出", "225 片", "zh-Hans"}, {-1, "Quit", "225 Pieces", "en"}, {16, "Quit", "225 Pieces", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ex_cLanguage = static_cast<signed char>(c.language);
        EXPECT_STREQ(gameLabel(GameLabel::Quit), c.quit);
        EXPECT_EQ(gameLabelWithNumber(GameLabel::Pieces, 225), c.pieces);
        // The tag is looked up by the index passed in, not by the running language set above.
        EXPECT_STREQ(languageTag(c.language), c.tag);
    }
    // Count is one past the last label. It gives an empty text rather than null, which
    // EXPECT_STREQ would tell apart.
    EXPECT_STREQ(gameLabel(GameLabel::Count, 1), "");
    // The tests share one process, so the language found at the start is put back.
    ex_cLanguage = saved;
}

TEST(GameLabels, EnglishKeepsTheWordsTheImagesUsedToCarry) {
    const struct {
        GameLabel label;
        const char* english;
    } cases[] = {
        {GameLabel::Settings, "Settings"},
        {GameLabel::SoundOn, "Sound: ON"},
        {GameLabel::SoundOff, "Sound: OFF"},
        {GameLabel::RateGame, "Rate This Game"},
        {GameLabel::FreeRubies, "Free Rubies"},
        {GameLabel::FacebookPage, "Our Facebook Page"},
        {GameLabel::PrivacyOptions, "Privacy Options"},
        {GameLabel::Play, "PLAY"},
        {GameLabel::Challenge, "CHALLENGE"},
        {GameLabel::OnlineMatch, "ONLINE MATCH"},
        {GameLabel::Achievements, "Achievements"},
        {GameLabel::MoreGames, "More Games"},
        {GameLabel::Leaderboard, "Leaderboard"},
        {GameLabel::DailyBonus, "Daily Bonus"},
        {GameLabel::Yes, "YES"},
        {GameLabel::No, "NO"},
        {GameLabel::Start, "START"},
        {GameLabel::Hints, "Hints"},
        {GameLabel::Rotation, "Rotation"},
        {GameLabel::NoGuide, "No Guide"},
        {GameLabel::ChoosePieces, "Choose Pieces"},
        {GameLabel::Pictures, "Pictures"},
        {GameLabel::More, "More"},
        {GameLabel::MyPhotos, "My Photos"},
        {GameLabel::Agree, "Agree"},
        {GameLabel::Disagree, "Disagree"},
        {GameLabel::IAgree, "I Agree"},
        {GameLabel::SignIn, "Sign In"},
        {GameLabel::SignOut, "Sign Out"},
        {GameLabel::Camera, "Camera"},
        {GameLabel::Gallery, "Gallery"},
        {GameLabel::AddPhoto, "Add a Photo"},
    };
    // English is passed explicitly, so the running language has no influence here. EXPECT rather
    // than ASSERT lets one run report all the labels that differ.
    for (const auto& c : cases) EXPECT_STREQ(gameLabel(c.label, 1), c.english);
}

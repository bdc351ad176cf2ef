#pragma once
// The words the game draws itself on buttons, captions and titles, in the sixteen languages of
// the language index. Shared images carry no words; these labels go over them.

#include <string>

enum class GameLabel {
    Yes,
    No,
    Ok,
    Buy,
    Close,
    Start,
    Agree,
    Disagree,
    Next,
    Retry,
    Menu,
    Quit,
    Restart,
    Continue,
    Settings,
    SoundOn,
    SoundOff,
    Paused,
    Clear,
    Rotation,
    NoGuide,
    Time,
    BestTime,
    Hints,
    Pieces,  // holds "%d" where the number of pieces goes
    ChoosePieces,
    Play,
    Challenge,
    OnlineMatch,
    Achievements,
    MoreGames,
    Leaderboard,
    DailyBonus,
    RateGame,
    FreeRubies,
    FacebookPage,
    PrivacyOptions,
    Pictures,
    More,
    MyPhotos,
    IAgree,
    SignIn,
    SignOut,
    Camera,
    Gallery,
    AddPhoto,
    Count
};

constexpr int kGameLabelCount = static_cast<int>(GameLabel::Count);

// The label in language 0..15; a language or label outside the table gives English, or "".
const char* gameLabel(GameLabel label, int language);
// The label in the running language (ex_cLanguage).
const char* gameLabel(GameLabel label);
// The label with its "%d" replaced by the number, in the running language.
std::string gameLabelWithNumber(GameLabel label, int number);

// The BCP 47 tag of language 0..15 ("ko", "en", "ja", "zh-Hant", ...); English outside the table.
const char* languageTag(int language);
// Tells the label renderer the running language, so that Han characters take its forms.
void applyTextLanguage();

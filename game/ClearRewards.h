#pragma once
// What clearing a puzzle earns: the bonus flags, rubies and stars of a single game, the best time
// and the one-time time bonus of a challenge, and when the review request is due. No engine
// types, so the rules can be checked against tables.

// Bits of a level's bonus byte: cleared at all, cleared with turned pieces, cleared without the
// outline guide. Each bit pays its rubies once.
constexpr signed char kBonusClear = 1;
constexpr signed char kBonusSpin = 2;
constexpr signed char kBonusNoGrid = 4;
constexpr int kClearRubies = 1;
constexpr int kOptionRubies = 2;

// The challenge's time bonus: 30 rubies once, for a clear within 3000 whole seconds.
constexpr int kChallengeBonusRubies = 30;
constexpr int kChallengeBonusSeconds = 3000;

// Index of the byte of the star and bonus tables that holds a picture's piece level (record x 4
// + level), or -1 when the picture number or the level names no byte.
int levelByteIndex(int picture, int level);

// Stars a level is worth by its bonus byte: 3 with every bonus, 1 for the plain clear alone,
// 2 otherwise.
signed char starsForBonus(signed char bonus);

// A level's two bytes: its bonus flags and its stars (0..3; other values mark locked pictures
// and empty photo slots and are never lowered).
struct LevelProgress {
    signed char bonus;
    signed char stars;
};

// The stars a star-table byte stands for: 1..3 as they are, 0 for anything else (not cleared,
// locked, an empty photo slot, or a value the game never writes).
int clearedStars(signed char starByte);

struct SingleClear {
    LevelProgress after;
    int rubies;    // earned by this clear, 0 when every bonus it qualifies for was taken before
    int starGain;  // added to the star total; > 0 exactly when the star byte was raised
};

// A single game cleared with the given options on top of the level's progress so far.
SingleClear singleClear(LevelProgress before, bool spin, bool noGrid);

struct ChallengeClear {
    int seconds;        // the clear time in whole seconds
    int bestTime;       // the best time after this clear
    bool removeNotice;  // the notice of the time bonus goes: this clear or an earlier one beat it
    bool grantBonus;    // the time bonus is paid now
};

// A challenge cleared after `gameTime` seconds, with the best time so far and whether the time
// bonus was paid before.
ChallengeClear challengeClear(double gameTime, int bestTime, bool bonusTaken);

// True when a clear asks for a review: never asked before, not an online match, and more than
// four stars in total.
bool reviewRequestDue(bool askedBefore, int playType, int totalStars);

#include "game/ClearRewards.h"

#include "app/GameGlobals.h"

int levelByteIndex(int picture, int level) {
    const int record = starRecordOfPicture(picture);
    if (record < 0 || record >= kStarRecords || level < 0 || level > 3) return -1;
    return record * 4 + level;
}

signed char starsForBonus(signed char bonus) {
    if (bonus == (kBonusClear | kBonusSpin | kBonusNoGrid)) return 3;
    if (bonus == kBonusClear) return 1;
    return 2;
}

int clearedStars(signed char starByte) {
    return starByte >= 1 && starByte <= 3 ? starByte : 0;
}

SingleClear singleClear(LevelProgress before, bool spin, bool noGrid) {
    // A star byte none of the game writes (a damaged file) counts as not cleared, so it cannot
    // turn into a gain of dozens of stars.
    if (before.stars != kStarLocked && before.stars != kStarEmptySlot) before.stars = clearedStars(before.stars);
    SingleClear result{before, 0, 0};
    signed char& bonus = result.after.bonus;
    // Each flag is added to the byte rather than the byte overwritten, so a flag already set
    // is never lost (and never paid again).
    const struct {
        bool qualifies;
        signed char bit;
        int rubies;
    } bonuses[] = {
        {true, kBonusClear, kClearRubies}, {spin, kBonusSpin, kOptionRubies}, {noGrid, kBonusNoGrid, kOptionRubies}};
    for (const auto& b : bonuses) {
        if (!b.qualifies || (bonus & b.bit) != 0) continue;
        bonus = static_cast<signed char>(bonus | b.bit);
        result.rubies += b.rubies;
    }
    const signed char stars = starsForBonus(bonus);
    if (before.stars < stars) {
        result.after.stars = stars;
        result.starGain = stars - before.stars;
    }
    return result;
}

ChallengeClear challengeClear(double gameTime, int bestTime, bool bonusTaken) {
    ChallengeClear result{};
    result.seconds = gameTime > 0 ? static_cast<int>(gameTime) : 0;
    result.bestTime = result.seconds < bestTime ? result.seconds : bestTime;
    result.removeNotice = gameTime < kChallengeBonusSeconds || result.bestTime < kChallengeBonusSeconds;
    result.grantBonus = result.seconds <= kChallengeBonusSeconds && !bonusTaken;
    return result;
}

bool reviewRequestDue(bool askedBefore, int playType, int totalStars) {
    return !askedBefore && playType != 2 && totalStars > 4;
}

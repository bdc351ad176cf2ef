/*
 * Defines the game's shared variables with their start values, the small constant tables, and the
 * lookups that read them. Scenes and save code use the variables directly, so a value set by one
 * is seen by the next. The start values stand twice, in the definitions and in resetGameGlobals,
 * and both places must change together. Only the host message queue has a lock here.
 */
#include "app/GameGlobals.h"

#include <cstring>

int32_t ex_nRuby = 10;
int32_t ex_nHint = 2;
int32_t ex_nChallengeBestTime = 3000;
int32_t ex_nNetworkBestTime = 10000;
signed char ex_cInfo[kInfoSize] = {0, 1};
signed char ex_cStarInfo[kStarInfoSize] = {};
signed char ex_cGameRubyInfo[kStarInfoSize] = {};
char ex_szUuid[kUuidSize] = {};

int16_t ex_nImportIdx = -1;
int16_t ex_nSelectIdx = 0;
int16_t ex_nStar = 0;
int32_t ex_nRewardRuby = 0;
int32_t ex_nYoutube = 0;
signed char ex_cLanguage = 1;
signed char ex_cPlayType = 0;
signed char ex_cPicCount = 0;
signed char ex_cPicType = 0;
signed char ex_cSpin = 0;
signed char ex_cGrid = 0;
signed char ex_cPopup = 0;
signed char ex_cRetry = 0;
signed char ex_cAttendance = 0;
signed char ex_cLogin = 0;
signed char ex_cSaveFlag = 0;
signed char ex_bChanged = 0;
signed char ex_bInvite = 0;
signed char ex_bCall = 0;
_MSGDATA ex_cMultiPlayMsg = {};
char ex_szPlayer1Flag[kFlagSize] = {};
char ex_szPlayer2Flag[kFlagSize] = {};
char ex_cVername[kVernameSize] = {};
signed char ex_cSavedStarInfo[kStarInfoSize] = {};

const signed char g_cPicRowCol[4] = {3, 5, 10, 15};
const signed char g_nBounds[4] = {40, 35, 30, 25};
const char* const g_szPicType[4] = {"3x3/9pic", "5x5/25pic", "10x10/100pic", "15x15/225pic"};

std::string g_strWritePath;
std::string g_strInfoName;
std::string g_strRubyName;
std::string g_strTimeName;
std::string g_strGameName;
std::string g_strUuidInfoName;
std::string g_strGameRubyName;
std::list<_MSGDATA> msgList;
std::mutex g_MsgLock;
uint64_t g_nSeed = 0;

// Packs the picture ranges into the 310 star records: 1..10 go to 0..9, 101..200 to 60..159 and
// 201..250 to 260..309, the last record. The number is not checked, so a caller must pass one from
// these ranges.
int starRecordOfPicture(int picture) {
    if (picture <= 10) return picture - 1;
    if (picture <= 200) return picture - 41;
    return picture + 59;
}

bool isSoundOn() { return ex_cInfo[kInfoSound] == 1; }

const char* langText(int k) {
    if (k < 0 || k >= kLangTextCount) return "";
    // Index 1 is the English row; the check keeps a bad language from indexing outside the table.
    const int language = (ex_cLanguage >= 0 && ex_cLanguage < kLanguageCount) ? ex_cLanguage : 1;
    return ex_cLangDesc[language * kLangTextCount + k];
}

void resetGameGlobals() {
    ex_nRuby = 10;
    ex_nHint = 2;
    ex_nChallengeBestTime = 3000;
    ex_nNetworkBestTime = 10000;
    std::memset(ex_cInfo, 0, sizeof ex_cInfo);
    // Must follow the memset, which also clears the sound byte; sound starts switched on.
    ex_cInfo[kInfoSound] = 1;
    std::memset(ex_cStarInfo, 0, sizeof ex_cStarInfo);
    std::memset(ex_cGameRubyInfo, 0, sizeof ex_cGameRubyInfo);
    std::memset(ex_szUuid, 0, sizeof ex_szUuid);

    ex_nImportIdx = -1;
    ex_nSelectIdx = 0;
    ex_nStar = 0;
    ex_nRewardRuby = 0;
    ex_nYoutube = 0;
    ex_cLanguage = 1;
    ex_cPlayType = ex_cPicCount = ex_cPicType = ex_cSpin = ex_cGrid = 0;
    ex_cPopup = ex_cRetry = ex_cAttendance = ex_cLogin = ex_cSaveFlag = 0;
    ex_bChanged = ex_bInvite = ex_bCall = 0;
    ex_cMultiPlayMsg = {};
    std::memset(ex_szPlayer1Flag, 0, sizeof ex_szPlayer1Flag);
    std::memset(ex_szPlayer2Flag, 0, sizeof ex_szPlayer2Flag);
    std::memset(ex_cVername, 0, sizeof ex_cVername);
    std::memset(ex_cSavedStarInfo, 0, sizeof ex_cSavedStarInfo);

    g_strWritePath.clear();
    g_strInfoName.clear();
    g_strRubyName.clear();
    g_strTimeName.clear();
    g_strGameName.clear();
    g_strUuidInfoName.clear();
    g_strGameRubyName.clear();
    {
        // The block ends the lock as soon as the queue is empty.
        std::lock_guard<std::mutex> lock(g_MsgLock);
        msgList.clear();
    }
    g_nSeed = 0;
}

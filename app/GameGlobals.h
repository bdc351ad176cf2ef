#pragma once
// The game's process-wide state: the player's rubies and hints, the progress tables, the settings
// and counters block, the choices a scene hands to the next one, the values the host delivers and
// the game's constant tables. Scenes read and write these directly; the save-file functions
// (SaveFiles.h) persist part of them. A "byte" is a signed 8-bit value.

#include <cstdint>
#include <list>
#include <mutex>
#include <string>

// Sizes of the byte tables and text buffers.
constexpr int kInfoSize = 20;        // ex_cInfo
constexpr int kStarRecords = 310;    // records of the star and bonus tables
constexpr int kStarInfoSize = 1240;  // ex_cStarInfo, ex_cSavedStarInfo, ex_cGameRubyInfo
constexpr int kUuidSize = 38;        // ex_szUuid: 36 characters and two zero bytes
constexpr int kUuidLength = 36;
constexpr int kFlagSize = 4;        // ex_szPlayer1Flag, ex_szPlayer2Flag
constexpr int kVernameSize = 12;    // ex_cVername
constexpr int kLanguageCount = 16;  // rows of ex_cLangDesc
constexpr int kLangTextCount = 18;  // texts per row of ex_cLangDesc

// Bytes of ex_cInfo with a meaning of their own.
enum InfoByte : int {
    kInfoAgreed = 0,       // 1 once the terms were agreed
    kInfoSound = 1,        // 1 sound on, 0 off
    kInfoReviewShown = 2,  // 1 once the review request was shown
    kInfoAttendDay = 3,    // attendance day counter 0..9
    kInfoTutorial = 4,     // games that showed the finger tutorial
    kInfoSocialBonus = 5,  // 1 once the social-page bonus was taken
    kInfoChallengeBonus = 9,
    kInfoLaunchCount = 11,  // +1 per launch up to 10; 100 once the sign-in request was shown
    kInfoDate = 12,         // bytes 12..17: YYMMDD of the last attendance day, no terminator
    kInfoDateLength = 6,
    kInfoPopupsDone = 19,  // 1 once the title's start-up popups ran in this process
};

// Values of a star-table byte besides the 0..3 stars.
constexpr signed char kStarLocked = 99;
constexpr signed char kStarEmptySlot = 100;

// A host message: byte 0 the code, byte 1 its parameter, bytes 2 and 3 not read by the game.
struct _MSGDATA {
    signed char cCode;
    signed char cParam;
    signed char cExtra[2];
};
static_assert(sizeof(_MSGDATA) == 4, "a host message record is 4 bytes");

// --- player state, persisted ----------------------------------------------------------------
extern int32_t ex_nRuby;                             // rubies owned (10)
extern int32_t ex_nHint;                             // hints owned (2)
extern int32_t ex_nChallengeBestTime;                // best challenge time, whole seconds (3000)
extern int32_t ex_nNetworkBestTime;                  // best online-match time, whole seconds (10000)
extern signed char ex_cInfo[kInfoSize];              // settings and counters ({0, 1, 0, ...})
extern signed char ex_cStarInfo[kStarInfoSize];      // stars per picture record and level
extern signed char ex_cGameRubyInfo[kStarInfoSize];  // bonus flags per picture record and level
extern char ex_szUuid[kUuidSize];                    // device identifier text

// --- session state ----------------------------------------------------------------------------
extern int16_t ex_nImportIdx;                         // photo slot whose thumbnail just arrived, -1 none (-1)
extern int16_t ex_nSelectIdx;                         // row in the selection scene / picture number while a game runs
extern int16_t ex_nStar;                              // total stars earned
extern int32_t ex_nRewardRuby;                        // rubies of the last rewarded advertisement
extern int32_t ex_nYoutube;                           // title entries in this run
extern signed char ex_cLanguage;                      // language index 0..15 (1, English)
extern signed char ex_cPlayType;                      // 0 single, 1 challenge, 2 online match
extern signed char ex_cPicCount;                      // piece level 0..3
extern signed char ex_cPicType;                       // piece-shape set 0..2
extern signed char ex_cSpin;                          // 1: pieces start rotated
extern signed char ex_cGrid;                          // 1: board without its grid
extern signed char ex_cPopup;                         // popup open in the running scene, 0 none
extern signed char ex_cRetry;                         // 1: play the same picture or challenge again
extern signed char ex_cAttendance;                    // 1: this launch began a new attendance day
extern signed char ex_cLogin;                         // 1: signed in to the online game service
extern signed char ex_cSaveFlag;                      // 1: ex_cSavedStarInfo holds unmerged host data
extern signed char ex_bChanged;                       // 1: rubies, hints or stars changed since the last report
extern signed char ex_bInvite;                        // 1: opened from the match notification
extern signed char ex_bCall;                          // 1: went to the background since the game scene looked
extern _MSGDATA ex_cMultiPlayMsg;                     // the host message taken last
extern char ex_szPlayer1Flag[kFlagSize];              // own country code
extern char ex_szPlayer2Flag[kFlagSize];              // opponent's country code
extern char ex_cVername[kVernameSize];                // application version text
extern signed char ex_cSavedStarInfo[kStarInfoSize];  // star table of the host's saved game

// --- constant tables --------------------------------------------------------------------------
extern const signed char g_cPicRowCol[4];  // pieces a side per piece level {3, 5, 10, 15}
extern const signed char g_nBounds[4];     // snap distance in points per piece level {40, 35, 30, 25}
extern const char* const g_szPicType[4];   // mask folder and name stem per piece level
// Language texts: text k of language L is ex_cLangDesc[L * 18 + k] (LangDesc.cpp).
extern const char* const ex_cLangDesc[kLanguageCount * kLangTextCount];

// --- module state -----------------------------------------------------------------------------
extern std::string g_strWritePath;  // writable directory with its trailing '/'
extern std::string g_strInfoName;   // full path of each save file, empty until its first read
extern std::string g_strRubyName;
extern std::string g_strTimeName;
extern std::string g_strGameName;
extern std::string g_strUuidInfoName;
extern std::string g_strGameRubyName;
extern std::list<_MSGDATA> msgList;  // host message queue, guarded by g_MsgLock
extern std::mutex g_MsgLock;
extern uint64_t g_nSeed;  // state of the identifier's random generator

// The star record of a picture number (1..10, 101..200, 201..250).
int starRecordOfPicture(int picture);
// True when the player's sound setting is on.
bool isSoundOn();
// Text k of the running language; an index outside the table falls back to English.
const char* langText(int k);
// Puts every variable above back to its load-time value (tests; a fresh process needs nothing).
void resetGameGlobals();

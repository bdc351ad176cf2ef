#pragma once
// What the host's entry points store: the device language and country, rewards, the host's
// saved game, imported photos and the online match's messages. Callable without JNI (the
// desktop host and the driver use them through HostEntryPoints.h).
//
// Each setter may be called on any thread. On the engine thread it takes effect at once; on
// another thread its inputs are copied and the whole change is handed to the engine thread,
// where it runs at the start of the next frame, in the order the calls were made. So a scene
// never sees half a change (rubies raised but hints not yet, a thumbnail announced before its
// file is written), the save files are written after the change, and a message record never
// overtakes the values stored before it.

// ex_cLanguage = language (English, 1, when it is not 0..15); a non-empty country of at most 3
// characters goes to ex_szPlayer1Flag, a non-empty version of at most 11 to ex_cVername (longer
// texts are dropped, not cut); then the message queue is emptied.
void setLanguageEtc(char language, const char* country, const char* versionName);
// ex_nRewardRuby = rubies; rubies above 0 are added to ex_nRuby (the sum stops at the largest
// count rather than wrapping) and the ruby file is written.
void setRewardRuby(int rubies);
// Takes the larger of each of rubies and hints (the ruby file is written without raising
// ex_bChanged when either changed); a 1240-byte table goes to ex_cSavedStarInfo with
// ex_cSaveFlag = 1 for the title to merge.
void setSavedData(int rubies, int hints, const char* data, int length);
// Writes the photo of slot row 0..49 as "pic_N.png" (N = slot + 1) in the writable directory,
// crash-safely: a reader finds the old file or the new one whole.
void setPicImage(int slot, const char* data, int length);
// Writes the thumbnail as "thum_N.png" (crash-safely), then ex_nImportIdx = slot: the picture
// comes first. When the slot's picture file is missing or unreadable, or the thumbnail cannot
// be written, nothing is written and ex_nImportIdx = -1 (no import pending).
void setThumImage(int slot, const char* data, int length);
// Appends a record of up to 4 bytes (missing bytes zero); a longer message is dropped.
void setMultiPlayMessage(const char* data, int length);
// Stores the opponent's country (at most 3 characters) and picture, then appends code 99.
void setMultiPlayOppInfo(const char* country, int picture);
// Stores the match's picture, then appends code 115.
void setMultiPlaySelectId(int picture);
// The application was opened from the host's match notification: ex_bInvite = 1.
void alarmExecute();

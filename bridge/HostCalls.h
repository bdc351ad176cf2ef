#pragma once
// Calls from the game to the host activity, one free function per host method. Each looks up a
// static void method of the host activity class through the live host port and calls it; a
// method the host does not provide is skipped. All are fire-and-forget: the host answers, if at
// all, later through its entry points (HostEntryPoints.h). Engine thread only.

// Store page of an application package ("com.quorvel.tilvanor" or a promoted game's package).
void doGameCall(const char* package);
// The maker's homepage, social page, video channel and the other link of the title menu.
void doHomepageCall();
void doFacebookQuorvel();
void doYoutubeQuorvel();
void doEtcLink();
// Asks for a rewarded advertisement, passing the last 12 characters of the device identifier;
// the host answers with setReward.
void doReward();
// Asks for a photo for slot row 0..49 from the gallery or the camera; the host answers with
// picPngData and then thumPngData.
void doGalleryCall(short slot);
void doCameraCall(short slot);

// Online game service: sign-in and out, quick match, rematch, leaving, own progress (pieces
// placed 0..25, or 100 on giving up), the time-out poll while waiting for a match.
void doMultiPlayLogin();
void doMultiPlayLogout();
void doMultiQuickStart();
void doMultiPlayStart();
void doMultiPlayEnd();
void doMultiMatchCnt(char count);
void doConnectTimeOut();

// Progress reports to the host's cloud save, each with the whole star table. The first three
// clear ex_bChanged before the call; the challenge report sends the full progress only when
// ex_bChanged is set (else the time alone) and clears it afterwards.
void doMultiPlayResult();
void doSinglePlayResult();
// `time` is the clear time in whole seconds x 1000.
void doChallengePlayResult(int time);
void doInfoChange();

// Achievements and leaderboards.
void doAchievePicLoad();
void doAchieveUnlock();
void doLeaderboards();
void doAchievement();
void doSelectPlayers();
void doInvitationInbox();

// A short message shown by the host.
void doToastMessage(const char* text);

// Advertisements: the banner, the medium one (while the leave confirmation or the exit popup is
// open) and the full-screen one.
void doBannerAdOn();
void doBannerAdOff();
void doMiddleAdOn();
void doMiddleAdOff();
void doFullAdOn();

// Reports the screen the player is on to the host's analytics ("GAMEPLAY", "MAINMENU").
void doGooanalytics(const char* name);
// Reports three texts joined as "a,b,c", kept within 63 bytes: a longer text is cut at the last
// whole UTF-8 character that fits.
void doGooanalytics(const char* a, const char* b, const char* c);

// Closes the application.
void doExit();

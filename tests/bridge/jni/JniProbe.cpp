// Native side of the JNI test: lets the Java test reset the game's state, read it back, run the
// engine thread's hand-overs and make the library call the host, from the Java thread or from a
// native thread the VM has never seen. Linked against libtilvanor.so only, so that it shares the
// library's one copy of the engine and the game's globals.

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "bridge/HostCalls.h"
#include "bridge/HostPort.h"
#include "bridge/MessageQueue.h"
#include "consent/GdprHostCalls.h"
#include "engine/core/EngineThread.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "more/MoreManager.h"

#include <jni.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

std::string javaText(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_BridgeProbe_reset(JNIEnv* env, jclass, jstring dir) {
    resetGameGlobals();
    engine::Files::instance().setWritablePath(javaText(env, dir));
    engine::setEngineThread();
    engine::drainEngineThreadQueue();
    setWritePath();
    rubyhintRead();  // sets the ruby file's path, as the launch does
}

JNIEXPORT jstring JNICALL Java_com_quorvel_tilvanor_BridgeProbe_globals(JNIEnv* env, jclass) {
    const std::string text =
        "ruby=" + std::to_string(ex_nRuby) + ";hint=" + std::to_string(ex_nHint) +
        ";reward=" + std::to_string(ex_nRewardRuby) + ";lang=" + std::to_string(ex_cLanguage) +
        ";p1=" + ex_szPlayer1Flag + ";p2=" + ex_szPlayer2Flag + ";ver=" + ex_cVername +
        ";select=" + std::to_string(ex_nSelectIdx) + ";import=" + std::to_string(ex_nImportIdx) +
        ";invite=" + std::to_string(ex_bInvite) + ";saveflag=" + std::to_string(ex_cSaveFlag) +
        ";saved1239=" + std::to_string(ex_cSavedStarInfo[kStarInfoSize - 1]) +
        ";changed=" + std::to_string(ex_bChanged) + ";messages=" + std::to_string(getMessageCount());
    return env->NewStringUTF(text.c_str());
}

// The oldest record as code | parameter << 8, or -1 when the queue was empty (and the take left
// code 0 behind).
JNIEXPORT jint JNICALL Java_com_quorvel_tilvanor_BridgeProbe_takeMessage(JNIEnv*, jclass) {
    const bool empty = getMessageCount() == 0;
    getMessage();
    if (empty) return ex_cMultiPlayMsg.cCode == 0 ? -1 : -2;
    return (ex_cMultiPlayMsg.cCode & 0xff) | ((ex_cMultiPlayMsg.cParam & 0xff) << 8);
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_BridgeProbe_drainEngineThread(JNIEnv*, jclass) {
    engine::drainEngineThreadQueue();
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_BridgeProbe_flushWrites(JNIEnv*, jclass) {
    engine::FileWriter::instance().flush();
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_BridgeProbe_callAllHostFunctions(JNIEnv*, jclass) {
    ex_nRuby = 21;
    ex_nHint = 3;
    ex_nStar = 7;
    for (int i = 0; i < kStarInfoSize; ++i) ex_cStarInfo[i] = static_cast<signed char>(i % 97);
    std::strcpy(ex_szUuid, "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");

    doGameCall("com.quorvel.tilvanor");
    doHomepageCall();
    doFacebookQuorvel();
    doYoutubeQuorvel();
    doEtcLink();
    doReward();
    doGalleryCall(49);
    doCameraCall(0);
    doMultiPlayLogin();
    doMultiPlayLogout();
    doMultiQuickStart();
    doMultiPlayStart();
    doMultiPlayEnd();
    doMultiMatchCnt(100);
    doConnectTimeOut();
    ex_bChanged = 1;
    doMultiPlayResult();
    doSinglePlayResult();
    ex_bChanged = 1;
    doChallengePlayResult(95000);
    doChallengePlayResult(96000);
    doInfoChange();
    doAchievePicLoad();
    doAchieveUnlock();
    doLeaderboards();
    doAchievement();
    doSelectPlayers();
    doInvitationInbox();
    doToastMessage("H\xC3\xA9llo \xF0\x9F\x98\x80");  // an accent and a character beyond 16 bits
    doBannerAdOn();
    doBannerAdOff();
    doMiddleAdOn();
    doMiddleAdOff();
    doFullAdOn();
    doGooanalytics("GAMEPLAY");
    doGooanalytics("a", "b", "c");
    doExit();
}

// Calls from a thread that the VM does not know: the port must attach it first. Such a thread
// has no Java frame that would free local references, so the text of the toast stays alive only
// if the port forgot to delete it; the host's doEtcLink reports whether it was collected.
JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_BridgeProbe_callFromNativeThread(JNIEnv*, jclass) {
    std::thread engineThread([] {
        for (int i = 0; i < 3; ++i) doHomepageCall();
        doToastMessage("native");
        doEtcLink();
    });
    engineThread.join();
}

// Calls the host cannot answer; the number that reported success (0 expected).
JNIEXPORT jint JNICALL Java_com_quorvel_tilvanor_BridgeProbe_callMissingMethods(JNIEnv*, jclass) {
    int found = 0;
    found += hostCallVoid(kHostActivityClass, "doNothingSuchMethod", "()V");
    found += hostCallVoid(kHostActivityClass, "doToastMessage", "(I)V", {HostArg::integer(1)});
    found += hostCallVoid("com/quorvel/tilvanor/NoSuchClass", "doExit", "()V");
    found += hostCallText(kHostActivityClass, "doNothingSuchMethod", "()Ljava/lang/String;").has_value();
    return found;
}

JNIEXPORT void JNICALL Java_com_quorvel_tilvanor_BridgeProbe_callExit(JNIEnv*, jclass) { doExit(); }

// The consent manager's device country, as UTF-8 bytes (empty when it cannot be reached).
JNIEXPORT jbyteArray JNICALL Java_com_quorvel_tilvanor_BridgeProbe_deviceCountry(JNIEnv* env, jclass) {
    const std::string country = gdpr_getDeviceCountry();
    jbyteArray out = env->NewByteArray(static_cast<jsize>(country.size()));
    env->SetByteArrayRegion(out, 0, static_cast<jsize>(country.size()), reinterpret_cast<const jbyte*>(country.data()));
    return out;
}

// The consent manager's other two host calls: opens `url` in the host's browser and returns the
// device language.
JNIEXPORT jstring JNICALL Java_com_quorvel_tilvanor_BridgeProbe_consentOpenAndLanguage(JNIEnv* env, jclass,
                                                                                      jstring url) {
    gdpr_openUrl(javaText(env, url));
    return env->NewStringUTF(gdpr_getDeviceLanguage().c_str());
}

// What the cross-promotion entry points set: platform, image extension, layout, app id, country,
// the automatic-showing switch and the installed packages.
JNIEXPORT jstring JNICALL Java_com_quorvel_tilvanor_BridgeProbe_moreState(JNIEnv* env, jclass) {
    const MoreManager* more = MoreManager::getInstance();
    std::string installed;
    for (const std::string& p : more->installedPackages) installed += (installed.empty() ? "" : ",") + p;
    const std::string text = "os=" + std::to_string(more->osType) + ";ext=" + more->imageExt +
                             ";screen=" + std::to_string(more->screenMode) + ";own=" + more->ownAppId +
                             ";country=" + more->countryCode + ";noauto=" + std::to_string(more->noAutoShow) +
                             ";installed=" + installed;
    return env->NewStringUTF(text.c_str());
}

}  // extern "C"

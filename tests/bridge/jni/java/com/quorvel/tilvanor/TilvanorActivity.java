package com.quorvel.tilvanor;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

// The host activity as the library sees it: the native entry points it exports, and the static
// methods it calls, each declared with the signature the host provides. The methods only record
// what arrived, one line a call, marked when the call came from a thread other than main.
public class TilvanorActivity {
    static {
        System.loadLibrary("tilvanor");
    }

    public static native void setCountryLangVername(byte[] country, byte[] language, byte[] versionName);
    public static native void setReward(int rubies);
    public static native void setSavedData(int rubies, int hints, byte[] data, int length);
    public static native void picPngData(int slot, byte[] data, int length);
    public static native void thumPngData(int slot, byte[] data, int length);
    public static native void setGooPlayMessage(byte[] message);
    public static native void setGooPlayOppInfo(byte[] country, int picture);
    public static native void setSelectIdx(int picture);
    public static native void alarmExecute();

    static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    static Thread mainThread;
    static boolean throwOnExit;
    // While set, a toast's text is watched and doEtcLink reports whether it was collected.
    static boolean checkRelease;
    static WeakReference<String> lastText;

    static void record(String line) {
        calls.add(Thread.currentThread() == mainThread ? line : line + " [other thread]");
    }

    // The star table as the test wrote it: 1240 bytes, byte i = i mod 97.
    static String table(byte[] t) {
        if (t == null || t.length != 1240) return "table of " + (t == null ? "null" : t.length + " bytes");
        for (int i = 0; i < t.length; ++i)
            if (t[i] != (byte) (i % 97)) return "table differs at " + i;
        return "table";
    }

    public static void doGameCall(String pkg) { record("doGameCall " + pkg); }
    public static void doHomepageCall() { record("doHomepageCall"); }
    public static void doFacebookQuorvel() { record("doFacebookQuorvel"); }
    public static void doYoutubeQuorvel() { record("doYoutubeQuorvel"); }
    public static void doEtcLink() {
        if (!checkRelease) {
            record("doEtcLink");
            return;
        }
        System.gc();
        record("doEtcLink " + (lastText != null && lastText.get() == null ? "text released" : "text still held"));
    }
    public static void doReward(String id) { record("doReward " + id); }
    public static void doGalleryCall(int slot) { record("doGalleryCall " + slot); }
    public static void doCameraCall(int slot) { record("doCameraCall " + slot); }
    public static void doMultiPlayLogin() { record("doMultiPlayLogin"); }
    public static void doMultiPlayLogout() { record("doMultiPlayLogout"); }
    public static void doMultiQuickStart() { record("doMultiQuickStart"); }
    public static void doMultiPlayStart() { record("doMultiPlayStart"); }
    public static void doMultiPlayEnd() { record("doMultiPlayEnd"); }
    public static void doMultiMatchCnt(int count) { record("doMultiMatchCnt " + count); }
    public static void doMultiPlayResult(int ruby, int hint, byte[] t) {
        record("doMultiPlayResult " + ruby + " " + hint + " " + table(t));
    }
    public static void doSinglePlayResult(int star, int ruby, int hint, byte[] t) {
        record("doSinglePlayResult " + star + " " + ruby + " " + hint + " " + table(t));
    }
    public static void doChallengePlayResult1(int time) { record("doChallengePlayResult1 " + time); }
    public static void doChallengePlayResult2(int time, int ruby, int hint, byte[] t) {
        record("doChallengePlayResult2 " + time + " " + ruby + " " + hint + " " + table(t));
    }
    public static void doInfoChange(int ruby, int hint, byte[] t) {
        record("doInfoChange " + ruby + " " + hint + " " + table(t));
    }
    public static void doAchievePicLoad() { record("doAchievePicLoad"); }
    public static void doAchieveUnlock() { record("doAchieveUnlock"); }
    public static void doLeaderboards() { record("doLeaderboards"); }
    public static void doAchievement() { record("doAchievement"); }
    public static void doSelectPlayers() { record("doSelectPlayers"); }
    public static void doInvitationInbox() { record("doInvitationInbox"); }
    public static void doConnectTimeOut() { record("doConnectTimeOut"); }
    public static void doToastMessage(String text) {
        if (checkRelease) lastText = new WeakReference<>(text);
        record("doToastMessage " + text);
    }
    public static void doBannerAdOn() { record("doBannerAdOn"); }
    public static void doBannerAdOff() { record("doBannerAdOff"); }
    public static void doMiddleAdOn() { record("doMiddleAdOn"); }
    public static void doMiddleAdOff() { record("doMiddleAdOff"); }
    public static void doFullAdOn() { record("doFullAdOn"); }
    public static void doGooanalytics(String name) { record("doGooanalytics " + name); }
    public static void doExit() {
        if (throwOnExit) throw new IllegalStateException("the host failed");
        record("doExit");
    }
}

package com.quorvel.tilvanor;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// Loads the library as the host activity does, calls every entry point (bad lengths and null
// arrays included) and checks what the library stored and wrote, then makes the library call
// every host method and checks what arrived. Prints one line a check and "bridge jni: all
// passed" at the end; run under -Xcheck:jni, which reports any misuse of JNI.
public class JniBridgeTest {
    static int failures = 0;
    static String dir;

    static void check(String name, boolean ok, Object detail) {
        System.out.println((ok ? "ok   " : "FAIL ") + name + (ok ? "" : ": " + detail));
        if (!ok) failures++;
    }

    static byte[] b(String s) { return s.getBytes(StandardCharsets.UTF_8); }

    static Map<String, String> globals() {
        Map<String, String> g = new HashMap<>();
        for (String field : BridgeProbe.globals().split(";")) {
            String[] kv = field.split("=", 2);
            g.put(kv[0], kv.length > 1 ? kv[1] : "");
        }
        return g;
    }

    static void expect(String name, String... pairs) {
        Map<String, String> g = globals();
        for (int i = 0; i < pairs.length; i += 2)
            check(name + ": " + pairs[i], pairs[i + 1].equals(g.get(pairs[i])),
                  pairs[i] + " is '" + g.get(pairs[i]) + "', expected '" + pairs[i + 1] + "'");
    }

    static String file(String name) throws Exception {
        BridgeProbe.flushWrites();  // the saves still queued for the disk
        File f = new File(dir, name);
        return f.exists() ? new String(Files.readAllBytes(f.toPath()), StandardCharsets.ISO_8859_1) : null;
    }

    static byte[] pattern(int n) {
        byte[] t = new byte[n];
        for (int i = 0; i < n; ++i) t[i] = (byte) (i % 97);
        return t;
    }

    public static void main(String[] args) throws Exception {
        dir = args[0];
        TilvanorActivity.mainThread = Thread.currentThread();
        BridgeProbe.reset(dir);

        TilvanorActivity.setCountryLangVername(b("KR"), b("zh_TW"), b("1.2.3"));
        expect("texts that fit", "lang", "3", "p1", "KR", "ver", "1.2.3");
        TilvanorActivity.setCountryLangVername(b("KORE"), b("ko_KR_0123456789"), b("123456789012"));
        expect("texts one byte too long are dropped", "lang", "1", "p1", "KR", "ver", "1.2.3");
        TilvanorActivity.setCountryLangVername(null, null, null);
        expect("null texts", "lang", "1", "p1", "KR", "ver", "1.2.3");

        TilvanorActivity.setReward(7);
        expect("reward", "ruby", "17", "reward", "7", "changed", "1");
        // A length beyond the array (or a null one) skips only the table; a length below 1 the call.
        TilvanorActivity.setSavedData(5, 8, new byte[10], 1240);
        TilvanorActivity.setSavedData(5, 9, null, 1240);
        TilvanorActivity.setSavedData(500, 50, pattern(1240), 0);
        expect("saved data beyond its array, null or empty", "ruby", "17", "hint", "9", "saveflag", "0");
        TilvanorActivity.setSavedData(5, 60, pattern(1240), 1240);
        expect("saved data merged", "ruby", "17", "hint", "60", "saveflag", "1", "saved1239", "75");

        TilvanorActivity.picPngData(0, b("abcde"), 5);
        TilvanorActivity.picPngData(1, b("abcde"), 6);
        TilvanorActivity.picPngData(2, null, 4);
        TilvanorActivity.picPngData(50, b("abcde"), 5);
        check("picture written", "abcde".equals(file("pic_1.png")), file("pic_1.png"));
        check("picture length beyond its array", file("pic_2.png") == null, file("pic_2.png"));
        check("picture from a null array", file("pic_3.png") == null, file("pic_3.png"));
        check("picture for slot row 50", file("pic_51.png") == null, file("pic_51.png"));
        TilvanorActivity.thumPngData(0, b("abcde"), 3);
        check("thumbnail written", "abc".equals(file("thum_1.png")), file("thum_1.png"));
        expect("thumbnail announced", "import", "0");

        TilvanorActivity.setGooPlayMessage(new byte[] {109, 25});
        TilvanorActivity.setGooPlayMessage(new byte[] {109, 25, 0, 0, 0});
        TilvanorActivity.setGooPlayMessage(null);
        check("message queued", BridgeProbe.takeMessage() == (109 | 25 << 8), "wrong record");
        check("long and null messages dropped", BridgeProbe.takeMessage() == -1, "queue not empty");
        TilvanorActivity.setGooPlayOppInfo(b("JP"), 104);
        expect("opponent", "p2", "JP", "select", "104", "messages", "1");
        check("opponent record", BridgeProbe.takeMessage() == 99, "wrong record");
        TilvanorActivity.setGooPlayOppInfo(b("JAPN"), 105);
        expect("opponent country too long", "p2", "", "select", "105");
        TilvanorActivity.setSelectIdx(110);
        check("opponent record again", BridgeProbe.takeMessage() == 99, "wrong record");
        check("match start record", BridgeProbe.takeMessage() == 115, "wrong record");
        expect("match picture", "select", "110");
        TilvanorActivity.alarmExecute();
        expect("alarm", "invite", "1");

        Thread host = new Thread(() -> TilvanorActivity.setReward(5));
        host.start();
        host.join();
        expect("a reward from another thread waits for the engine thread", "ruby", "17");
        BridgeProbe.drainEngineThread();
        expect("and then arrives", "ruby", "22", "reward", "5");

        TilvanorActivity.calls.clear();
        BridgeProbe.callAllHostFunctions();
        List<String> expected = Arrays.asList(
            "doGameCall com.quorvel.tilvanor", "doHomepageCall", "doFacebookQuorvel", "doYoutubeQuorvel",
            "doEtcLink", "doReward A5B4C3D2E1F0", "doGalleryCall 49", "doCameraCall 0", "doMultiPlayLogin",
            "doMultiPlayLogout", "doMultiQuickStart", "doMultiPlayStart", "doMultiPlayEnd", "doMultiMatchCnt 100",
            "doConnectTimeOut", "doMultiPlayResult 21 3 table", "doSinglePlayResult 7 21 3 table",
            "doChallengePlayResult2 95000 21 3 table", "doChallengePlayResult1 96000", "doInfoChange 21 3 table",
            "doAchievePicLoad", "doAchieveUnlock", "doLeaderboards", "doAchievement", "doSelectPlayers",
            "doInvitationInbox", "doToastMessage H\u00e9llo \uD83D\uDE00", "doBannerAdOn", "doBannerAdOff",
            "doMiddleAdOn", "doMiddleAdOff", "doFullAdOn", "doGooanalytics GAMEPLAY", "doGooanalytics a,b,c",
            "doExit");
        List<String> got = TilvanorActivity.calls;
        for (int i = 0; i < Math.max(expected.size(), got.size()); ++i) {
            String want = i < expected.size() ? expected.get(i) : "(nothing)";
            String have = i < got.size() ? got.get(i) : "(nothing)";
            check("host call " + i + " " + want, want.equals(have), have);
        }
        expect("reports cleared the changed flag", "changed", "0");

        TilvanorActivity.calls.clear();
        TilvanorActivity.checkRelease = true;
        BridgeProbe.callFromNativeThread();
        TilvanorActivity.checkRelease = false;
        check("calls from a native thread attach it and release their arguments",
              TilvanorActivity.calls.equals(Arrays.asList("doHomepageCall [other thread]",
                  "doHomepageCall [other thread]", "doHomepageCall [other thread]",
                  "doToastMessage native [other thread]", "doEtcLink text released [other thread]")),
              TilvanorActivity.calls);

        TilvanorActivity.calls.clear();
        check("missing methods and classes are skipped", BridgeProbe.callMissingMethods() == 0, "a call succeeded");
        TilvanorActivity.throwOnExit = true;
        BridgeProbe.callExit();
        TilvanorActivity.throwOnExit = false;
        BridgeProbe.callExit();
        check("a throwing host method leaves no exception behind", TilvanorActivity.calls.equals(Arrays.asList("doExit")),
              TilvanorActivity.calls);

        // The cross-promotion class. Its addresses are refused without touching the network.
        com.quorvel.util.MoreManager.NativeMoreSet("AOS_PACKAGE", "webp", "KR", "com.quorvel.tilvanor", "ftp://cdn/c.json",
                                                   1, 1);
        check("cross-promotion set", BridgeProbe.moreState().equals(
                  "os=0;ext=.webp;screen=1;own=com.quorvel.tilvanor;country=KR;noauto=1;installed="),
              BridgeProbe.moreState());
        com.quorvel.util.MoreManager.NativeMoreSet("ios_appid", "PNG", null, "123", "ftp://cdn/c.json", 0, 2);
        check("cross-promotion keys in any case, a null country",
              BridgeProbe.moreState().equals("os=1;ext=.png;screen=0;own=123;country=;noauto=0;installed="),
              BridgeProbe.moreState());
        String[][] refused = {{"AOS", "webp", "x", "y"}, {"AOS_PACKAGE", "gif", "x", "y"}, {null, "webp", "x", "y"},
                              {"AOS_PACKAGE", null, "x", "y"}, {"AOS_PACKAGE", "webp", null, "y"},
                              {"AOS_PACKAGE", "webp", "x", null},
                              {"AOS_PACKAGE", "webp", "x", "ftp://" + "a".repeat(3000)}};
        for (String[] r : refused) com.quorvel.util.MoreManager.NativeMoreSet(r[0], r[1], "KR", r[2], r[3], 1, 1);
        check("cross-promotion calls with a bad or missing argument do nothing",
              BridgeProbe.moreState().equals("os=1;ext=.png;screen=0;own=123;country=;noauto=0;installed="),
              BridgeProbe.moreState());
        com.quorvel.util.MoreManager.NativeInstallPackage("com.quorvel.other");
        com.quorvel.util.MoreManager.NativeInstallPackage(null);
        com.quorvel.util.MoreManager.NativeInstallPackage("");
        Thread moreHost = new Thread(() -> com.quorvel.util.MoreManager.NativeInstallPackage("com.late"));
        moreHost.start();
        moreHost.join();
        check("installed packages", BridgeProbe.moreState().endsWith("installed=com.quorvel.other"),
              BridgeProbe.moreState());
        BridgeProbe.drainEngineThread();
        check("one from another thread arrives on the engine thread",
              BridgeProbe.moreState().endsWith("installed=com.quorvel.other,com.late"), BridgeProbe.moreState());

        byte[] country = BridgeProbe.deviceCountry();
        check("a text result comes back as UTF-8", country != null && Arrays.equals(country, b("DE\uD83D\uDE00")),
              country == null ? "null" : Arrays.toString(country));
        String language = BridgeProbe.consentOpenAndLanguage("http://consent.example/page");
        check("the consent class's language and link", "fr_FR".equals(language) &&
              com.quorvel.util.GdprManager.opened.equals(Arrays.asList("http://consent.example/page")),
              language + " " + com.quorvel.util.GdprManager.opened);

        System.out.println(failures == 0 ? "bridge jni: all passed" : "bridge jni: " + failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}

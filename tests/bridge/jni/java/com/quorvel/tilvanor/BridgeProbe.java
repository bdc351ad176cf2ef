package com.quorvel.tilvanor;

// The test's own natives (libtilvanor_jni_probe): the game's state and the library's host calls.
final class BridgeProbe {
    static {
        System.loadLibrary("tilvanor_jni_probe");
    }

    static native void reset(String writeDir);
    static native String globals();
    static native int takeMessage();
    static native void drainEngineThread();
    static native void flushWrites();
    static native void callAllHostFunctions();
    static native void callFromNativeThread();
    static native int callMissingMethods();
    static native void callExit();
    static native byte[] deviceCountry();
    static native String consentOpenAndLanguage(String url);
    static native String moreState();
}

package com.quorvel.util;

// The host's cross-promotion class as the library sees it: its two native entry points.
public class MoreManager {
    public static native void NativeMoreSet(String osKey, String imgType, String country, String ownAppId,
                                            String url, int screen, int noAuto);
    public static native void NativeInstallPackage(String packageName);
}

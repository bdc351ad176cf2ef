package com.quorvel.util;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

// The consent class's host side: reports a device country with a character beyond 16 bits, so
// that the text's way back into the library is tested too, a language, and records the pages it
// is asked to open.
public class GdprManager {
    public static final List<String> opened = Collections.synchronizedList(new ArrayList<>());

    public static String gdpr_getCountry() { return "DE\uD83D\uDE00"; }
    public static String gdpr_getLanguage() { return "fr_FR"; }
    public static void gdpr_openUrl(String url) { opened.add(url); }
}

package com.quorvel.util;

// The consent class's host side: reports a device country with a character beyond 16 bits, so
// that the text's way back into the library is tested too.
public class GdprManager {
    public static String gdpr_getCountry() { return "DE\uD83D\uDE00"; }
}

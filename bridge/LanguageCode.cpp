/*
 * Maps a host language code to the game's language index by a linear search over two-byte
 * prefixes.
 */
#include "bridge/LanguageCode.h"

int languageIndexForCode(std::string_view code) {
    struct Entry {
        std::string_view prefix;
        int index;
    };
    static constexpr Entry kCodes[] = {{"ko", 0}, {"ja", 2},  {"zh", 9},  {"es", 4},  {"ru", 5},
                                       {"pt", 6}, {"fr", 7},  {"de", 8},  {"it", 10}, {"th", 11},
                                       {"in", 12}, {"vi", 13}, {"hi", 14}, {"tr", 15}};
    constexpr int kEnglish = 1;
    if (code.size() < 2) return kEnglish;
    for (const Entry& e : kCodes) {
        // The comparison is case-sensitive, so "KO" ends as English; "zh-Hant-TW" gives 9, because
        // its bytes 3 and 4 are "Ha".
        if (code.substr(0, 2) != e.prefix) continue;
        // Chinese is traditional only with "TW" as the region (bytes 3 and 4, after the separator).
        if (e.prefix == "zh") return code.size() >= 5 && code.substr(3, 2) == "TW" ? 3 : 9;
        return e.index;
    }
    return kEnglish;
}

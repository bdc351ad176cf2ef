// The host's language codes and the game's language indexes.

#include "bridge/LanguageCode.h"

#include <gtest/gtest.h>

#include <string>

TEST(LanguageCode, MapsEveryCodeOnItsFirstTwoBytes) {
    struct Case {
        std::string code;
        int index;
    };
    const Case cases[] = {
        {"ko_KR", 0}, {"ja_JP", 2}, {"es_ES", 4}, {"ru", 5},  {"pt_BR", 6}, {"fr_FR", 7}, {"de", 8},
        {"it_IT", 10}, {"th", 11}, {"in_ID", 12}, {"vi_VN", 13}, {"hi_IN", 14}, {"tr_TR", 15},
        // Chinese: traditional only with TW at bytes 3 and 4, whatever the separator.
        {"zh_TW", 3}, {"zh-TW", 3}, {"zh_CN", 9}, {"zh", 9}, {"zhTW", 9}, {"zh_tw", 9},
        // Anything else is English, also a code that only starts like one or differs in case.
        {"en_US", 1}, {"", 1}, {"k", 1}, {"KO", 1}, {"xx_KR", 1}, {std::string("k\0o", 3), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(languageIndexForCode(c.code), c.index) << "code '" << c.code << "'";
}

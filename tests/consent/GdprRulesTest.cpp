/*
 * Checks the consent rules as plain functions, without a manager, settings or network: which
 * countries count, which answers mean yes, and which host names may form the detail page's
 * address.
 */
#include "consent/GdprRules.h"

#include <gtest/gtest.h>

TEST(GdprRules, CountriesAreComparedOnTheirFirstTwoLettersInAnyCase) {
    struct Case {
        const char* country;
        bool eu;
        bool none;
    };
    // "DEU" counts through its first two letters, while "D" is too short to match. "Null" is
    // compared whole, so "nullx" is an ordinary unknown country.
    const Case cases[] = {
        {"de", true, false},   {"DEU", true, false}, {"D", false, false},     {"Null", false, true},
        {"", false, true},     {"JP", false, false}, {"gb", true, false},     {"NO", true, false},
        {"at", true, false},   {"US", false, false}, {"nullx", false, false}, {"NULL", false, true},
        {"Fr-x", true, false}, {"KR", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gdprIsEuCountry(c.country), c.eu) << '"' << c.country << '"';
        EXPECT_EQ(gdprIsNoCountry(c.country), c.none) << '"' << c.country << '"';
    }
}

TEST(GdprRules, OnlyAnAnswerStartingWithYSaysConsentApplies) {
    for (const char* yes : {"Y", "y", "Yes", "y\n"}) EXPECT_TRUE(gdprIsConsentAnswer(yes)) << yes;
    // " Y" is refused because leading blanks are not skipped.
    for (const char* no : {"", "n", "N", " Y", "true", "1"}) EXPECT_FALSE(gdprIsConsentAnswer(no)) << no;
}

TEST(GdprRules, TheDetailPageNeedsAPlainHostName) {
    EXPECT_EQ(gdprDetailUrl("consent.example.org"), "http://consent.example.org:33364/GdprServer/aosdesc.html");
    // A refused host gives an empty address, not an error.
    for (const char* bad : {"", "evil.org/x?", "a@b", "host:1", "-x", ".x", "x y", "javascript:alert(1)"})
        EXPECT_EQ(gdprDetailUrl(bad), "") << bad;
}

// The catalogue's filters in their order and the local file names of its images.

#include "more/MoreCatalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Feeds hand-built JSON texts to the catalogue parser and checks what survives, without network or
// disk. The helpers join the decorations below, optional extra members and game entries into one
// text, and android() supplies the filter to parse it with. The first two tests take the file name
// rule and the country rule alone; the last two run whole catalogues, where these rules meet the
// own-id, deny-list and rate handling. The seven addresses here give six decorations, because the
// screen picks one of the two backgrounds.
const char* const kDecorationsJson =
    R"("BG_IMG_URL_ROW": "http://cdn/bgrow", "BG_IMG_URL_COL": "http://cdn/bgcol", "GOTIT_IMG_URL": "http://cdn/got",)"
    R"("ICONBACK_IMG_URL": "http://cdn/plate", "MORE_IMG_URL": "http://cdn/more", "START_IMG_URL": "http://cdn/start",)"
    R"("X_IMG_URL": "http://cdn/x")";

MoreFilter android(const std::string& country = "KR") {
    return {false, "com.quorvel.tilvanor", country, ".webp"};
}

// A catalogue with the decorations and the given game entries (JSON objects).
std::string catalogue(const std::vector<std::string>& games, const std::string& extra = "") {
    // The decorations are a bare member list without braces, so extra follows them directly and
    // must bring its own leading comma.
    std::string out = std::string("{") + kDecorationsJson + extra + R"(, "PACKAGE": [)";
    for (size_t i = 0; i < games.size(); ++i) out += (i ? "," : "") + games[i];
    return out + "]}";
}

// The closing brace comes after more, which can therefore add members to the entry but has to
// start with a comma.
std::string game(const std::string& package, const std::string& icon, const std::string& more = "") {
    return R"({"AOS_PACKAGE": ")" + package + R"(", "IMG_URL": ")" + icon + "\"" + more + "}";
}

std::vector<std::string> packages(const MoreCatalogue& c) {
    std::vector<std::string> out;
    for (const auto& g : c.games) out.push_back(g.package);
    return out;
}

}  // namespace

TEST(MoreCatalogue, LocalFileNameIsAPlainLastSegmentOnly) {
    struct Case {
        const char* url;
        std::optional<std::string> name;
    };
    // Only the text after the last slash is judged, so the ".." folder in the third address
    // doesn't matter. An address without a slash is taken whole.
    const std::vector<Case> cases = {
        {"http://cdn.example/promo/icon_01.webp", "icon_01.webp"},
        {"http://cdn/a/B-2.v3.png", "B-2.v3.png"},
        {"http://cdn/../x.webp", "x.webp"},  // the server resolves the path; the name is plain
        {"http://cdn/a/..%2Fx.webp", std::nullopt},
        {"http://cdn/a/..\\x.webp", std::nullopt},
        {"http://cdn/a/.hidden.webp", std::nullopt},
        {"http://cdn/a/.webp", std::nullopt},  // an empty last segment with the extension
        {"http://cdn/a/", std::nullopt},
        {"http://cdn/a/icon.webp?v=2", std::nullopt},
        {"http://cdn/a/ic on.webp", std::nullopt},
        {"http://cdn/a/\xC3\xA9.webp", std::nullopt},
        {"icon.webp", "icon.webp"},
    };
    for (const Case& c : cases) EXPECT_EQ(moreLocalFileName(c.url), c.name) << c.url;
    // The limit is inclusive: 100 characters pass, 101 don't. These names have no dot, so an
    // extension isn't required.
    EXPECT_EQ(moreLocalFileName("http://cdn/" + std::string(100, 'a')), std::string(100, 'a'));
    EXPECT_EQ(moreLocalFileName("http://cdn/" + std::string(101, 'a')), std::nullopt);
}

TEST(MoreCatalogue, CountryListsAllowFirstThenDeny) {
    struct Case {
        const char* allow;
        const char* deny;
        const char* country;
        bool included;
    };
    // An empty text and the word "empty" both mean no list. "all" in the allow list doesn't decide
    // alone: the deny list is still asked, and an unknown country fails it.
    const std::vector<Case> cases = {
        {"", "", "", true},          {"empty", "EMPTY", "", true},
        {"ALL", "", "", true},       {"KR|US", "", "", false},  // an allow list and no country: skipped
        {"KR|US", "", "us", true},                              // letter case ignored
        {"KR|US", "", "USA", true},                             // the first two characters count
        {"KR|US", "", "JP", false},  {"KR", "KR", "KR", true},  // the allow list decides alone
        {"all", "JP|CN", "", false}, {"", "JP|CN", "cn", false},
        {"", "JP|CN", "DE", true},   {"", "JP", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moreCountryIncluded(c.allow, c.deny, c.country), c.included)
            << "allow '" << c.allow << "' deny '" << c.deny << "' country '" << c.country << "'";
}

// Each entry between com.a and com.h fails for one reason of its own, so a lost filter shows up as
// an extra package. com.h stands last to show that a bad entry is skipped and doesn't end the
// reading.
TEST(MoreCatalogue, KeepsTheGamesThatPassEveryFilter) {
    const std::string text = catalogue({
        game("com.a", "http://cdn/a"),
        game("COM.QUORVEL.TILVANOR", "http://cdn/own"),  // this game, in another letter case
        game("com.b", "http://cdn/b", R"(, "AOS_ALLOW_CONTRY_CODE": "JP")"),
        game("com.c", "http://cdn/c", R"(, "AOS_DENY_CONTRY_CODE": "kr")"),
        game("empty", "http://cdn/d"),
        game("com.e", ""),
        game("com.f", "http://cdn/.hidden"),
        game("com.g", "http://cdn/g%2F"),
        R"({"iOS_APPID": "123", "IMG_URL": "http://cdn/ios"})",
        R"("not an object")",
        game("com.h", "http://cdn/sub/h", R"(, "AOS_ALLOW_CONTRY_CODE": "all")"),
    });
    const MoreCatalogue c = parseMoreCatalogue(text, android(), 0);
    ASSERT_TRUE(c.parsed);
    EXPECT_FALSE(c.denied);
    EXPECT_EQ(c.rate, 10);
    ASSERT_TRUE(c.complete());
    // Screen 0 picks the ROW background, and the filter's extension is appended to the address.
    EXPECT_EQ(c.decorations[0].url, "http://cdn/bgrow.webp");
    EXPECT_EQ(c.decorations[5].fileName, "x.webp");
    EXPECT_EQ(packages(c), (std::vector<std::string>{"com.a", "com.h"}));
    EXPECT_EQ(c.games[1].icon.url, "http://cdn/sub/h.webp");
    EXPECT_EQ(c.games[1].icon.fileName, "h.webp");

    MoreFilter ios{true, "123", "KR", ".png"};
    // Screen 1 picks the COL background. iOS entries are known by iOS_APPID, which the Android
    // entries lack, so they drop out.
    const MoreCatalogue onIos = parseMoreCatalogue(text, ios, 1);
    EXPECT_EQ(onIos.decorations[0].url, "http://cdn/bgcol.png");
    EXPECT_TRUE(onIos.games.empty());  // the only iOS game is this one
}

TEST(MoreCatalogue, StopsWhereTheCatalogueSaysNothingMore) {
    struct Case {
        const char* name;
        std::string text;
        bool parsed;
        bool denied;
        size_t decorations;
        size_t games;
        int rate;
    };
    const std::string oneGame = game("com.a", "http://cdn/a");
    std::string noPlate = catalogue({oneGame});
    // 18 is the length of the address with both quotes, so the whole JSON value becomes "EMPTY",
    // which counts as missing.
    noPlate.replace(noPlate.find("\"http://cdn/plate\""), 18, "\"EMPTY\"");
    std::string badStart = catalogue({oneGame});
    // Only the 16 characters inside the quotes are replaced; the new last segment starts with a
    // dot and is refused.
    badStart.replace(badStart.find("http://cdn/start"), 16, "http://cdn/.s");
    // Reading ends at the first unusable decoration, before the games: the plate is the third, so
    // 2 remain, and the start button is the fifth, so 4 remain. A numeric rate is clamped to 0 to
    // 100 (70000 gives 100, -5 gives 0), while text falls back to the default 10. A denied id
    // still counts as parsed.
    const std::vector<Case> cases = {
        {"not JSON", "{\"RATE\": ", false, false, 0, 0, 10},
        {"not an object", "[1, 2]", false, false, 0, 0, 10},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), false, false, 0, 0, 10},
        {"own id denied, other case", catalogue({oneGame}, R"(, "DENY_APPID": "com.other|Com.Quorvel.Tilvanor")"), true,
         true, 0, 0, 10},
        {"other ids denied", catalogue({oneGame}, R"(, "DENY_APPID": "com.other|com.quorvel")"), true, false, 6, 1, 10},
        {"rate", catalogue({oneGame}, R"(, "RATE": 0)"), true, false, 6, 1, 0},
        {"rate above 100", catalogue({oneGame}, R"(, "RATE": 70000)"), true, false, 6, 1, 100},
        {"negative rate", catalogue({oneGame}, R"(, "RATE": -5)"), true, false, 6, 1, 0},
        {"rate as text", catalogue({oneGame}, R"(, "RATE": "50")"), true, false, 6, 1, 10},
        {"plate missing", noPlate, true, false, 2, 0, 10},
        {"start's name not plain", badStart, true, false, 4, 0, 10},
        {"no decorations", R"({"PACKAGE": [)" + oneGame + "]}", true, false, 0, 0, 10},
        {"PACKAGE not an array", std::string("{") + kDecorationsJson + R"(, "PACKAGE": {"a": 1}})", true, false, 6, 0,
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoreCatalogue got = parseMoreCatalogue(c.text, android(), 0);
        EXPECT_EQ(got.parsed, c.parsed);
        EXPECT_EQ(got.denied, c.denied);
        EXPECT_EQ(got.decorations.size(), c.decorations);
        EXPECT_EQ(got.games.size(), c.games);
        EXPECT_EQ(got.rate, c.rate);
    }
}

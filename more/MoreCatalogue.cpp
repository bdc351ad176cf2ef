/*
 * Reads a JSON catalogue of games and picks out the images and entries to show. The parser goes
 * through the denied apps, the rate, the decoration images and then the games, and returns what it
 * has so far when an earlier stage ends it, so a result can be partial. Text is compared without
 * regard to ASCII case, and an image is accepted only if its address yields a plain local file
 * name.
 */
#include "more/MoreCatalogue.h"

#include <json/json.h>

#include <algorithm>
#include <memory>

namespace {

constexpr size_t kMaxFileName = 100;
// A missing key, or one that is not text, reads as this.
constexpr const char* kEmpty = "empty";

// ASCII letters only, so the result does not depend on the locale.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The member as text, "empty" when it is missing or not a text.
std::string textOf(const Json::Value& object, const char* key) {
    const Json::Value& v = object[key];
    return v.isString() ? v.asString() : kEmpty;
}

// "empty" or an empty text: the key says nothing.
bool absent(std::string_view text) {
    return text.empty() || moreSameText(text, kEmpty);
}

// A country list that names no countries.
bool noList(std::string_view list) {
    return absent(list) || moreSameText(list, "all");
}

// Empty parts are kept: "A|" gives "A" and an empty part, and an empty text gives one empty part.
// The views point into the given text and must not outlive it.
std::vector<std::string_view> splitBars(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}

// Compares whole parts without trimming, so "KR" does not match "KRW" or " KR".
bool listHas(std::string_view list, std::string_view code) {
    for (std::string_view part : splitBars(list))
        if (moreSameText(part, code)) return true;
    return false;
}

// The extension is added before the name is taken, so the local file name carries it too.
std::optional<MoreImage> imageFor(const std::string& address, const MoreFilter& filter) {
    MoreImage image;
    image.url = address + filter.imageExt;
    std::optional<std::string> name = moreLocalFileName(image.url);
    if (!name) return std::nullopt;
    image.fileName = std::move(*name);
    return image;
}

// A missing or null rate, or one that is not a number, even the text "50", gives 10. Fractions are
// cut, so 7.9 gives 7, and 150 gives 100.
int rateOf(const Json::Value& root) {
    const Json::Value& v = root["RATE"];
    if (v.isNull()) return 10;
    if (!v.isIntegral() && !v.isDouble()) return 10;
    // A chance outside 0..100 means never or always; clamping keeps it from wrapping on the way
    // into the 16-bit field.
    return static_cast<int>(std::clamp(v.asDouble(), 0.0, 100.0));
}

}  // namespace

bool moreSameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Only the part after the last slash counts: "a/b/c_1.png" gives "c_1.png". A trailing slash
// leaves no name, and "c.png?v=2" is refused for its other characters. Refusing a leading dot also
// rules out "." and "..".
std::optional<std::string> moreLocalFileName(std::string_view url) {
    const size_t slash = url.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    if (name.empty() || name.size() > kMaxFileName || name[0] == '.') return std::nullopt;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return std::nullopt;
    }
    return std::string(name);
}

bool moreCountryIncluded(std::string_view allowList, std::string_view denyList, std::string_view countryCode) {
    // Only the first two characters count, so "KR-11" is looked up as "KR".
    const std::string_view country = countryCode.substr(0, 2);
    // An allow list that names countries decides alone, and the deny list is then not consulted.
    // An unknown, empty country fails against either list.
    if (!noList(allowList)) return !country.empty() && listHas(allowList, country);
    if (!noList(denyList)) return !country.empty() && !listHas(denyList, country);
    return true;
}

// The order matters: decorations are filled in this order, so a position there tells which image
// it is.
std::vector<std::string> moreDecorationKeys(int screenMode) {
    return {screenMode == 0 ? "BG_IMG_URL_ROW" : "BG_IMG_URL_COL",
            "GOTIT_IMG_URL",
            "ICONBACK_IMG_URL",
            "MORE_IMG_URL",
            "START_IMG_URL",
            "X_IMG_URL"};
}

MoreCatalogue parseMoreCatalogue(std::string_view json, const MoreFilter& filter, int screenMode) {
    MoreCatalogue out;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = 64;  // a deeply nested text cannot exhaust the stack
    builder["rejectDupKeys"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    bool ok = false;
    try {
        ok = reader->parse(json.data(), json.data() + json.size(), &root, &errors);
    } catch (const std::exception&) {
        ok = false;  // jsoncpp reports some malformed texts by throwing
    }
    if (!ok || !root.isObject()) return out;
    out.parsed = true;
    const Json::Value& doc = root;  // read-only lookups never add members

    const std::string deny = textOf(doc, "DENY_APPID");
    // A denied result still counts as parsed, but its rate, decorations and games are not read.
    if (!absent(deny) && listHas(deny, filter.ownAppId)) {
        out.denied = true;
        return out;
    }
    out.rate = rateOf(doc);

    for (const std::string& key : moreDecorationKeys(screenMode)) {
        const std::string address = textOf(doc, key.c_str());
        // The first decoration without a usable address ends the parse. Those before it stay in
        // the list, so a list shorter than the keys means that no games were read.
        if (moreSameText(address, kEmpty)) return out;
        std::optional<MoreImage> image = imageFor(address, filter);
        if (!image) return out;
        out.decorations.push_back(std::move(*image));
    }

    const Json::Value& packages = doc["PACKAGE"];
    if (!packages.isArray()) return out;
    const char* packageKey = filter.ios ? "iOS_APPID" : "AOS_PACKAGE";
    const char* allowKey = filter.ios ? "IOS_ALLOW_CONTRY_CODE" : "AOS_ALLOW_CONTRY_CODE";
    const char* denyKey = filter.ios ? "IOS_DENY_CONTRY_CODE" : "AOS_DENY_CONTRY_CODE";
    // Unlike a decoration, an unusable entry is skipped on its own and the rest are still read.
    for (const Json::Value& game : packages) {
        if (!game.isObject()) continue;
        const std::string package = textOf(game, packageKey);
        const std::string icon = textOf(game, "IMG_URL");
        if (absent(package) || absent(icon)) continue;
        if (!moreCountryIncluded(textOf(game, allowKey), textOf(game, denyKey), filter.countryCode)) continue;
        if (moreSameText(package, filter.ownAppId)) continue;
        std::optional<MoreImage> image = imageFor(icon, filter);
        if (!image) continue;
        out.games.push_back({std::move(*image), package});
    }
    return out;
}

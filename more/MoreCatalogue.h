#pragma once
// Reads the cross-promotion catalogue (a JSON document from the content server) and keeps what
// this device may show: the show rate, the six decoration image addresses and the games that
// pass the platform, country and own-game filters. No engine types, so it can be tested and
// fuzzed on its own. Every image address becomes a local file name, and an address whose last
// path segment is not a plain file name never reaches the disk: a game with one is left out, a
// decoration with one ends the catalogue there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the host told about this device and game.
struct MoreFilter {
    bool ios = false;         // false: the Android keys of a game are read, true: the iOS keys
    std::string ownAppId;     // this game's package or app id, never promoted to itself
    std::string countryCode;  // the device's country as the host gave it; may be empty
    std::string imageExt;     // ".webp" or ".png", appended to every image address
};

// One image of the catalogue: its download address (with the extension) and its local file name.
struct MoreImage {
    std::string url;
    std::string fileName;
};

struct MoreCatalogueGame {
    MoreImage icon;
    std::string package;
};

struct MoreCatalogue {
    // False when the text is not a JSON object; nothing else is then filled in.
    bool parsed = false;
    // True when the catalogue switches the cross-promotion off for this game.
    bool denied = false;
    // Percent chance of the automatic showing, 0..100.
    int rate = 10;
    // The decoration images in scene order, up to the first one that is missing or has no plain
    // file name.
    std::vector<MoreImage> decorations;
    // The kept games; read only when all six decorations are there.
    std::vector<MoreCatalogueGame> games;

    static constexpr int kDecorations = 6;
    bool complete() const { return decorations.size() == kDecorations; }
};

// The catalogue's keys of the decoration images, in scene order; the background's key depends
// on the layout (0: two rows of six icons, 1: four rows of three).
std::vector<std::string> moreDecorationKeys(int screenMode);

// Parses and filters the catalogue text. Never throws, whatever the text holds.
MoreCatalogue parseMoreCatalogue(std::string_view json, const MoreFilter& filter, int screenMode);

// The address's last path segment when it is a plain file name (letters, digits, '.', '_', '-',
// not starting with a dot, 1..100 characters); nothing otherwise.
std::optional<std::string> moreLocalFileName(std::string_view url);

// Whether a game with these country lists ("|"-separated two-letter codes; "all", "empty" or ""
// for no list) is shown in the device's country.
bool moreCountryIncluded(std::string_view allowList, std::string_view denyList, std::string_view countryCode);

// Text equality ignoring the letter case of ASCII letters.
bool moreSameText(std::string_view a, std::string_view b);

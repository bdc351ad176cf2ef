// Every asset name the game's code asks for must be a file the generator produces (or a frame
// of a sprite sheet it produces). Names built with printf patterns are expanded from the table
// below; a pattern the table does not know fails the test, so it gets an entry when it appears.

#include "AssetNameScanner.h"
#include "Manifest.h"
#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace {

using assetgen::AssetPattern;

// Relative to TV_SOURCE_ROOT. Code in a folder that is not listed here is not scanned, so its
// asset names go unchecked.
const std::vector<std::string> kGameFolders = {"app", "bridge", "game", "select", "title", "consent", "widgets", "more"};

// Literals that end like asset names but are not names of files in the asset folder.
const std::pair<const char*, const char*> kNotAssetNames[] = {
    {"%s%s%d.png", "an imported photo or its thumbnail in the writable directory"},
    {"%s%d.png", "the end of an imported thumbnail's texture key, matched as a suffix"},
    {"/%d.webp", "the end of a thumbnail's texture key, matched as a suffix"},
    {".webp", "the extension added to cross-promotion image addresses"},
    {".png", "the extension added to cross-promotion image addresses"},
};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each entry pairs a literal, spelled exactly as in the game's code, with the names it can build.
// The flag names are taken from the manifest itself, so they cannot turn up as missing; the other
// entries are fixed expectations that the manifest has to meet.
std::vector<AssetPattern> patternTable(const assetgen::Manifest& manifest) {
    std::vector<std::string> flags;
    for (const auto& e : manifest.entries())
        if (e.name.starts_with("flag/") && e.name.ends_with(".webp")) flags.push_back(e.name);
    // The mask patterns take a stem and a set number: "3x3/9pic" and 1 give "3x3/9pic1_0.webp" and
    // "3x3/9pic1_1.webp". Four stems with three sets make 12 names for each pattern.
    std::vector<std::string> masks0, masks1;
    for (const char* stem : {"3x3/9pic", "5x5/25pic", "10x10/100pic", "15x15/225pic"})
        for (int set = 1; set <= 3; ++set) {
            masks0.push_back(std::string(stem) + std::to_string(set) + "_0.webp");
            masks1.push_back(std::string(stem) + std::to_string(set) + "_1.webp");
        }
    using assetgen::formatRange;
    // The picture numbers jump from 10 to 101, so two ranges are joined. The piece pattern lists
    // its four names because 9, 25, 100 and 225 do not form a range.
    return {
        {"picture/%d.webp", concat(formatRange("picture/%d.webp", 1, 10), formatRange("picture/%d.webp", 101, 200))},
        {"thum/%d.webp", concat(formatRange("thum/%d.webp", 1, 10), formatRange("thum/%d.webp", 101, 200))},
        {"ingame/hint%d.webp", formatRange("ingame/hint%d.webp", 0, 5)},
        {"ingame/piece%d.webp", {"ingame/piece9.webp", "ingame/piece25.webp", "ingame/piece100.webp", "ingame/piece225.webp"}},
        {"popup/popup2/c%d.webp", formatRange("popup/popup2/c%d.webp", 1, 9)},
        {"select/selectstar_%d.webp", formatRange("select/selectstar_%d.webp", 0, 3)},
        {"flag/%s.webp", flags},
        {"%s%d_0.webp", masks0},
        {"%s%d_1.webp", masks1},
    };
}

// Frame names of every sprite sheet ("frames" dictionary of gfx/*.plist).
std::set<std::string> spriteFrames(const assetgen::Manifest& manifest) {
    std::set<std::string> frames;
    for (const auto& e : manifest.entries()) {
        if (!e.name.starts_with("gfx/") || !e.name.ends_with(".plist")) continue;
        const assetgen::Bytes bytes = e.make();
        pugi::xml_document doc;
        // A sheet that does not parse adds no frames, so names that rely on it are reported as
        // missing.
        if (!doc.load_buffer(bytes.data(), bytes.size())) continue;
        const pugi::xml_node dict = doc.child("plist").child("dict");
        for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
            if (std::string(key.text().get()) != "frames") continue;
            // In a property list a key and its value are siblings, so the frames are in the next
            // dict after the "frames" key. The loop below reads its direct children only, which
            // leaves out the keys inside each frame's own dict.
            const pugi::xml_node framesDict = key.next_sibling("dict");
            for (pugi::xml_node f = framesDict.child("key"); f; f = f.next_sibling("key")) frames.insert(f.text().get());
        }
    }
    return frames;
}

TEST(GameAssetNames, EveryNameTheCodeUsesIsGenerated) {
    const assetgen::Manifest manifest = assetgen::buildManifest();
    const auto patterns = patternTable(manifest);

    std::vector<assetgen::AssetNameUse> uses;
    for (auto& u : assetgen::scanAssetTree(TV_SOURCE_ROOT, kGameFolders)) {
        bool skip = false;
        // Compares the whole literal, so the entry ".webp" does not excuse "a.webp". The reason
        // text is there for the reader. The check comes before the move below, which empties u.
        for (const auto& [literal, why] : kNotAssetNames) skip = skip || u.name == literal;
        if (!skip) uses.push_back(std::move(u));
    }

    // A known pattern with an empty list would expand to nothing and pass unnoticed, so it fails
    // here. This guards the flag entry, whose list depends on the manifest.
    for (const auto& u : uses)
        for (const auto& p : patterns)
            if (p.pattern == u.name && p.names.empty())
                ADD_FAILURE() << u.file << ":" << u.line << ": \"" << u.name << "\" stands for names the manifest has none of";

    const auto expanded = assetgen::expandAssetNames(uses, patterns);
    for (const auto& u : expanded.unexpanded)
        ADD_FAILURE() << u.file << ":" << u.line << ": cannot tell which assets \"" << u.name
                      << "\" builds; add its expansion to the pattern table of this test";

    std::vector<assetgen::AssetNameUse> missing;
    for (const auto& u : expanded.names)
        if (!manifest.find(u.name)) missing.push_back(u);
    // Reading the frames means generating and parsing every sheet, so it is left until some name
    // is not a file in the manifest.
    if (missing.empty()) return;
    const std::set<std::string> frames = spriteFrames(manifest);
    // One line per place in the code; a pattern's missing names are listed together.
    std::map<std::pair<std::string, int>, std::vector<std::string>> byPlace;
    // A name may be a sprite frame instead of a file. The map sorts the rest by file and then
    // line, which gives the report a stable order.
    for (const auto& u : missing)
        if (!frames.count(u.name)) byPlace[{u.file, u.line}].push_back(u.name);
    std::ostringstream report;
    for (const auto& [place, names] : byPlace) {
        report << "\n  " << place.first << ":" << place.second << ": ";
        // At most four names are shown for each place: with nine missing, the line ends in "and 5
        // more".
        for (size_t i = 0; i < names.size() && i < 4; ++i) report << (i ? ", " : "") << names[i];
        if (names.size() > 4) report << " and " << names.size() - 4 << " more";
    }
    EXPECT_TRUE(byPlace.empty()) << "asset names used by the game but not generated:" << report.str();
}

}  // namespace

#pragma once
// Finds the asset names that source code asks for: every string literal ending in an asset
// file extension (.webp .png .plist .ogg .xml .ttf). Comments are skipped, so a name that is
// only mentioned is not counted. A name holding a printf conversion ("picture/%d.webp") is a
// pattern; expandAssetNames turns patterns into the names they stand for, from a table.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct AssetNameUse {
    std::string name;
    std::string file;  // where it was found, for messages
    int line = 0;
};

// String literals of one source text (raw strings included; escapes kept as written).
std::vector<AssetNameUse> scanAssetNames(std::string_view source, const std::string& file = {});

// All C and C++ sources (.h .hpp .c .cc .cpp .inl .mm) in the given folders below `root`,
// in path order. Missing folders are skipped.
std::vector<AssetNameUse> scanAssetTree(const std::filesystem::path& root, const std::vector<std::string>& folders);

// True when the name holds a printf conversion such as %d or %s.
bool isAssetPattern(std::string_view name);

struct AssetPattern {
    std::string pattern;             // as written in the code
    std::vector<std::string> names;  // every name the code builds from it
};

struct ExpandedAssetNames {
    std::vector<AssetNameUse> names;       // plain names and the expansions of known patterns
    std::vector<AssetNameUse> unexpanded;  // patterns missing from the table
};

ExpandedAssetNames expandAssetNames(const std::vector<AssetNameUse>& uses, const std::vector<AssetPattern>& patterns);

// printf-formats `pattern` with one integer for each value of [first, last].
std::vector<std::string> formatRange(const std::string& pattern, int first, int last);

}  // namespace assetgen

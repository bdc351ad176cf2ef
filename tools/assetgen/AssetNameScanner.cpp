/*
 * Reads C and C++ text character by character, collects the string literals that end in an asset
 * extension, and resolves them to concrete file names. scanAssetTree chooses the files and passes
 * each text to scanAssetNames, which records the file and line of every hit; expandAssetNames then
 * takes that list and swaps patterns for the names in a table. Nothing is preprocessed, so
 * literals in disabled #if branches count too, and adjacent literals are judged separately.
 */
#include "AssetNameScanner.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace assetgen {

namespace {

bool hasAssetExtension(std::string_view s) {
    static constexpr std::array<std::string_view, 6> kExtensions = {".webp", ".png", ".plist", ".ogg", ".xml", ".ttf"};
    // The comparison is case-sensitive and looks only at the end, so "a.PNG" and "a.png.bak" are
    // both refused.
    return std::any_of(kExtensions.begin(), kExtensions.end(), [&](std::string_view e) { return s.ends_with(e); });
}

bool isSourceFile(const std::filesystem::path& p) {
    static constexpr std::array<std::string_view, 7> kSuffixes = {".h", ".hpp", ".c", ".cc", ".cpp", ".inl", ".mm"};
    const std::string ext = p.extension().string();
    return std::find(kSuffixes.begin(), kSuffixes.end(), ext) != kSuffixes.end();
}

}  // namespace

std::vector<AssetNameUse> scanAssetNames(std::string_view src, const std::string& file) {
    std::vector<AssetNameUse> uses;
    int line = 1;
    size_t i = 0;
    // The position moves only through this helper, which keeps the line count right across
    // comments and literals that span lines. It also stops at the end of the text, so callers may
    // pass a larger target.
    auto advance = [&](size_t to) {
        for (; i < to && i < src.size(); ++i)
            if (src[i] == '\n') ++line;
    };
    auto keep = [&](std::string literal, int at) {
        if (hasAssetExtension(literal)) uses.push_back({std::move(literal), file, at});
    };
    while (i < src.size()) {
        const char c = src[i];
        const char next = i + 1 < src.size() ? src[i + 1] : '\0';
        if (c == '/' && next == '/') {
            // Stops on the newline itself, which the next pass consumes and counts.
            advance(src.find('\n', i) == std::string_view::npos ? src.size() : src.find('\n', i));
        } else if (c == '/' && next == '*') {
            const size_t end = src.find("*/", i + 2);
            // An R that follows a letter, digit or underscore is taken as the end of a longer word
            // and not as a raw string prefix.
            advance(end == std::string_view::npos ? src.size() : end + 2);
        } else if (c == 'R' && next == '"' && (i == 0 || !(std::isalnum(static_cast<unsigned char>(src[i - 1])) ||
                                                          src[i - 1] == '_'))) {
            // R"delim( ... )delim"
            const size_t open = src.find('(', i + 2);
            if (open == std::string_view::npos) break;
            // Built by appends: GCC 12 misreads the chained operator+ form as an overlapping copy.
            std::string closing = ")";
            // For R"x(a.png)x" the closing text is )x" and a plain )" inside the literal does not
            // end it.
            closing.append(src.substr(i + 2, open - i - 2));
            closing.push_back('"');
            const size_t end = src.find(closing, open + 1);
            const size_t stop = end == std::string_view::npos ? src.size() : end;
            const int at = line;
            keep(std::string(src.substr(open + 1, stop - open - 1)), at);
            advance(stop == src.size() ? stop : stop + closing.size());
        } else if (c == '"' || c == '\'') {
            // An ordinary string or character literal; a backslash escapes the next character.
            const int at = line;
            std::string literal;
            size_t j = i + 1;
            // Stopping at a newline limits an unclosed quote to its own line instead of letting it
            // swallow the rest of the text.
            while (j < src.size() && src[j] != c && src[j] != '\n') {
                // Takes the backslash here and the escaped character below, so an escaped quote
                // does not end the literal.
                if (src[j] == '\\' && j + 1 < src.size()) literal += src[j++];
                literal += src[j++];
            }
            // Character literals are walked only so that '"' does not open a string; they are
            // never kept.
            if (c == '"') keep(std::move(literal), at);
            advance(j + 1);
        } else {
            advance(i + 1);
        }
    }
    return uses;
}

std::vector<AssetNameUse> scanAssetTree(const std::filesystem::path& root, const std::vector<std::string>& folders) {
    std::vector<std::filesystem::path> files;
    for (const auto& folder : folders) {
        const auto dir = root / folder;
        std::error_code ec;
        // With an error code, a folder that is missing reads as false here instead of throwing.
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && isSourceFile(entry.path())) files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    std::vector<AssetNameUse> uses;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto found = scanAssetNames(text, std::filesystem::relative(path, root).string());
        uses.insert(uses.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return uses;
}

bool isAssetPattern(std::string_view name) {
    // Steps two characters at a time to pass over an escaped percent sign: "100%%/%d.png" skips
    // the pair at 3 and matches the %d at 6. A lone percent sign at the end does not count.
    for (size_t i = name.find('%'); i != std::string_view::npos; i = name.find('%', i + 2))
        if (i + 1 < name.size() && name[i + 1] != '%') return true;
    return false;
}

ExpandedAssetNames expandAssetNames(const std::vector<AssetNameUse>& uses, const std::vector<AssetPattern>& patterns) {
    ExpandedAssetNames out;
    for (const auto& use : uses) {
        if (!isAssetPattern(use.name)) {
            out.names.push_back(use);
            continue;
        }
        const auto known = std::find_if(patterns.begin(), patterns.end(),
                                        [&](const AssetPattern& p) { return p.pattern == use.name; });
        if (known == patterns.end()) {
            out.unexpanded.push_back(use);
            continue;
        }
        for (const auto& name : known->names) out.names.push_back({name, use.file, use.line});
    }
    return out;
}

std::vector<std::string> formatRange(const std::string& pattern, int first, int last) {
    std::vector<std::string> names;
    for (int v = first; v <= last; ++v) {
        char buffer[256];
        // The pattern must hold a single int conversion, since one int is all that is passed.
        // Results longer than 255 characters are cut, and first above last gives an empty list.
        std::snprintf(buffer, sizeof buffer, pattern.c_str(), v);
        names.emplace_back(buffer);
    }
    return names;
}

}  // namespace assetgen

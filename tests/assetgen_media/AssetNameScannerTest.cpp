/*
 * Checks how asset names are found in C++ source text and how printf patterns among them become
 * concrete names. The first three tests work on strings and lists in memory: scanning one source,
 * telling patterns from names, then expanding patterns. The last test scans real files in a
 * temporary folder tree, which it deletes before checking the results.
 */
#include "AssetNameScanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using assetgen::AssetNameUse;

struct ScanCase {
    const char* what;
    const char* source;
    std::vector<std::pair<std::string, int>> expected;  // name, line
};

TEST(AssetNameScanner, FindsAssetLiteralsOnly) {
    // The extension must end the literal, so "x.webp.bak" is refused. Escapes stay as written in
    // the source, backslashes included. In the second raw string the delimiter is x, so the )"
    // inside the text does not close it and the name is p)"q.png.
    const ScanCase cases[] = {
        {"plain call", "auto* s = Sprite::create(\"common/ok.webp\");", {{"common/ok.webp", 1}}},
        {"line comment", "// \"snd/old.ogg\" is gone\nplayEffect(\"snd/button.ogg\");", {{"snd/button.ogg", 2}}},
        {"block comment", "/* \"a.png\"\n \"b.png\" */ f(\"c.png\");", {{"c.png", 2}}},
        {"escaped quote", "f(\"say \\\"hi\\\".png\");", {{"say \\\"hi\\\".png", 1}}},
        {"quote in a char literal", "char q = '\"'; g(\"thum/%d.webp\");", {{"thum/%d.webp", 1}}},
        {"other extensions", "h(\"readme.txt\", \"x.webp.bak\", \"fonts/arial.ttf\");", {{"fonts/arial.ttf", 1}}},
        {"raw strings", "a(R\"(raw/agree_k.xml)\");\nb(R\"x(p)\"q.png)x\");", {{"raw/agree_k.xml", 1}, {"p)\"q.png", 2}}},
        {"unterminated string stops at the line end", "x(\"broken\ny(\"next.png\");", {{"next.png", 2}}},
    };
    for (const auto& c : cases) {
        const auto found = assetgen::scanAssetNames(c.source, "f.cpp");
        // Pairs in a vector make the comparison cover order and line numbers as well as names.
        std::vector<std::pair<std::string, int>> got;
        for (const auto& u : found) got.emplace_back(u.name, u.line);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(AssetNameScanner, TellsPatternsFromNames) {
    // A doubled %% is a literal percent sign and a lone % has no conversion after it, so neither
    // makes a pattern.
    const std::pair<const char*, bool> cases[] = {
        {"picture/%d.webp", true}, {"%s%d_0.webp", true}, {"100%%.png", false}, {"a.png", false}, {"%", false}};
    for (const auto& [name, pattern] : cases) EXPECT_EQ(assetgen::isAssetPattern(name), pattern) << name;
}

TEST(AssetNameScanner, ExpandsKnownPatternsAndReportsOthers) {
    const std::vector<AssetNameUse> uses = {
        {"bg/bg.webp", "a.cpp", 3}, {"thum/%d.webp", "b.cpp", 7}, {"popup/%s.webp", "c.cpp", 9}};
    // The range includes both ends, so 1 to 2 gives two names. The popup pattern has no entry here
    // and must come back as unexpanded.
    const auto out = assetgen::expandAssetNames(uses, {{"thum/%d.webp", assetgen::formatRange("thum/%d.webp", 1, 2)}});
    ASSERT_EQ(out.names.size(), 3u);
    EXPECT_EQ(out.names[0].name, "bg/bg.webp");
    EXPECT_EQ(out.names[1].name, "thum/1.webp");
    EXPECT_EQ(out.names[2].name, "thum/2.webp");
    // An expanded name keeps the file and line of the pattern it came from.
    EXPECT_EQ(out.names[2].file, "b.cpp");
    EXPECT_EQ(out.names[2].line, 7);
    ASSERT_EQ(out.unexpanded.size(), 1u);
    EXPECT_EQ(out.unexpanded[0].name, "popup/%s.webp");
}

TEST(AssetNameScanner, WalksOnlyTheNamedFoldersAndSourceFiles) {
    // The process id keeps simultaneous runs apart; the removal clears what an earlier run with
    // the same id may have left.
    const auto root = std::filesystem::temp_directory_path() / ("ag_scan_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    auto write = [&](const char* rel, const char* text) {
        std::filesystem::create_directories((root / rel).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the scan.
        std::ofstream(root / rel) << text;
    };
    write("game/deep/GameLayer.cpp", "f(\"ingame/topbar.webp\");");
    write("app/App.h", "g(\"snd/bgm.ogg\");");
    write("app/notes.txt", "\"not/code.png\"");
    write("tools/Other.cpp", "\"elsewhere.png\"");
    // "missing" is never created: a listed folder that does not exist must not stop the scan.
    const auto found = assetgen::scanAssetTree(root, {"app", "game", "missing"});
    // Deleted before the assertions, since a failing ASSERT returns from the test at once.
    std::filesystem::remove_all(root);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "snd/bgm.ogg");
    EXPECT_EQ(found[0].file, "app/App.h");
    EXPECT_EQ(found[1].name, "ingame/topbar.webp");
    EXPECT_EQ(found[1].file, "game/deep/GameLayer.cpp");
}

}  // namespace

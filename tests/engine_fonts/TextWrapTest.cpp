/*
 * Checks where text is broken into lines, using made-up character widths so that the answers
 * depend on no font. The wrap helper decodes UTF-8, passes the characters to wrapText() with the
 * measuring function, and encodes the lines again for comparison. A maximum width of 0 turns
 * wrapping off, while newlines still break.
 */
#include "engine/ui/TextWrap.h"

#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character is 10 wide except marks, which sit on the character before them.
float fixedWidths(std::u32string_view s) {
    float w = 0;
    // An e followed by U+0301 measures 10, not 20, so a width of 20 holds two accented letters.
    for (char32_t c : s) w += engine::isAttachedMark(c) ? 0 : 10;
    return w;
}

std::vector<std::string> wrap(const std::string& text, float maxWidth) {
    std::vector<std::string> out;
    for (const std::u32string& line : engine::wrapText(engine::decodeUtf8(text), maxWidth, fixedWidths))
        out.push_back(engine::encodeUtf8(line));
    return out;
}

TEST(TextWrap, BreaksLinesWhereTheRulesAllow) {
    struct Case {
        const char* what;
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // A line may be exactly as wide as the limit: "aaa bbb" is 70 and stays whole at 70. A
    // forbidden break moves back, so the full stop takes the syllable before it down to the next
    // line. Characters that must stay together do so even when too wide: the conjunct measures 20
    // against a limit of 10.
    const Case cases[] = {
        {"no width keeps the line", "aaa bbb ccc", 0, {"aaa bbb ccc"}},
        {"newlines always break", "one\r\ntwo\n\nthree", 0, {"one", "two", "", "three"}},
        {"breaks after the last word that fits", "aaa bbb ccc", 70, {"aaa bbb", "ccc"}},
        {"a word that just fits", "aaa bbb", 30, {"aaa", "bbb"}},
        {"spaces around a break are dropped", "aaa   bbb", 40, {"aaa", "bbb"}},
        {"leading spaces of a paragraph stay", "  ab cd", 50, {"  ab", "cd"}},
        {"over-long word is cut", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"over-long word starts its own line", "ab abcdefgh x", 40, {"ab", "abcd", "efgh", "x"}},
        {"wrapping inside paragraphs", "aa bb\ncc dd", 20, {"aa", "bb", "cc", "dd"}},
        {"Korean breaks between syllables", "안녕하세요", 30, {"안녕하", "세요"}},
        {"no line starts with a full stop", "こんにちは。", 50, {"こんにち", "は。"}},
        {"no line ends with an opening bracket", "abc「d」", 40, {"abc", "「d」"}},
        {"Latin runs into CJK", "Hello世界", 60, {"Hello世", "界"}},
        {"accents stay on their letter", "e\u0301e\u0301e\u0301", 20, {"e\u0301e\u0301", "e\u0301"}},
        {"a conjunct is never split", "\u0915\u094D\u0937\u0915", 10, {"\u0915\u094D\u0937", "\u0915"}},
        {"Thai vowel stays before its consonant", "\u0E40\u0E01\u0E01", 10, {"\u0E40\u0E01", "\u0E01"}},
        {"a glyph wider than the line still gets one", "ab", 5, {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap(c.text, c.maxWidth), c.lines) << c.what;
}

}  // namespace

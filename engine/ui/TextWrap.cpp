#include "engine/ui/TextWrap.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

struct Range {
    char32_t first, last;
};

bool inRanges(char32_t c, const Range* ranges, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (c >= ranges[i].first && c <= ranges[i].last) return true;
    return false;
}

constexpr Range kAttached[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x0900, 0x0903}, {0x093A, 0x093C}, {0x093E, 0x094F}, {0x0951, 0x0957}, {0x0962, 0x0963},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200C, 0x200D}, {0x20D0, 0x20FF}, {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    {0x1F3FB, 0x1F3FF}, {0xE0100, 0xE01EF},
};

// Scripts written without spaces between words, where a line may break between any two
// characters.
constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x2FFF}, {0x3001, 0x303F}, {0x3040, 0x30FF}, {0x3100, 0x31FF},
    {0x3200, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA960, 0xA97F}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF}, {0x20000, 0x3FFFF},
};

// Punctuation that must not start a line, and punctuation that must not end one.
constexpr std::u32string_view kNoBreakBefore =
    U"、。，．：；！？）」』】〕〉》〙〗ー々ゝゞ・"
    U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ)]},.!?;:%";
constexpr std::u32string_view kNoBreakAfter = U"（「『【〔〈《〘〖([{";

constexpr char32_t kVirama = 0x094D;

bool isWide(char32_t c) {
    return inRanges(c, kWide, std::size(kWide));
}

// Thai vowels written before the consonant they are spoken after.
bool isThaiLeadingVowel(char32_t c) {
    return c >= 0x0E40 && c <= 0x0E44;
}

// Whether `a` and `b` belong to the same character as drawn (a conjunct, a base with its marks,
// a Thai leading vowel with its consonant).
bool sameCluster(char32_t a, char32_t b) {
    return isAttachedMark(b) || a == kVirama || a == 0x200D || isThaiLeadingVowel(a);
}

// Whether a line may end between `a` and `b`.
bool mayBreakBetween(char32_t a, char32_t b) {
    if (sameCluster(a, b)) return false;
    if (isBreakingSpace(b)) return false;  // spaces stay at the end of the line they follow
    if (isBreakingSpace(a)) return true;
    if (!isWide(a) && !isWide(b)) return false;
    return kNoBreakBefore.find(b) == std::u32string_view::npos && kNoBreakAfter.find(a) == std::u32string_view::npos;
}

std::u32string_view trimRight(std::u32string_view s) {
    while (!s.empty() && isBreakingSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::u32string_view trimLeft(std::u32string_view s) {
    while (!s.empty() && isBreakingSpace(s.front())) s.remove_prefix(1);
    return s;
}

// Splits at every position where `split(a, b)` holds for the characters on either side.
template <typename Split>
std::vector<std::u32string_view> pieces(std::u32string_view s, Split split) {
    std::vector<std::u32string_view> out;
    size_t start = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (split(s[i - 1], s[i])) {
            out.push_back(s.substr(start, i - start));
            start = i;
        }
    }
    if (start < s.size()) out.push_back(s.substr(start));
    return out;
}

class Wrapper {
public:
    Wrapper(float maxWidth, const MeasureText& measure, std::vector<std::u32string>& lines)
        : m_maxWidth(maxWidth), m_slack(2 + maxWidth * 0.02f), m_measure(measure), m_lines(lines) {}

    void paragraph(std::u32string_view text) {
        m_line.clear();
        m_lineWidth = 0;
        m_wrapped = false;
        for (std::u32string_view unit : pieces(text, mayBreakBetween)) add(unit, true);
        m_lines.emplace_back(trimRight(m_line));
    }

private:
    bool fits(std::u32string_view s) const { return m_measure(trimRight(s)) <= m_maxWidth; }

    void add(std::u32string_view unit, bool mayCut) {
        if (!m_line.empty()) {
            // The pieces of a line add up to its width except for kerning and shaping across the
            // joints, a pixel or two; measuring every candidate line whole would cost time
            // quadratic in the line length, so only a candidate near the limit is measured whole.
            const float estimate = m_lineWidth + m_measure(trimRight(unit));
            if (estimate <= m_maxWidth - m_slack ||
                (estimate <= m_maxWidth + m_slack && fits(m_line + std::u32string(unit)))) {
                m_line += unit;
                m_lineWidth += m_measure(unit);
                return;
            }
            m_lines.emplace_back(trimRight(m_line));
            m_line.clear();
            m_lineWidth = 0;
            m_wrapped = true;
        }
        if (m_wrapped) unit = trimLeft(unit);
        if (unit.empty()) return;
        if (!mayCut || fits(unit)) {
            m_line = std::u32string(unit);
            m_lineWidth = m_measure(unit);
            return;
        }
        for (std::u32string_view cluster : pieces(unit, [](char32_t a, char32_t b) { return !sameCluster(a, b); }))
            add(cluster, false);
    }

    float m_maxWidth;
    float m_slack;
    const MeasureText& m_measure;
    std::vector<std::u32string>& m_lines;
    std::u32string m_line;
    float m_lineWidth = 0;  // sum of the widths of the pieces on m_line, trailing spaces included
    bool m_wrapped = false;
};

}  // namespace

bool isAttachedMark(char32_t c) {
    return inRanges(c, kAttached, std::size(kAttached));
}

bool isBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

std::vector<std::u32string> wrapText(std::u32string_view text, float maxWidth, const MeasureText& measure) {
    std::vector<std::u32string> lines;
    Wrapper wrapper(maxWidth, measure, lines);
    for (;;) {
        const size_t end = text.find(U'\n');
        std::u32string_view paragraph = text.substr(0, end);
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
        if (maxWidth > 0)
            wrapper.paragraph(paragraph);
        else
            lines.emplace_back(paragraph);
        if (end == std::u32string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace engine

#pragma once
// Breaking text into lines for labels, independent of any font: widths come from a measuring
// function, so the rules can be tested with made-up glyph widths.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Width of a piece of one line, in pixels.
using MeasureText = std::function<float(std::u32string_view)>;

// Splits text into lines: at every '\n' ("\r\n" too) and, when maxWidth > 0, greedily wherever
// the next piece would make the line wider than maxWidth. Lines break after spaces and around
// CJK characters (not before closing or after opening punctuation); a word wider than a line is
// cut between characters, never between a character and its marks. A line always takes at
// least one character, so a single glyph wider than maxWidth still gets its own line. Spaces at
// the end of a wrapped line and at the start of the next are dropped.
std::vector<std::u32string> wrapText(std::u32string_view text, float maxWidth, const MeasureText& measure);

// True for marks and joiners that belong to the character before them (accents, Thai vowel and
// tone marks, Devanagari vowel signs, zero-width joiners, variation selectors): text is never
// cut, and never switches font, just before one.
bool isAttachedMark(char32_t c);

// True for the space characters that separate words.
bool isBreakingSpace(char32_t c);

}  // namespace engine

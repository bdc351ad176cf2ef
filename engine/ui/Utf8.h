#pragma once
// Converting between UTF-8 text and code points. Text from the host or a save file may be
// malformed, so decoding never fails: each bad byte becomes U+FFFD.

#include <string>
#include <string_view>

namespace engine {

// The code points of the text; `valid`, when given, tells whether every byte was well formed
// (overlong forms, surrogates and values past U+10FFFF count as malformed).
std::u32string decodeUtf8(std::string_view text, bool* valid = nullptr);
// The UTF-8 form of the code points (invalid ones are written as U+FFFD).
std::string encodeUtf8(std::u32string_view text);

}  // namespace engine

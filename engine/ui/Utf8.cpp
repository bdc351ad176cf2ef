/*
 * Converts text both ways between UTF-8 bytes and code points, one code point at a time. Decoding
 * reads a lead byte, gathers its continuation bytes and then checks the value. Encoding picks one
 * of four byte lengths by the size of the value. Both directions put the same replacement
 * character in place of what they can't represent, so neither reports failure by stopping.
 */
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Continuation bytes have the bit form 10xxxxxx, so only the top two bits are tested.
bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}
}  // namespace

std::u32string decodeUtf8(std::string_view text, bool* valid) {
    std::u32string out;
    // Each code point consumes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    bool ok = true;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;  // smallest value this length may encode; smaller ones are overlong
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0) {
            length = 2;
            c = b & 0x1F;
            least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            c = b & 0x0F;
            least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            c = b & 0x07;
            least = 0x10000;
        }
        // A length of 0 means a stray continuation byte or a lead of 0xF8 and above; a sequence
        // running past the end also fails here, before its bytes are read.
        bool good = length != 0 && i + length <= text.size();
        for (size_t k = 1; good && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            good = isContinuation(next);
            // Each step appends six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
            c = (c << 6) | (next & 0x3F);
        }
        // C0 80 has the right shape but yields 0, below the least value 0x80.
        if (good && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) good = false;
        if (!good) {
            out.push_back(kReplacement);
            ok = false;
            // Skipping one byte, not the whole length, keeps what follows: E2 41 gives U+FFFD and
            // then 'A'.
            ++i;  // resynchronise on the next byte
            continue;
        }
        out.push_back(c);
        i += length;
    }
    if (valid) *valid = ok;
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine

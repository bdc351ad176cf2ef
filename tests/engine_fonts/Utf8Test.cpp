/*
 * A table of byte strings checks the decoder's code points and validity flag, and well-formed rows
 * are encoded again and compared with their bytes.
 */
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, DecodesWellFormedTextAndReplacesEachMalformedByte) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string points;
        bool valid;
    };
    const Case cases[] = {
        {"ascii", "Ab", U"Ab", true},
        {"two to four bytes", "\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80", U"\u00E9\uD55C\U0001F600", true},
        {"cut short at the end", "a\xE2\x82", U"a\uFFFD\uFFFD", false},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD", false},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"stray continuation then text", "\x80z", U"\uFFFDz", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so a decoder that leaves it unwritten fails
        // the row.
        bool valid = !c.valid;
        EXPECT_EQ(engine::decodeUtf8(c.bytes, &valid), c.points) << c.what;
        EXPECT_EQ(valid, c.valid) << c.what;
        // Malformed rows cannot round-trip, because a replacement character encodes as three bytes
        // of its own.
        if (c.valid) {
            EXPECT_EQ(engine::encodeUtf8(c.points), c.bytes) << c.what;
        }
    }
}

}  // namespace

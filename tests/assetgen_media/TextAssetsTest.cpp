/*
 * Generates two assets from the full manifest and inspects their bytes: the Korean agreement text
 * and a font. The agreement goes through readPlistDict, and each string it yields is then walked
 * byte by byte by isKoreanUtf8. Both tests stop at a null lookup before they call make().
 */
#include "Manifest.h"
#include "PlistDict.h"

#include <gtest/gtest.h>

namespace {

// True when the UTF-8 text is well formed and holds at least one Hangul syllable.
bool isKoreanUtf8(const std::string& s) {
    bool hangul = false;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length. A continuation byte in lead position
        // matches none of the patterns, gets 0 and is rejected.
        const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > s.size()) return false;
        // The mask keeps the lead byte's payload bits. For EA B0 80, 0xEA & 0x0F is 0x0A, and the
        // two continuation bytes bring it to 0xAC00, the first syllable.
        uint32_t cp = length == 1 ? b : b & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) return false;
            cp = (cp << 6) | (c & 0x3f);
        }
        hangul = hangul || (cp >= 0xAC00 && cp <= 0xD7A3);
        i += static_cast<size_t>(length);
    }
    return hangul;
}

TEST(TextAssets, AgreementHoldsSeventeenKoreanParagraphs) {
    const assetgen::Manifest manifest = assetgen::buildManifest();
    const auto* entry = manifest.find("raw/agree_k.xml");
    ASSERT_NE(entry, nullptr);
    const auto plist = assetgen_test::readPlistDict(entry->make());
    ASSERT_TRUE(plist.parsed);
    EXPECT_TRUE(plist.repeatedKeys.empty());
    // Together with the lookups of 0 to 16 below, this rules out extra keys.
    EXPECT_EQ(plist.values.size(), 17u);
    for (int i = 0; i <= 16; ++i) {
        const std::string key = "agree_cotent_" + std::to_string(i);
        const auto it = plist.values.find(key);
        ASSERT_NE(it, plist.values.end()) << key;
        EXPECT_EQ(it->second.type, "string") << key;
        EXPECT_TRUE(isKoreanUtf8(it->second.text)) << key << " is empty or not Korean";
    }
}

TEST(FontAssets, ArialIsATrueTypeFont) {
    const assetgen::Manifest manifest = assetgen::buildManifest();
    const auto* entry = manifest.find("fonts/arial.ttf");
    ASSERT_NE(entry, nullptr);
    const assetgen::Bytes font = entry->make();
    ASSERT_GT(font.size(), 10000u);
    // sfnt version 1.0 (TrueType outlines).
    EXPECT_EQ(std::vector<uint8_t>(font.begin(), font.begin() + 4), (std::vector<uint8_t>{0, 1, 0, 0}));
}

}  // namespace

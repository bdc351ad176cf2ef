/*
 * Draws short texts with the real rasterizer and the installed fonts, then judges the pixels by
 * image size, by where the ink lies and by whether two images are identical. No reference pictures
 * are stored: a rendering is compared with another one that must match it or must differ. The
 * captured log tells whether a font or value was accepted quietly or replaced with a message.
 */
#include "engine/platform/TtfFontRasterizer.h"

#include "engine/storage/Files.h"
#include "engine/ui/FontRasterizer.h"
#include "tests/engine_storage/LogCapture.h"
#include "tests/engine_storage/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

using engine::Image;
using engine::TextStyle;
using Align = engine::TextStyle::Align;

// Where the ink of an image (or of a band of its rows) lies; a pixel counts from half coverage.
struct Ink {
    // The starting bounds are inside out, so the first inked pixel replaces both. Check pixels
    // before using centerX(): without ink it returns a huge number, not a position.
    int pixels = 0;
    int minX = INT_MAX, maxX = -1;
    float centerX() const { return (minX + maxX) / 2.0f; }
};

// The rows run from top up to but not including bottom, and a negative bottom means the whole rest
// of the image. Bands let one line of a wrapped text be examined alone.
Ink inkOf(const Image& image, int top = 0, int bottom = -1) {
    if (bottom < 0) bottom = image.height;
    Ink ink;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The fourth byte is the coverage. Leaving out values below 128 keeps faint smoothed
            // edges from moving the bounds.
            if (image.pixel(x, y)[3] < 128) continue;
            ++ink.pixels;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
        }
    }
    return ink;
}

// The sizes are compared as well because bytes alone do not settle the shape: 2x8 and 4x4 images
// both hold 64 of them.
bool samePixels(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

size_t linesNaming(const std::string& text) {
    const auto& lines = LogCapture::lines();
    auto names = [&](const std::string& line) { return line.find(text) != std::string::npos; };
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), names));
}

// GoogleTest builds a new fixture for each test, so every test starts with a rasterizer that has
// not drawn anything yet.
class TtfFontRasterizerTest : public ::testing::Test {
protected:
    Image draw(const std::string& text, const std::string& font = "Arial", float size = 28, float maxWidth = 0,
               Align align = Align::Left) {
        return fonts.render(text, TextStyle{font, size, maxWidth, align});
    }

    TempDir dir;
    LogCapture log;
    engine::TtfFontRasterizer fonts;
};

TEST_F(TtfFontRasterizerTest, RendersALabelAsWhiteCoverageOfPlausibleSize) {
    const std::string text = "Play every day";
    const Image image = draw(text);
    ASSERT_FALSE(image.empty());
    EXPECT_GE(image.height, 28);
    EXPECT_LE(image.height, 45);
    // The bounds are loose on purpose, since the exact width depends on the font. For 14
    // characters at size 28 they allow more than 137 and less than 254 pixels.
    EXPECT_GT(image.width, static_cast<int>(text.size() * 28 * 0.35));
    EXPECT_LT(image.width, static_cast<int>(text.size() * 28 * 0.65));
    EXPECT_GT(inkOf(image).pixels, 200);
    // The shape lives in the alpha byte alone, so the colour must be white even where nothing is
    // drawn. The assertion stops at the first wrong pixel instead of reporting thousands.
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        ASSERT_TRUE(image.rgba[i] == 255 && image.rgba[i + 1] == 255 && image.rgba[i + 2] == 255) << "pixel " << i / 4;

    const Image twice = draw(text, "Arial", 56);
    // Twice the size should give about twice the width; the margin leaves room for rounding in the
    // glyph positions.
    EXPECT_NEAR(static_cast<double>(twice.width) / image.width, 2.0, 0.2);

    const Image none = draw("");
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
    // Empty text is ordinary input, so it gives a 0 by 0 image without a log line.
    EXPECT_TRUE(LogCapture::lines().empty());
}

TEST_F(TtfFontRasterizerTest, WrapsAtTheMaximumWidthWithoutWideningTheImage) {
    struct Case {
        const char* what;
        std::string text;
        float maxWidth;
    };
    const Case cases[] = {
        {"words", "Complete the picture and get a reward every day", 200},
        {"Korean", "그림을 완성하고 보상을 받으세요 매일매일", 150},
        {"Japanese", "毎日遊んで絵を完成させましょう", 150},
    };
    for (const Case& c : cases) {
        // The unwrapped drawing gives the height of one line and proves that the text is too wide
        // for the limit, so that wrapping really takes place.
        const Image line = draw(c.text);
        ASSERT_GT(line.width, c.maxWidth) << c.what;
        const Image wrapped = draw(c.text, "Arial", 28, c.maxWidth);
        // The image is as wide as the wrap width, so no line came out wider.
        EXPECT_EQ(wrapped.width, static_cast<int>(c.maxWidth)) << c.what;
        // The bands below are cut at multiples of the line height, which only works if the height
        // is a whole number of lines.
        ASSERT_EQ(wrapped.height % line.height, 0) << c.what;
        const int lines = wrapped.height / line.height;
        // The unwrapped width sets the least number of lines: 500 pixels at a limit of 200 would
        // need at least 3.
        EXPECT_GE(lines, static_cast<int>(std::ceil(line.width / c.maxWidth))) << c.what;
        for (int i = 0; i < lines; ++i) {
            const Ink band = inkOf(wrapped, i * line.height, (i + 1) * line.height);
            EXPECT_GT(band.pixels, 0) << c.what << " line " << i;
            // The few pixels allowed are for the blank margin a glyph may have on its left.
            EXPECT_LE(band.minX, 4) << c.what << " line " << i;  // left aligned
        }
    }
}

TEST_F(TtfFontRasterizerTest, AlignmentPlacesEachLineInTheImage) {
    struct Case {
        Align align;
        float lo, hi;  // where the short line's ink centre may lie, as a share of the width
    };
    const Case cases[] = {{Align::Left, 0.0f, 0.15f}, {Align::Center, 0.4f, 0.6f}, {Align::Right, 0.85f, 1.0f}};
    for (const Case& c : cases) {
        // With no maximum the image is as wide as its longest line, and with 400 it is as wide as
        // the limit; alignment has to work against either width.
        for (float maxWidth : {0.0f, 400.0f}) {
            // The narrow first line shows where alignment puts it, while the second line makes the
            // image wide enough for the three places to differ.
            const Image image = draw("i\nmmmmmmmm", "Arial", 28, maxWidth, c.align);
            ASSERT_FALSE(image.empty());
            // Both lines have the same height, so the upper half of the image holds the first one.
            const Ink shortLine = inkOf(image, 0, image.height / 2);
            const float at = shortLine.centerX() / image.width;
            EXPECT_GE(at, c.lo) << static_cast<int>(c.align) << " width " << maxWidth;
            EXPECT_LE(at, c.hi) << static_cast<int>(c.align) << " width " << maxWidth;
        }
    }
}

TEST_F(TtfFontRasterizerTest, ScriptsTheChosenFontLacksAreDrawnWithAFallbackFace) {
    struct Case {
        const char* language;
        std::string word, first, second;
    };
    const Case cases[] = {
        {"Korean", "안녕하세요", "안", "녕"}, {"Japanese", "こんにちは", "こ", "ん"},
        {"Chinese", "你好", "你", "好"},      {"Thai", "สวัสดี", "ส", "ว"},
        {"Hindi", "नमस्ते", "न", "म"},
    };
    for (const Case& c : cases) {
        for (const char* font : {"Arial", "Helvetica-Bold"}) {
            const Image word = draw(c.word, font);
            EXPECT_GT(inkOf(word).pixels, 50) << c.language << " in " << font;
            // Characters missing from every face would all be drawn as the same empty box.
            const Image a = draw(c.first, font);
            const Image b = draw(c.second, font);
            EXPECT_GT(inkOf(a).pixels, 10) << c.language << " in " << font;
            EXPECT_FALSE(samePixels(a, b)) << c.language << " in " << font;
        }
    }
    // Mixed text keeps both parts on one baseline.
    const Image latin = draw("Score");
    const Image mixed = draw("Score 안녕");
    EXPECT_GT(mixed.width, latin.width + 30);
    // Checks the ink as well as the image width, since a wider image could still have nothing
    // drawn after the Latin part.
    EXPECT_GT(inkOf(mixed, 0, mixed.height).maxX, latin.width + 20);
    EXPECT_TRUE(LogCapture::lines().empty());
}

TEST_F(TtfFontRasterizerTest, HanCharactersTakeTheFormsOfTheTextLanguage) {
    // 骨 and 直 are drawn differently in Simplified and Traditional Chinese and in Japanese;
    // the language, not the characters, decides which. Kana or Hangul in the text
    // decide it over the language.
    struct Case {
        const char* tag;
        const char* sameAs;  // the tag whose forms this one must use
    };
    // A region tag such as zh-TW selects the Traditional forms, letter case does not matter, and a
    // language that is not Chinese, Japanese or Korean, or none at all, gets the Simplified ones.
    const Case cases[] = {
        {"zh-Hans", "zh-Hans"}, {"zh-Hant", "zh-Hant"}, {"zh-TW", "zh-Hant"}, {"ja", "ja"},
        {"ko", "ko"},           {"en", "zh-Hans"},      {"", "zh-Hans"},      {"ZH-HANT", "zh-Hant"},
    };
    // The text language is a global setting, so it is set just for this drawing and cleared before
    // the image is returned.
    auto drawIn = [&](const char* tag, const std::string& text) {
        engine::setTextLanguage(tag);
        Image image = draw(text, "Arial", 40);
        engine::setTextLanguage("");
        return image;
    };
    const std::string han = "\u9aa8\u76f4";
    // Korean shares the Japanese forms of these two; it still differs from Simplified Chinese.
    const char* const forms[] = {"zh-Hans", "zh-Hant", "ja"};
    EXPECT_FALSE(samePixels(drawIn("ko", han), drawIn("zh-Hans", han)));
    for (const char* a : forms)
        for (const char* b : forms)
            if (a != b) {
                // The forms must differ from one another first, or the comparisons for equal
                // pixels that follow would prove nothing.
                EXPECT_FALSE(samePixels(drawIn(a, han), drawIn(b, han))) << a << " and " << b;
            }
    for (const Case& c : cases) EXPECT_TRUE(samePixels(drawIn(c.tag, han), drawIn(c.sameAs, han))) << c.tag;
    // Kana mark the text as Japanese whatever the language says.
    EXPECT_TRUE(samePixels(drawIn("zh-Hant", han + "\u306e"), drawIn("ja", han + "\u306e")));
}

TEST_F(TtfFontRasterizerTest, TrueTypeAssetsAreFoundThroughTheSearchPath) {
    std::filesystem::create_directories(dir.path / "fonts");
    std::filesystem::copy_file("/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
                               dir.path / "fonts/serif.ttf");
    engine::Files::instance().setSearchPaths({dir.path.string()});
    const Image asset = draw("Hello", "fonts/serif.ttf");
    // The search path is shared by the whole process and points into a temporary directory, so it
    // is cleared as soon as the asset has been drawn.
    engine::Files::instance().setSearchPaths({});
    // The copied file is the serif face that Times also stands for, so the pixels must match. The
    // difference from Arial then shows that the asset was really used and not replaced by the
    // default face.
    EXPECT_TRUE(samePixels(asset, draw("Hello", "Times")));
    EXPECT_FALSE(samePixels(asset, draw("Hello", "Arial")));
    EXPECT_TRUE(LogCapture::lines().empty());
}

TEST_F(TtfFontRasterizerTest, MissingOrUnknownFontsAreLoggedOnceAndDrawnInTheDefaultFace) {
    const Image reference = draw("Hello");
    // One name is a font file and the other a system font, so both ways of looking up a face are
    // covered.
    for (const std::string font : {"fonts/missing_face.ttf", "Marker Fantasy"}) {
        EXPECT_TRUE(samePixels(draw("Hello", font), reference)) << font;
        EXPECT_TRUE(samePixels(draw("Hello", font), reference)) << font;
        // Each name has been drawn twice by now, yet only the first drawing may have written a log
        // line.
        EXPECT_EQ(linesNaming(font), 1u) << font;
    }
}

TEST_F(TtfFontRasterizerTest, SystemFontNamesMapToInstalledLiberationFaces) {
    struct Case {
        std::string name;
        const char* file;
        bool known;
    };
    // Words for weight and slant in the name choose the file, so BoldOblique leads to BoldItalic.
    // An unknown name still gets the regular sans face, but is reported as not known.
    const Case cases[] = {
        {"Arial", "LiberationSans-Regular.ttf", true},
        {"", "LiberationSans-Regular.ttf", true},
        {"Helvetica", "LiberationSans-Regular.ttf", true},
        {"sans-serif", "LiberationSans-Regular.ttf", true},
        {"Arial-BoldMT", "LiberationSans-Bold.ttf", true},
        {"Helvetica-BoldOblique", "LiberationSans-BoldItalic.ttf", true},
        {"Times New Roman", "LiberationSerif-Regular.ttf", true},
        {"serif", "LiberationSerif-Regular.ttf", true},
        {"Courier", "LiberationMono-Regular.ttf", true},
        {"monospace", "LiberationMono-Regular.ttf", true},
        {"Papyrus", "LiberationSans-Regular.ttf", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so the check fails if systemFontPath()
        // leaves it unset.
        bool known = !c.known;
        const std::string path = engine::TtfFontRasterizer::systemFontPath(c.name, &known);
        EXPECT_EQ(std::filesystem::path(path).filename(), c.file) << c.name;
        EXPECT_TRUE(std::filesystem::exists(path)) << c.name;
        EXPECT_EQ(known, c.known) << c.name;
    }
    EXPECT_FALSE(samePixels(draw("Hello", "Arial"), draw("Hello", "Arial Bold")));
}

TEST_F(TtfFontRasterizerTest, UnusableSizesGiveAnEmptyImageAndOneLogLine) {
    for (float size : {0.0f, -4.0f, NAN, 5000.0f}) {
        // Emptied for each size, so that the single line counted below belongs to this drawing
        // alone.
        LogCapture::lines().clear();
        EXPECT_TRUE(draw("Hello", "Arial", size).empty()) << size;
        EXPECT_EQ(LogCapture::lines().size(), 1u) << size;
    }
    LogCapture::lines().clear();
    // A width that is not a number is treated as no limit: the text is drawn on one line as usual,
    // with one log line about it.
    const Image unwrapped = draw("Hello there", "Arial", 28, NAN);
    EXPECT_TRUE(samePixels(unwrapped, draw("Hello there")));
    EXPECT_EQ(LogCapture::lines().size(), 1u);
}

}  // namespace

// Measured and drawn sizes must agree exactly, not just closely, for wrapped text, explicit
// newlines, mixed scripts and empty text, which is 0 by 0 in both.
TEST_F(TtfFontRasterizerTest, MeasureGivesTheSizeRenderDrawsWithoutDrawing) {
    struct Case {
        const char* text;
        float maxWidth;
    };
    const Case cases[] = {
        {"Retry", 0},
        {"A line that is long enough to wrap onto a second and a third line", 200},
        {"Two\nlines", 0},
        {"\xEB\x8B\xA4\xEC\x8B\x9C \xED\x95\x98\xEA\xB8\xB0 mixed", 0},  // Korean then Latin
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextStyle style{"Arial", 28, c.maxWidth, Align::Center};
        // Measured before anything is drawn, so the answer cannot come from an image already made
        // for this text.
        const engine::Size measured = fonts.measure(c.text, style);
        const Image image = fonts.render(c.text, style);
        EXPECT_EQ(measured, engine::Size(static_cast<float>(image.width), static_cast<float>(image.height)));
    }
}

// A face serves every size it is asked for; what it draws at one size must not depend on the
// sizes drawn before, nor differ from a rasterizer that has only ever drawn that size.
TEST_F(TtfFontRasterizerTest, EachSizeDrawsAsIfItWereTheOnlyOne) {
    struct Case {
        const char* text;
        const char* font;
    };
    const Case cases[] = {
        {"Play 123", "Arial"},
        {"Score", "Helvetica-Bold"},
        {"Score \xEC\x95\x88\xEB\x85\x95", "Arial"},                            // Latin, then a Korean fallback
        {"\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5", "Arial"},  // Thai marks
    };
    // The sizes 24 and 46 come back after others have been drawn, which would reveal a face still
    // set to the size used in between.
    const float sizes[] = {24, 46, 24, 35, 46};
    for (const Case& c : cases) {
        for (float size : sizes) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(size));
            const TextStyle style{c.font, size, 0, Align::Left};
            const Image shared = fonts.render(c.text, style);
            // A new rasterizer for each drawing has no earlier size to be influenced by, so its
            // image serves as the reference.
            engine::TtfFontRasterizer fresh;
            const Image alone = fresh.render(c.text, style);
            // Without this, two blank images would count as equal and the comparison would pass
            // for nothing.
            EXPECT_GT(inkOf(alone).pixels, 20);
            EXPECT_TRUE(samePixels(shared, alone));
            EXPECT_EQ(fonts.measure(c.text, style), engine::Size(static_cast<float>(alone.width),
                                                                 static_cast<float>(alone.height)));
        }
    }
}

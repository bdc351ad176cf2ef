/*
 * Checks decoding, encoding and saving of images against pictures whose pixels are known in
 * advance. Small helpers turn pattern images into files, damage them or rewrite the size in their
 * headers, and the tests compare what comes back with the source. LogCapture runs beside most
 * tests, because a refused image must leave one log line and a good one none. The log is cleared
 * before each case, so that the count belongs to that case alone.
 */
#include "engine/render/ImageDecoder.h"

#include "FixtureImages.h"
#include "LogCapture.h"
#include "TempAssetDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <optional>
#include <random>

using engine::Image;
using engine::ImageDecoder;

namespace {

Image imageOf(int width, int height, std::vector<uint8_t> rgba) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba = std::move(rgba);
    return image;
}

// The pattern without its alpha, packed as RGB rows.
std::vector<uint8_t> rgbRows(const Image& image) {
    std::vector<uint8_t> rows;
    // Each step covers one RGBA pixel and copies its first three bytes, leaving out the fourth.
    for (size_t i = 0; i < image.rgba.size(); i += 4) rows.insert(rows.end(), &image.rgba[i], &image.rgba[i] + 3);
    return rows;
}

// Gives the picture expected from a format without alpha: same colours, every alpha 255. The
// parameter is a copy, so the caller's image keeps its own alpha.
Image opaque(Image image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// The standard fixes the output of mt19937 for a given seed, so the same bytes appear on every
// platform and a failure can be repeated.
std::vector<uint8_t> randomBytes(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

std::vector<uint8_t> firstHalf(std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// Image pixels are already tightly packed 8-bit RGBA, the layout a PNG of this colour type stores,
// so they serve as rows unchanged. The omitted transparentGrey keeps its default of -1, which
// means no colour key.
std::vector<uint8_t> pngOf(const Image& image) {
    return encodePngFixture({image.width, image.height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, image.rgba, {}, {}});
}

// The sizes are compared first, so the pixel loop runs only on images of the same shape. A failed
// ASSERT leaves only this function; the calling test carries on.
void expectSameImage(const Image& actual, const Image& expected, const std::string& label) {
    ASSERT_EQ(actual.width, expected.width) << label;
    ASSERT_EQ(actual.height, expected.height) << label;
    ASSERT_EQ(actual.rgba.size(), expected.rgba.size()) << label;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(actual.pixel(x, y)[c], expected.pixel(x, y)[c])
                    << label << " pixel (" << x << "," << y << ") channel " << c;
}

struct DecodeCase {
    std::string name;
    std::optional<std::vector<uint8_t>> file;  // nothing: no such file
    std::optional<Image> exact;                // pixels that must come back exactly
    int width = 0, height = 0;                 // the size that must come back, when pixels may vary
    std::string failure;                       // the log line's reason; empty when decoding succeeds
};

// Each row fills the fields of DecodeCase in order: name, file, exact pixels, width, height,
// failure. Width and height matter only for a success without exact pixels, and stay 0 otherwise.
std::vector<DecodeCase> decodeCases() {
    const Image pattern = patternImage(3, 2);
    const Image big = patternImage(16, 16);
    std::vector<DecodeCase> cases;
    cases.push_back({"rgba.png", pngOf(pattern), pattern, 0, 0, ""});
    // 4-bit palette indices 0 1 2 / 2 1 0; tRNS makes entry 0 clear and entry 1 half clear.
    cases.push_back({"palette_trns.png",
                     encodePngFixture({3, 2, PNG_COLOR_TYPE_PALETTE, 4, false, {0x01, 0x20, 0x21, 0x00},
                                       {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0, 128}}),
                     imageOf(3, 2, {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255,  //
                                    0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0}),
                     0, 0, ""});
    // 16-bit grey: 0x80FF and 0x1234 show whether the high byte is used (128, 18), not the low one.
    cases.push_back({"grey16.png",
                     encodePngFixture({4, 1, PNG_COLOR_TYPE_GRAY, 16, false, {0x00, 0x00, 0xFF, 0xFF, 0x80, 0xFF, 0x12, 0x34},
                                       {}, {}}),
                     imageOf(4, 1, {0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 255, 18, 18, 18, 255}), 0, 0, ""});
    // A grey colour key: every pixel of grey 7 is clear, the others opaque.
    cases.push_back({"grey_key.png", encodePngFixture({3, 1, PNG_COLOR_TYPE_GRAY, 8, false, {7, 9, 7}, {}, {}, 7}),
                     imageOf(3, 1, {7, 7, 7, 0, 9, 9, 9, 255, 7, 7, 7, 0}), 0, 0, ""});
    // Grey is repeated into three channels and alpha is kept: 10, 200 becomes 10, 10, 10, 200. The
    // second pixel must keep its grey of 250 although its alpha is 0.
    cases.push_back({"grey_alpha.png", encodePngFixture({2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {10, 200, 250, 0}, {}, {}}),
                     imageOf(2, 1, {10, 10, 10, 200, 250, 250, 250, 0}), 0, 0, ""});
    // The rows are passed in normal order, and libpng splits them into the Adam7 passes while
    // writing. RGB carries no alpha, hence the opaque expectation.
    const Image interlacedSource = patternImage(5, 4);
    cases.push_back({"rgb_interlaced.png",
                     encodePngFixture({5, 4, PNG_COLOR_TYPE_RGB, 8, true, rgbRows(interlacedSource), {}, {}}),
                     opaque(interlacedSource), 0, 0, ""});
    cases.push_back({"exact.webp", encodeWebpFixture(patternImage(5, 4), WebpKind::Lossless), patternImage(5, 4), 0, 0, ""});
    // Lossy coding changes pixel values, so only the size is fixed here; both sides are odd, which
    // does not divide evenly into halved colour planes.
    cases.push_back({"lossy.webp", encodeWebpFixture(patternImage(33, 17), WebpKind::Lossy), std::nullopt, 33, 17, ""});
    // The format comes from the bytes: a PNG under a WebP name still loads.
    cases.push_back({"really_png.webp", pngOf(pattern), pattern, 0, 0, ""});
    // The expected text is matched as a substring, so it can stop after the file name and leave
    // the decoder's detailed reason open.
    cases.push_back({"truncated.png", firstHalf(pngOf(big)), std::nullopt, 0, 0, "cannot decode image 'truncated.png'"});
    cases.push_back({"truncated.webp", firstHalf(encodeWebpFixture(big, WebpKind::Lossless)), std::nullopt, 0, 0,
                     "cannot decode image 'truncated.webp'"});
    cases.push_back({"random.png", randomBytes(200, 7), std::nullopt, 0, 0,
                     "cannot decode image 'random.png': not a WebP or PNG file"});
    // An empty vector is still a file, written with zero bytes. The missing.png case below uses
    // nullopt instead, so nothing is written for it.
    cases.push_back({"empty.webp", std::vector<uint8_t>{}, std::nullopt, 0, 0,
                     "cannot decode image 'empty.webp': not a WebP or PNG file"});
    cases.push_back({"missing.png", std::nullopt, std::nullopt, 0, 0, "image file not found: 'missing.png'"});
    return cases;
}

}  // namespace

TEST(ImageDecoder, DecodesEachFormatOrReportsTheFileOnce) {
    TempAssetDir dir;
    LogCapture log;
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        if (c.file) dir.write(c.name, *c.file);
        log.clear();
        std::optional<Image> image = ImageDecoder::decodeFile(c.name);
        if (!c.failure.empty()) {
            EXPECT_FALSE(image.has_value());
            // This must be an ASSERT, since the next line reads the first entry and would run past
            // the end of an empty list.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(c.failure), std::string::npos) << log.lines()[0];
            continue;
        }
        ASSERT_TRUE(image.has_value());
        EXPECT_TRUE(log.lines().empty());
        if (c.exact) {
            expectSameImage(*image, *c.exact, c.name);
        } else {
            EXPECT_EQ(image->width, c.width);
            EXPECT_EQ(image->height, c.height);
            EXPECT_EQ(image->rgba.size(), static_cast<size_t>(c.width) * c.height * 4);
        }
    }
}

// Every cut and every flipped byte of real files: the decoder must never crash or read out of
// bounds (the sanitizer builds run this too), and a failure is always exactly one line.
TEST(ImageDecoder, SurvivesEveryTruncationAndCorruptedByte) {
    LogCapture log;
    const Image source = patternImage(6, 5);
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"cut.png", pngOf(source)},
        {"cut_palette.png", encodePngFixture({3, 2, PNG_COLOR_TYPE_PALETTE, 4, true, {0x01, 0x20, 0x21, 0x00},
                                              {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0, 128}})},
        {"cut_lossless.webp", encodeWebpFixture(source, WebpKind::Lossless)},
        {"cut_lossy.webp", encodeWebpFixture(source, WebpKind::Lossy)},
    };
    for (const auto& [name, bytes] : files) {
        ASSERT_FALSE(bytes.empty()) << name;
        std::vector<std::vector<uint8_t>> variants;
        // Cuts run from 0 bytes up to one byte short of the whole file, so the intact file is not
        // among the variants.
        for (size_t cut = 0; cut < bytes.size(); ++cut) variants.emplace_back(bytes.begin(), bytes.begin() + cut);
        for (size_t i = 0; i < bytes.size(); ++i) {
            variants.push_back(bytes);
            // XOR with a nonzero value changes the byte whatever it was. Together with the cuts, a
            // file of n bytes gives 2n variants.
            variants.back()[i] ^= 0x5A;
        }
        int failures = 0;
        for (const std::vector<uint8_t>& variant : variants) {
            log.clear();
            std::optional<Image> image = ImageDecoder::decode(variant, name);
            // Some damaged files may still decode, so both results are allowed. A picture must
            // then be consistent in size and silent in the log, while a refusal must log one line
            // with the quoted name.
            if (image) {
                ASSERT_FALSE(image->empty()) << name;
                ASSERT_EQ(image->rgba.size(), static_cast<size_t>(image->width) * image->height * 4) << name;
                ASSERT_TRUE(log.lines().empty()) << name;
            } else {
                ++failures;
                ASSERT_EQ(log.lines().size(), 1u) << name;
                ASSERT_NE(log.lines()[0].find("'" + name + "'"), std::string::npos) << log.lines()[0];
            }
        }
        // Cutting into the header can never give a picture.
        EXPECT_GT(failures, 20) << name;
    }
}

namespace {

// Computes the CRC-32 that PNG chunks carry, one bit at a time, starting from all ones and
// inverting at the end. No input gives 0.
uint32_t crc32Of(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0 - (c & 1) is all ones when the low bit is set and 0 when it is not, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A real PNG whose header claims another size (with its checksum mended, so only the size is odd).
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = pngOf(patternImage(2, 2));
    for (int i = 0; i < 4; ++i) {
        // The 8-byte signature, 4-byte length and 4-byte type put the width at byte 16 and the
        // height at 20, both big-endian: 8192 is stored as 00 00 20 00.
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    // The checksum covers the chunk type and its 13 data bytes, 17 from byte 12, and is stored
    // right after them at byte 29. It must be computed after the size is changed.
    const uint32_t crc = crc32Of(&png[12], 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}

// A real lossless WebP whose bitstream header claims another size.
std::vector<uint8_t> webpClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> webp = encodeWebpFixture(patternImage(2, 2), WebpKind::Lossless);
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(webp[21 + i]) << (8 * i);
    // The little-endian word holds width - 1 in its low 14 bits and height - 1 in the next 14; the
    // mask keeps the top four bits as they were. Both sides must lie in 1 to 16384, or they spill
    // into other bits.
    bits = (bits & 0xf0000000u) | (width - 1) | ((height - 1) << 14);
    for (int i = 0; i < 4; ++i) webp[21 + i] = static_cast<uint8_t>(bits >> (8 * i));
    return webp;
}

}  // namespace

// The caps hold at the header: a file claiming more pixels than the cap is refused before any
// pixel memory is taken, with one line naming the file.
TEST(ImageDecoder, HeadersBeyondTheCapsAreRefused) {
    // webpClaiming writes at fixed offsets, which are right only if VP8L is the first chunk after
    // the 12-byte RIFF header. This stops the test if the encoder lays the file out differently.
    ASSERT_EQ(
        std::string(reinterpret_cast<const char*>(&encodeWebpFixture(patternImage(2, 2), WebpKind::Lossless)[12]), 4),
        "VP8L");
    LogCapture log;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The sizes probe different limits: 8192 x 8192 is 67,108,864 pixels, wide.png goes one column
    // past kMaxSide in a single row, 0x7fffffff is the largest side PNG allows, and 16384 is the
    // largest VP8L can state.
    const Case cases[] = {
        {"square.png", pngClaiming(8192, 8192), "8192 x 8192 pixels is too large"},
        {"wide.png", pngClaiming(ImageDecoder::kMaxSide + 1, 1), "cannot decode image 'wide.png'"},
        {"huge.png", pngClaiming(0x7fffffff, 0x7fffffff), "cannot decode image 'huge.png'"},
        {"square.webp", webpClaiming(8192, 8192), "8192 x 8192 pixels is too large"},
        {"tall.webp", webpClaiming(4000, 16384), "4000 x 16384 pixels is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_FALSE(ImageDecoder::decode(c.bytes, c.name).has_value());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    }
    // Within the caps the same doctored headers get as far as the pixel data.
    log.clear();
    // The header asks for 3 x 3 but the data holds only 2 x 2, so decoding still fails. The reason
    // must be something other than the size, which shows that the size check let it through.
    EXPECT_FALSE(ImageDecoder::decode(pngClaiming(3, 3), "small.png").has_value());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find("too large"), std::string::npos) << log.lines()[0];
}

TEST(ImageDecoder, SavedPngComesBackExactly) {
    TempAssetDir dir;
    LogCapture log;
    const Image shot = patternImage(7, 5);
    const std::string path = dir.path() + "/shot.png";
    ASSERT_TRUE(engine::savePng(shot, path));
    std::optional<Image> back = ImageDecoder::decodeFile(path);
    ASSERT_TRUE(back.has_value());
    expectSameImage(*back, shot, path);
    EXPECT_TRUE(log.lines().empty());
}

TEST(ImageDecoder, EncodedPngComesBackExactlyAtEitherEffort) {
    const Image pattern = patternImage(33, 17);
    // Effort may change the size of the file but not the pixels, so both settings face the same
    // exact comparison.
    for (const auto effort : {ImageDecoder::PngEffort::Small, ImageDecoder::PngEffort::Fast}) {
        std::string failure;
        const std::vector<uint8_t> png = ImageDecoder::encodePng(pattern, failure, effort);
        ASSERT_FALSE(png.empty()) << failure;
        std::optional<Image> back = ImageDecoder::decode(png, "encoded.png");
        ASSERT_TRUE(back.has_value());
        expectSameImage(*back, pattern, "encoded.png");
    }
}

TEST(ImageDecoder, SavePngRefusesBadImagesAndPathsWithOneLine) {
    TempAssetDir dir;
    LogCapture log;
    Image shortBuffer = patternImage(4, 4);
    // A 4 x 4 image needs 64 bytes of pixels, so 10 contradict its stated size.
    shortBuffer.rgba.resize(10);
    struct Case {
        const char* label;
        Image image;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"empty image", Image{}, dir.path() + "/empty.png"},
        {"short pixel buffer", shortBuffer, dir.path() + "/short.png"},
        {"missing directory", patternImage(2, 2), dir.path() + "/no/such/dir/shot.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        EXPECT_FALSE(engine::savePng(c.image, c.path));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.path), std::string::npos) << log.lines()[0];
        // A refused save must leave no file behind, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

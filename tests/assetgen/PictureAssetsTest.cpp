// The built-in pictures and thumbnails: names and sizes, deterministic bytes, that every
// picture looks different from every other, and that each has detail all over (a 225-piece
// puzzle has to be solvable by eye).

#include "Manifest.h"
#include "art/Pictures.h"

#include <gtest/gtest.h>
#include <webp/decode.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace assetgen {
namespace {

Raster decode(const Bytes& bytes) {
    int w = 0, h = 0;
    uint8_t* data = WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h);
    // A failed decode gives a default Raster, and the tests assert the size before they compare
    // pixels.
    if (!data) return {};
    Raster out(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, out.rgba.begin());
    // The decoded buffer belongs to libwebp's allocator, so it is copied into the Raster and then
    // released with WebPFree.
    WebPFree(data);
    return out;
}

// Averages over all four channels, so equal alpha pulls the result down: a difference of 16 in
// red, green and blue alone gives 48 / 4 = 12. The loop runs over the size of a, so both rasters
// must have the same size.
double meanDifference(const Raster& a, const Raster& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / static_cast<double>(a.rgba.size());
}

class PictureAssets : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share one manifest and one rendering of each
    // picture. s_pictures follows the order of pictureNumbers() and is indexed by position, not by
    // picture number.
    static void SetUpTestSuite() {
        addPictureAssets(s_manifest);
        for (int n : pictureNumbers()) s_pictures.push_back(renderPicture(n));
    }
    static Manifest s_manifest;
    static std::vector<Raster> s_pictures;
};
Manifest PictureAssets::s_manifest;
std::vector<Raster> PictureAssets::s_pictures;

TEST_F(PictureAssets, RegistersEveryPictureAndThumbnail) {
    // Pictures 1 to 10 and 101 to 200 make 110, and each has a thumbnail.
    EXPECT_EQ(s_manifest.entries().size(), 220u);
    for (int n : {1, 10, 101, 150, 200}) {
        const AssetEntry* picture = s_manifest.find("picture/" + std::to_string(n) + ".webp");
        const AssetEntry* thumb = s_manifest.find("thum/" + std::to_string(n) + ".webp");
        ASSERT_TRUE(picture && thumb) << n;
        EXPECT_EQ(picture->width, 660);
        EXPECT_EQ(picture->kind, AssetKind::WebpLossy);
        EXPECT_EQ(thumb->width, 102);
        EXPECT_EQ(thumb->height, 102);
    }
    // 11 and 100 are the two ends of the gap in the numbering.
    EXPECT_FALSE(s_manifest.find("picture/11.webp"));
    EXPECT_FALSE(s_manifest.find("picture/100.webp"));
}

TEST_F(PictureAssets, FilesAreDeterministicAndDecodeToTheirPicture) {
    for (int n : {3, 142}) {
        // Turns a picture number into its position in s_pictures: 3 becomes 2, and 142 becomes 142
        // - 101 + 10 = 51.
        const size_t index = n <= 10 ? n - 1 : n - 101 + 10;
        const AssetEntry* picture = s_manifest.find("picture/" + std::to_string(n) + ".webp");
        const AssetEntry* thumb = s_manifest.find("thum/" + std::to_string(n) + ".webp");
        const Bytes first = picture->make();
        EXPECT_EQ(first, picture->make()) << n;
        const Raster decoded = decode(first);
        ASSERT_EQ(decoded.width, 660);
        ASSERT_EQ(decoded.height, 660);
        EXPECT_LT(meanDifference(decoded, s_pictures[index]), 4.0) << n;  // quality 90 keeps it close
        const Raster small = decode(thumb->make());
        ASSERT_EQ(small.width, 102);
        // The thumbnail is measured against a shrunken fresh render, not the decoded picture, so
        // the loss from encoding the large file does not add to the difference.
        EXPECT_LT(meanDifference(small, resample(s_pictures[index], 102, 102)), 4.0) << n;
    }
}

TEST_F(PictureAssets, EveryPictureDiffersFromEveryOther) {
    std::vector<Raster> small;
    // At 16 x 16 a raster is 1024 bytes, which keeps the comparison of all pairs below cheap.
    for (const Raster& p : s_pictures) small.push_back(resample(p, 16, 16));
    for (size_t a = 0; a < small.size(); ++a)
        for (size_t b = a + 1; b < small.size(); ++b)
            EXPECT_GT(meanDifference(small[a], small[b]), 12.0) << "pictures " << a << " and " << b << " (list order)";
}

TEST_F(PictureAssets, EveryPictureHasDetailAllOver) {
    // On the 15 x 15 grid of the largest puzzle, most pieces must show some structure (an edge,
    // a shape, a texture) rather than a flat or barely graded area.
    for (size_t i = 0; i < s_pictures.size(); ++i) {
        const Raster& p = s_pictures[i];
        int structured = 0;
        for (int cy = 0; cy < 15; ++cy)
            for (int cx = 0; cx < 15; ++cx) {
                int edges = 0;
                // A cell is 660 / 15 = 44 pixels, but the loops stop one short so that the right
                // and lower neighbours stay in the same cell. In the last cell the furthest read
                // is 14 * 44 + 43 = 659, the last pixel.
                for (int y = cy * 44; y < cy * 44 + 43; ++y)
                    for (int x = cx * 44; x < cx * 44 + 43; ++x) {
                        const uint8_t *c = p.at(x, y), *r = p.at(x + 1, y), *d = p.at(x, y + 1);
                        int step = 0;
                        // The step is the largest change in one colour channel towards either
                        // neighbour; alpha is left out.
                        for (int k = 0; k < 3; ++k) step = std::max({step, std::abs(c[k] - r[k]), std::abs(c[k] - d[k])});
                        edges += step >= 12;
                    }
                // 20 edge pixels out of 43 * 43 = 1849 are enough, so one clear line through a
                // cell counts.
                structured += edges >= 20;
            }
        // The integer product comes first, so the limit is 1350 / 10 = 135 cells.
        EXPECT_GE(structured, 225 * 6 / 10) << "picture " << pictureNumbers()[i];
    }
}

}  // namespace
}  // namespace assetgen

// Fitting a photo to the puzzle's picture size: cover, centre crop, averaged downscaling.

#include "desktop/PhotoFit.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using Rgba = std::array<uint8_t, 4>;

engine::Image paint(int w, int h, const std::function<Rgba(int, int)>& colour) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = colour(x, y);
            std::copy(c.begin(), c.end(), img.pixel(x, y));
        }
    return img;
}

Rgba at(const engine::Image& img, int x, int y) {
    const uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

}  // namespace

TEST(PhotoFit, WidePhotoIsCroppedToItsCentre) {
    // Four columns red, green, blue, white: a square crop keeps the middle two.
    const engine::Image photo = paint(4, 2, [](int x, int) { return std::array{kRed, kGreen, kBlue, kWhite}[x]; });
    const engine::Image fitted = desktop::fitCover(photo, 2, 2);
    ASSERT_EQ(fitted.width, 2);
    ASSERT_EQ(fitted.height, 2);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(at(fitted, 0, y), kGreen);
        EXPECT_EQ(at(fitted, 1, y), kBlue);
    }
}

TEST(PhotoFit, DownscalingAveragesInsteadOfPickingPixels) {
    // A one-pixel checkerboard averages to grey; quadrants keep their colours.
    const engine::Image checker = paint(8, 8, [](int x, int y) {
        return (x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
    });
    const engine::Image grey = desktop::fitCover(checker, 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_NEAR(at(grey, x, y)[0], 128, 2);
            EXPECT_EQ(at(grey, x, y)[3], 255);
        }
    const engine::Image quadrants =
        paint(600, 300, [](int x, int y) { return x < 300 ? (y < 150 ? kRed : kGreen) : (y < 150 ? kBlue : kWhite); });
    const engine::Image tall = desktop::fitCover(quadrants, 4, 8);  // crops to the middle 150 columns
    EXPECT_EQ(at(tall, 0, 0), kRed);
    EXPECT_EQ(at(tall, 3, 0), kBlue);
    EXPECT_EQ(at(tall, 0, 7), kGreen);
    EXPECT_EQ(at(tall, 3, 7), kWhite);
}

TEST(PhotoFit, SmallPhotoIsEnlargedAndEmptyInputGivesNothing) {
    const engine::Image dot = paint(1, 1, [](int, int) { return kBlue; });
    const engine::Image big = desktop::fitCover(dot, 5, 3);
    ASSERT_EQ(big.width, 5);
    ASSERT_EQ(big.height, 3);
    EXPECT_EQ(at(big, 4, 2), kBlue);
    EXPECT_TRUE(desktop::fitCover(engine::Image{}, 5, 5).empty());
    EXPECT_TRUE(desktop::fitCover(dot, 0, 5).empty());
}

TEST(PhotoFit, CameraOrientationTurnsThePhotoUpright) {
    // A 3 x 2 photo of distinct pixels fitted to its upright size: no scaling, only turning.
    // Where its top-left (A) and top-right (B) pixels land tells each of the eight apart.
    struct Case {
        int orientation;
        int ax, ay, bx, by;
    };
    const Case cases[] = {
        {1, 0, 0, 2, 0}, {2, 2, 0, 0, 0}, {3, 2, 1, 0, 1}, {4, 0, 1, 2, 1},  // as stored, mirrored, half turn, flipped
        {5, 0, 0, 0, 2}, {6, 1, 0, 1, 2}, {7, 1, 2, 1, 0}, {8, 0, 2, 0, 0},  // the quarter turns and their mirrors
        {0, 0, 0, 2, 0}, {9, 0, 0, 2, 0},                                    // no orientation: as stored
    };
    const engine::Image photo = paint(3, 2, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(40 + 60 * x), static_cast<uint8_t>(40 + 100 * y), 7, 255};
    });
    const Rgba a = at(photo, 0, 0), b = at(photo, 2, 0);
    for (const Case& c : cases) {
        const bool quarterTurn = c.orientation >= 5 && c.orientation <= 8;
        const engine::Image upright = desktop::fitCover(photo, quarterTurn ? 2 : 3, quarterTurn ? 3 : 2, c.orientation);
        ASSERT_EQ(upright.width, quarterTurn ? 2 : 3) << c.orientation;
        EXPECT_EQ(at(upright, c.ax, c.ay), a) << c.orientation;
        EXPECT_EQ(at(upright, c.bx, c.by), b) << c.orientation;
    }
}

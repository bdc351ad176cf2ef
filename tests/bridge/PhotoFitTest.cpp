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

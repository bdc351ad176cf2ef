/*
 * Checks which part of its picture a progress bar shows for a given percentage, starting point and
 * direction. Each case draws the bar and compares its single quad with rectangles worked out by
 * hand, in bar space and in texture pixels. Percentages outside 0..100 are held to those limits,
 * and an empty bar draws no quad.
 */
#include "UiTest.h"

#include "engine/nodes/Sprite.h"
#include "engine/ui/ProgressBar.h"

using namespace engine;

TEST(ProgressBarTest, ShowsThePartOfThePictureThePercentageUncovers) {
    // The bar's picture is the 40 x 20 rectangle at (8, 4) (pixels, y down) of a 64 x 64 texture.
    struct Case {
        const char* name;
        // The midpoint is the point, as a fraction of the bar, that stays fixed as it fills; the
        // rate picks the axis along which it grows.
        Vec2 midpoint, rate;
        float percent;
        Rect quad;    // bar space, y up
        Rect pixels;  // texture pixels, y down
    };
    const Vec2 leftEdge{0, 0.5f}, rightEdge{1, 0.5f}, bottomEdge{0.5f, 0}, topEdge{0.5f, 1}, across{1, 0}, up{0, 1};
    // A quarter from the top keeps 20 * 0.25 = 5 points, y 15..20, which are pixel rows 4..9. Half
    // from the centre keeps 10 points on either side of x 20.
    const Case cases[] = {
        {"left to right, half", leftEdge, across, 50, {0, 0, 20, 20}, {8, 4, 20, 20}},
        {"left to right, full", leftEdge, across, 100, {0, 0, 40, 20}, {8, 4, 40, 20}},
        {"left to right, over full", leftEdge, across, 150, {0, 0, 40, 20}, {8, 4, 40, 20}},
        {"right to left, half", rightEdge, across, 50, {20, 0, 20, 20}, {28, 4, 20, 20}},
        {"bottom to top, half", bottomEdge, up, 50, {0, 0, 40, 10}, {8, 14, 40, 10}},
        {"top to bottom, quarter", topEdge, up, 25, {0, 15, 40, 5}, {8, 4, 40, 5}},
        {"out from the centre, half", {0.5f, 0.5f}, across, 50, {10, 0, 20, 20}, {18, 4, 20, 20}},
    };
    RecordingRenderer renderer;
    RefPtr<Texture> texture(whiteTexture(64, 64));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<ProgressBar> bar(ProgressBar::create(Sprite::createWithTexture(texture.get(), Rect(8, 4, 40, 20))));
        // Puts the bar's bottom-left corner at the world's origin, so recorded positions read as
        // bar space.
        bar->setAnchorPoint({0, 0});
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        // The size stays that of the whole picture, however little of it is shown.
        EXPECT_EQ(bar->contentSize(), Size(40, 20));
        renderer.draw(bar.get());
        ASSERT_EQ(renderer.quads.size(), 1u);
        const DrawnQuad& q = renderer.quads[0];
        EXPECT_TRUE(rectNear(q.pos, c.quad));
        EXPECT_TRUE(rectNear(q.uv, Rect(c.pixels.minX() / 64, c.pixels.minY() / 64, c.pixels.size.width / 64,
                                        c.pixels.size.height / 64)));
        EXPECT_TRUE(q.filledUpright);
        EXPECT_EQ(q.texture, texture.get());
    }
    drainAutoreleasePool();
}

TEST(ProgressBarTest, EmptyBarDrawsNothingAndPercentagesAreClamped) {
    RecordingRenderer renderer;
    RefPtr<Texture> texture(whiteTexture(16, 16));
    RefPtr<ProgressBar> bar(ProgressBar::create(Sprite::createWithTexture(texture.get())));
    for (float percent : {0.0f, -20.0f}) {
        bar->setPercentage(percent);
        EXPECT_EQ(bar->percentage(), 0.0f);
        renderer.draw(bar.get());
        EXPECT_TRUE(renderer.quads.empty());
    }
    bar->setPercentage(250);
    EXPECT_EQ(bar->percentage(), 100.0f);
    drainAutoreleasePool();
}

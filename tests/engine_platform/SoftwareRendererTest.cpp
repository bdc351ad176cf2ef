// The engine's own rasteriser: exact texels, coverage of seams and shared edges, clipping, the
// blend modes, per-vertex colours, texture revisions, hostile geometry, and agreement with SDL's
// software renderer on the same draw calls.

#include "EngineFixture.h"

#include "engine/platform/HeadlessSurface.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

using namespace engine;

namespace {

constexpr int kW = 96, kH = 96;  // a small frame keeps the whole-frame checks cheap
const Color4B kBlack{0, 0, 0, 255};
const Color4B kWhite{255, 255, 255, 255};
const int kQuad[6] = {0, 1, 2, 0, 2, 3};

Texture* makeTexture(int w, int h, const std::function<Color4B(int, int)>& texel) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = texel(x, y);
            uint8_t* p = img.pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return Texture::create(std::move(img));
}

// Every texel a different opaque colour, so that any texel in the wrong place shows.
Color4B distinct(int x, int y) {
    return {static_cast<uint8_t>(17 + 40 * x), static_cast<uint8_t>(23 + 50 * y), static_cast<uint8_t>(90 + 7 * x * y),
            255};
}

Color4B at(const Image& img, int x, int row) {
    const uint8_t* p = img.pixel(x, row);
    return {p[0], p[1], p[2], p[3]};
}

// Corners (bottom-left, bottom-right, top-right, top-left of the quad's own rectangle) of a w x h
// quad with its bottom-left corner at `origin`, turned `angle` degrees clockwise about it.
void turnedCorners(Vec2 origin, float w, float h, float angle, Vec2 out[4]) {
    const float r = -angle * 3.14159265358979f / 180.0f;
    const Vec2 ex{std::cos(r) * w, std::sin(r) * w}, ey{-std::sin(r) * h, std::cos(r) * h};
    out[0] = origin;
    out[1] = origin + ex;
    out[2] = origin + ex + ey;
    out[3] = origin + ey;
}

// Exact quarter turns, free of the rounding in sine and cosine.
void quarterCorners(Vec2 origin, float w, float h, int quarters, Vec2 out[4]) {
    static const Vec2 kDir[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};  // clockwise, y up
    const Vec2 ex = kDir[quarters % 4] * w, ey = Vec2{-kDir[quarters % 4].y, kDir[quarters % 4].x} * h;
    out[0] = origin;
    out[1] = origin + ex;
    out[2] = origin + ex + ey;
    out[3] = origin + ey;
}

// A quad as two triangles in an order the quad spans do not take, showing `uvPixels` of the
// texture (all of it when empty).
void drawQuadAsTriangles(Renderer& r, const Texture* tex, const Vec2 c[4], Color4B colour, BlendMode blend,
                         bool splitOtherWay = false, Rect uvPixels = Rect()) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (tex && uvPixels.size.width > 0) {
        const float w = static_cast<float>(tex->pixelsWide()), h = static_cast<float>(tex->pixelsHigh());
        u0 = uvPixels.minX() / w, u1 = uvPixels.maxX() / w, v0 = uvPixels.minY() / h, v1 = uvPixels.maxY() / h;
    }
    const Vertex v[4] = {
        {c[0], colour, u0, v1}, {c[1], colour, u1, v1}, {c[2], colour, u1, v0}, {c[3], colour, u0, v0}};
    static const int kTwoTriangles[6] = {1, 2, 0, 3, 0, 2};
    static const int kOtherDiagonal[6] = {0, 1, 3, 1, 2, 3};
    r.drawTriangles(tex, v, 4, splitOtherWay ? kOtherDiagonal : kTwoTriangles, 6, blend);
}

class SoftwareRendererTest : public EngineTest {
protected:
    SoftwareRenderer m_renderer{Size(kW, kH)};
};

}  // namespace

TEST_F(SoftwareRendererTest, OneToOneSpritesReproduceTheirTexelsStraightAndTurned) {
    Texture* tex = makeTexture(5, 3, distinct);
    struct Case {
        const char* name;
        int quarters;
        bool asTriangles;  // the general triangle path instead of the quad spans
        BlendMode blend;   // adding to black must give the texels too
        Vec2 origin;       // off whole points by less than half a pixel: the same pixels
    };
    const Case cases[] = {
        {"straight quad", 0, false, BlendMode::Normal, {40, 50}},
        {"quarter-turned quad", 1, false, BlendMode::Normal, {40, 50}},
        {"half-turned quad", 2, false, BlendMode::Additive, {40, 50}},
        {"straight triangles", 0, true, BlendMode::Normal, {40, 50}},
        {"quarter-turned triangles", 1, true, BlendMode::Additive, {40, 50}},
        {"straight added quad", 0, false, BlendMode::Additive, {40, 50}},
        {"three-quarter triangles", 3, true, BlendMode::Normal, {40, 50}},
        {"straight quad off the grid", 0, false, BlendMode::Additive, {40.3f, 49.8f}},
        {"straight triangles off the grid", 0, true, BlendMode::Normal, {40.3f, 49.8f}},
        {"quarter-turned triangles off the grid", 1, true, BlendMode::Normal, {39.7f, 50.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_renderer.beginFrame(kBlack);
        Vec2 corners[4];
        quarterCorners(c.origin, 5, 3, c.quarters, corners);
        if (c.asTriangles)
            drawQuadAsTriangles(m_renderer, tex, corners, kWhite, c.blend);
        else
            m_renderer.drawQuad(tex, corners, Rect(0, 0, 5, 3), kWhite, c.blend);
        const Image img = m_renderer.readPixels();
        // Texel (i, j)'s centre, carried by the quad's axes to the frame, finds that texel.
        const Vec2 ex = (corners[1] - corners[0]) / 5, ey = (corners[3] - corners[0]) / 3;
        int drawn = 0;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 5; ++i) {
                const Vec2 p = corners[0] + ex * (i + 0.5f) + ey * (3 - j - 0.5f);
                EXPECT_EQ(at(img, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(kH - p.y))),
                          distinct(i, j))
                    << "texel " << i << "," << j;
            }
        for (int row = 0; row < kH; ++row)
            for (int x = 0; x < kW; ++x) drawn += !(at(img, x, row) == kBlack);
        EXPECT_EQ(drawn, 15) << "exactly the quad's pixels";
    }
}

TEST_F(SoftwareRendererTest, ScaledOrFreelyTurnedSpritesBlendNeighbouringTexels) {
    // A black and a white texel stretched to 16 x 8: along the sprite's own x axis a pixel shows
    // the mix of the two by its centre's distance from the texel centres, whatever the angle and
    // the path that draws it. Pixels near the outline are left out.
    Texture* ramp = makeTexture(2, 1, [](int x, int) { return x == 0 ? kBlack : kWhite; });
    struct Case {
        const char* name;
        float angle;
        bool asTriangles;
    };
    const Case cases[] = {
        {"straight quad", 0, false},
        {"straight triangles", 0, true},
        {"quarter-turned quad", 90, false},
        {"turned 30 degrees", 30, false},
        {"turned 200 degrees as triangles", 200, true},
    };
    const Color4B clear{0, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 corners[4];
        turnedCorners({48, 40}, 16, 8, c.angle, corners);
        m_renderer.beginFrame(clear);
        if (c.asTriangles)
            drawQuadAsTriangles(m_renderer, ramp, corners, kWhite, BlendMode::Normal);
        else
            m_renderer.drawQuad(ramp, corners, Rect(0, 0, 2, 1), kWhite);
        const Image img = m_renderer.readPixels();
        const Vec2 ex = (corners[1] - corners[0]) / 16, ey = (corners[3] - corners[0]) / 8;
        int checked = 0, between = 0;
        for (int row = 0; row < kH; ++row)
            for (int x = 0; x < kW; ++x) {
                const Vec2 rel = Vec2(x + 0.5f, kH - row - 0.5f) - corners[0];
                const float s = rel.x * ex.x + rel.y * ex.y, t = rel.x * ey.x + rel.y * ey.y;  // in pixels
                if (s < 1 || s > 15 || t < 1 || t > 7) continue;
                const float texel = s / 8 - 0.5f;  // texel coordinate from the first texel's centre
                const int want = static_cast<int>(std::lround(std::clamp(texel, 0.0f, 1.0f) * 255));
                const Color4B p = at(img, x, row);
                ASSERT_NEAR(p.r, want, 3) << "pixel " << x << "," << row;
                ASSERT_TRUE(p.r == p.g && p.g == p.b && p.a == 255) << "pixel " << x << "," << row;
                ++checked;
                between += p.r > 10 && p.r < 245;
            }
        EXPECT_GT(checked, 60);
        EXPECT_GT(between, 20) << "a smooth ramp, not two blocks";
    }

    // Beside a transparent texel the colour is kept and only the coverage falls off: the
    // transparent texel's black must not darken the edge it blends into.
    const Color4B red{255, 0, 0, 255};
    Texture* edge = makeTexture(2, 1, [&](int x, int) { return x == 0 ? red : Color4B{0, 0, 0, 0}; });
    for (float angle : {0.0f, 30.0f}) {
        SCOPED_TRACE(testing::Message() << "edge at angle " << angle);
        Vec2 corners[4];
        turnedCorners({40, 40}, 32, 16, angle, corners);
        m_renderer.beginFrame(kWhite);
        m_renderer.drawQuad(edge, corners, Rect(0, 0, 2, 1), kWhite);
        const Image img = m_renderer.readPixels();
        int partial = 0;
        for (int row = 0; row < kH; ++row)
            for (int x = 0; x < kW; ++x) {
                const Color4B p = at(img, x, row);
                ASSERT_GE(p.r, 254) << "pixel " << x << "," << row;
                ASSERT_LE(std::abs(p.g - p.b), 1) << "pixel " << x << "," << row;
                partial += p.g > 10 && p.g < 245;
            }
        EXPECT_GT(partial, 30) << "the red fades out over several pixels";
    }
}

TEST_F(SoftwareRendererTest, TexelsComeOnlyFromTheFrameDrawn) {
    // A sheet with a red 4x4 frame at (0, 1), a blue one beside it and green rows above and
    // below. The frame drawn at twice its size with its edges on pixel centres: the pixel centre
    // on a mirrored, flipped or turned sprite's inclusive edge maps exactly to the frame's far
    // side, which must still sample the frame.
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    Texture* sheet = makeTexture(8, 6, [&](int x, int y) { return y == 0 || y == 5 ? green : x < 4 ? red : blue; });
    struct Case {
        const char* name;
        int corner[4];  // which of the straight corners each corner takes: a mirror or a turn
        bool asTriangles;
    };
    const Case cases[] = {
        {"mirrored", {1, 0, 3, 2}, false},       {"mirrored triangles", {1, 0, 3, 2}, true},
        {"flipped", {3, 2, 1, 0}, false},        {"flipped triangles", {3, 2, 1, 0}, true},
        {"quarter turn", {3, 0, 1, 2}, false},   {"quarter-turn triangles", {3, 0, 1, 2}, true},
        {"three quarters", {1, 2, 3, 0}, false}, {"three-quarter triangles", {1, 2, 3, 0}, true},
    };
    const Vec2 straight[4] = {{20.5f, 30.5f}, {28.5f, 30.5f}, {28.5f, 38.5f}, {20.5f, 38.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = straight[c.corner[i]];
        m_renderer.beginFrame(kBlack);
        if (c.asTriangles)
            drawQuadAsTriangles(m_renderer, sheet, corners, kWhite, BlendMode::Normal, false, Rect(0, 1, 4, 4));
        else
            m_renderer.drawQuad(sheet, corners, Rect(0, 1, 4, 4), kWhite);
        const Image img = m_renderer.readPixels();
        int reds = 0;
        for (int row = 0; row < kH; ++row)
            for (int x = 0; x < kW; ++x) {
                const Color4B p = at(img, x, row);
                ASSERT_TRUE(p == kBlack || p == red) << "pixel " << x << "," << row;
                reds += p == red;
            }
        EXPECT_EQ(reds, 64);
    }

    // A rectangle reaching past the image shows the image's edge texels there. The image is
    // stretched twenty times, so the two texels blend into each other across the middle; nothing
    // from outside the image (black, transparent) gets in.
    Texture* halves = makeTexture(2, 1, [&](int x, int) { return x == 0 ? red : blue; });
    for (const Rect& past : {Rect(-2, 0, 6, 1), Rect(0, -1, 2, 3)})
        for (float angle : {0.0f, 30.0f}) {
            SCOPED_TRACE(testing::Message()
                         << "past the image by " << past.minX() << "," << past.minY() << ", angle " << angle);
            Vec2 corners[4];
            turnedCorners({30, 30}, 40, 40, angle, corners);
            m_renderer.beginFrame(kBlack);
            m_renderer.drawQuad(halves, corners, past, kWhite);
            const Image img = m_renderer.readPixels();
            int reds = 0, blues = 0;
            for (int row = 0; row < kH; ++row)
                for (int x = 0; x < kW; ++x) {
                    const Color4B p = at(img, x, row);
                    ASSERT_TRUE(p == kBlack || (p.g == 0 && std::abs(p.r + p.b - 255) <= 1 && p.a == 255))
                        << "pixel " << x << "," << row;
                    reds += p == red;
                    blues += p == blue;
                }
            EXPECT_NEAR(reds, blues, 40 * 2) << "the halves meet in the middle";
        }
}

TEST_F(SoftwareRendererTest, SeamsAndSharedEdgesAreCoveredExactlyOnce) {
    // A half-transparent rectangle over black, drawn whole, as two quads sharing a cut across it
    // (split along either diagonal), and as quads: every pixel centre inside shows one blended
    // value (a gap leaves black, a double blend a brighter value), every one outside stays black.
    Texture* white = makeTexture(4, 4, [](int, int) { return kWhite; });
    struct Case {
        float angle;
        Vec2 origin;
        float w, h, cut;  // the rectangle and where it is cut across
        const Texture* texture;
    };
    const float r2 = std::sqrt(2.0f);
    const Case cases[] = {
        // These edges run through pixel centres: only the fill rule decides those pixels.
        {0, {10.5f, 12.5f}, 48, 24, 24, nullptr},
        {90, {10.5f, 80.5f}, 48, 24, 24, white},
        {45, {40.5f, 20.5f}, 25 * r2, 12 * r2, 11 * r2, nullptr},
        {30, {20.25f, 30.5f}, 50, 24, 23.37f, nullptr},
        {117, {70.1f, 40.7f}, 50, 24, 23.37f, white},
        {200, {80.4f, 70.2f}, 50, 24, 23.37f, nullptr},
        {333, {15.7f, 55.3f}, 50, 24, 23.37f, white},
    };
    const Color4B half{255, 255, 255, 128};
    for (const Case& c : cases) {
        Vec2 whole[4], left[4], right[4];
        turnedCorners(c.origin, c.w, c.h, c.angle, whole);
        turnedCorners(c.origin, c.cut, c.h, c.angle, left);
        right[0] = left[1], right[1] = whole[1], right[2] = whole[2], right[3] = left[2];
        struct Drawing {
            const char* name;
            std::function<void()> draw;
        };
        const Drawing drawings[] = {
            {"whole", [&] { drawQuadAsTriangles(m_renderer, c.texture, whole, half, BlendMode::Normal); }},
            {"halves",
             [&] {
                 drawQuadAsTriangles(m_renderer, c.texture, left, half, BlendMode::Normal);
                 drawQuadAsTriangles(m_renderer, c.texture, right, half, BlendMode::Normal, true);
             }},
            {"halves as quads",
             [&] {
                 m_renderer.drawQuad(c.texture, left, Rect(0, 0, 4, 4), half);
                 m_renderer.drawQuad(c.texture, right, Rect(0, 0, 4, 4), half);
             }},
        };
        const Vec2 ex = whole[1] - whole[0], ey = whole[3] - whole[0];
        const float exLen = ex.length(), eyLen = ey.length();
        for (const Drawing& d : drawings) {
            SCOPED_TRACE(testing::Message()
                         << "angle " << c.angle << (c.texture ? " textured " : " filled ") << d.name);
            m_renderer.beginFrame(kBlack);
            d.draw();
            const Image img = m_renderer.readPixels();
            const Color4B blended = {128, 128, 128, 255};
            int inside = 0;
            for (int row = 0; row < kH; ++row)
                for (int x = 0; x < kW; ++x) {
                    // Distances of the pixel centre from the rectangle's sides along its own axes;
                    // centres within a hair of the outline may go either way.
                    const Vec2 rel = Vec2(x + 0.5f, kH - row - 0.5f) - whole[0];
                    const float s = (rel.x * ex.x + rel.y * ex.y) / exLen, t = (rel.x * ey.x + rel.y * ey.y) / eyLen;
                    const float margin = std::min({s, exLen - s, t, eyLen - t});
                    const Color4B p = at(img, x, row);
                    if (margin > 0.01f) {
                        ++inside;
                        ASSERT_EQ(p, blended) << "pixel " << x << "," << row;
                    } else if (margin < -0.01f) {
                        ASSERT_EQ(p, kBlack) << "pixel " << x << "," << row;
                    } else {
                        ASSERT_TRUE(p == kBlack || p == blended) << "pixel " << x << "," << row;
                    }
                }
            EXPECT_GT(inside, c.w * c.h / 3) << "a good part of the rectangle is on the frame";
        }
    }
}

TEST_F(SoftwareRendererTest, ClipRectangleKeepsThePixelsWhoseCentresItHolds) {
    Texture* white = makeTexture(2, 2, [](int, int) { return kWhite; });
    struct Case {
        const char* name;
        Rect clip;
        float angle;  // of a frame-filling quad: 0 takes the quad spans, others the triangles
        const Texture* texture;
    };
    const Case cases[] = {
        {"whole points, fill", Rect(10, 20, 30, 15), 0, nullptr},
        {"fractions, texture", Rect(10.3f, 20.7f, 30.6f, 15.2f), 0, white},
        {"fractions, turned fill", Rect(50.6f, 5.2f, 20.5f, 40.4f), 30, nullptr},
        {"past the frame's corner", Rect(80.5f, 85.5f, 40, 40), 10, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_renderer.beginFrame(kBlack);
        m_renderer.setClip(c.clip);
        Vec2 corners[4];
        turnedCorners({-300, -300}, 1000, 1000, c.angle, corners);
        if (c.angle == 0)
            m_renderer.drawQuad(c.texture, corners, Rect(0, 0, 2, 2), kWhite);
        else
            drawQuadAsTriangles(m_renderer, c.texture, corners, kWhite, BlendMode::Normal);
        const Image img = m_renderer.readPixels();
        for (int row = 0; row < kH; ++row)
            for (int x = 0; x < kW; ++x) {
                const float cx = x + 0.5f, cy = kH - (row + 0.5f);  // the pixel centre, y up
                const bool inside =
                    cx >= c.clip.minX() && cx < c.clip.maxX() && cy > c.clip.minY() && cy <= c.clip.maxY();
                ASSERT_EQ(at(img, x, row) == kWhite, inside) << "pixel " << x << "," << row;
            }
    }
    // A zero rectangle lifts the clip, and so does the next frame.
    const Vec2 all[4] = {{0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
    m_renderer.setClip(Rect(1, 1, 2, 2));
    m_renderer.setClip(Rect());
    m_renderer.drawQuad(nullptr, all, Rect(), kWhite);
    EXPECT_EQ(at(m_renderer.readPixels(), 90, 5), kWhite);
    m_renderer.setClip(Rect(1, 1, 2, 2));
    m_renderer.beginFrame(kBlack);
    m_renderer.drawQuad(nullptr, all, Rect(), kWhite);
    EXPECT_EQ(at(m_renderer.readPixels(), 90, 5), kWhite);
}

TEST_F(SoftwareRendererTest, BlendModesMixTintAndOpacityWithTheFrame) {
    // The texture is white where it is opaque, so a tinted texel is the tint itself.
    Texture* white = makeTexture(2, 2, [](int, int) { return kWhite; });
    Texture* halfWhite = makeTexture(2, 2, [](int, int) { return Color4B{255, 255, 255, 128}; });
    struct Case {
        const char* name;
        BlendMode blend;
        const Texture* texture;
        Color4B frame, colour, want;
    };
    const Case cases[] = {
        {"added, saturating",
         BlendMode::Additive,
         nullptr,
         {200, 100, 0, 77},
         {100, 100, 100, 255},
         {255, 200, 100, 77}},
        {"added at half", BlendMode::Additive, white, {200, 100, 0, 77}, {100, 100, 100, 128}, {250, 150, 50, 77}},
        {"added by a half-clear texel",
         BlendMode::Additive,
         halfWhite,
         {250, 0, 9, 255},
         {20, 255, 0, 255},
         {255, 128, 9, 255}},
        {"over, alpha accumulates",
         BlendMode::Normal,
         nullptr,
         {200, 200, 200, 128},
         {100, 100, 100, 128},
         {150, 150, 150, 192}},
        {"over, tinted", BlendMode::Normal, white, {0, 0, 255, 255}, {255, 128, 0, 255}, {255, 128, 0, 255}},
        {"over, tinted and faded", BlendMode::Normal, white, {0, 0, 255, 255}, {255, 128, 0, 64}, {64, 32, 191, 255}},
        {"over, faded texel and opacity",
         BlendMode::Normal,
         halfWhite,
         {0, 0, 0, 0},
         {255, 255, 255, 128},
         {64, 64, 64, 64}},
        {"nothing at zero opacity", BlendMode::Normal, white, {1, 2, 3, 4}, {255, 255, 255, 0}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (float angle : {0.0f, 20.0f}) {  // the quad spans and the triangles
            m_renderer.beginFrame(c.frame);
            Vec2 corners[4];
            turnedCorners({30, 30}, 30, 30, angle, corners);
            m_renderer.drawQuad(c.texture, corners, Rect(0, 0, 2, 2), c.colour, c.blend);
            const Color4B got = at(m_renderer.readPixels(), 45, kH - 45);
            EXPECT_NEAR(got.r, c.want.r, 1) << "angle " << angle;
            EXPECT_NEAR(got.g, c.want.g, 1) << "angle " << angle;
            EXPECT_NEAR(got.b, c.want.b, 1) << "angle " << angle;
            EXPECT_NEAR(got.a, c.want.a, 1) << "angle " << angle;
        }
    }
}

TEST_F(SoftwareRendererTest, VertexColoursBlendAcrossTheQuad) {
    Texture* white = makeTexture(2, 2, [](int, int) { return kWhite; });
    // Red on the left edge, blue on the right, fading out towards the top: x = 10 .. 90.
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clearRed{255, 0, 0, 0}, clearBlue{0, 0, 255, 0};
    const Vertex v[4] = {
        {{10, 10}, red, 0, 1}, {{90, 10}, blue, 1, 1}, {{90, 90}, clearBlue, 1, 0}, {{10, 90}, clearRed, 0, 0}};
    for (const Texture* tex : {static_cast<const Texture*>(nullptr), static_cast<const Texture*>(white)}) {
        SCOPED_TRACE(tex ? "textured" : "filled");
        m_renderer.beginFrame({0, 0, 0, 0});
        m_renderer.drawTriangles(tex, v, 4, kQuad, 6, BlendMode::Normal);
        const Image img = m_renderer.readPixels();
        for (float fx : {0.1f, 0.5f, 0.8f})
            for (float fy : {0.05f, 0.5f}) {
                const int x = static_cast<int>(10 + 80 * fx), y = static_cast<int>(10 + 80 * fy);
                const float cx = (x + 0.5f - 10) / 80, cy = (y + 0.5f - 10) / 80;
                const float a = 1 - cy;  // over a clear frame the colour comes out scaled by alpha
                const Color4B got = at(img, x, kH - 1 - y);
                EXPECT_NEAR(got.r, 255 * (1 - cx) * a, 2) << fx << "," << fy;
                EXPECT_NEAR(got.g, 0, 2) << fx << "," << fy;
                EXPECT_NEAR(got.b, 255 * cx * a, 2) << fx << "," << fy;
                EXPECT_NEAR(got.a, 255 * a, 2) << fx << "," << fy;
            }
    }
}

TEST_F(SoftwareRendererTest, AReplacedImageIsReadAgain) {
    Texture* tex = makeTexture(4, 4, [](int, int) { return Color4B{255, 0, 0, 255}; });
    const Vec2 corners[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    auto drawn = [&] {
        m_renderer.beginFrame({0, 255, 0, 255});
        m_renderer.drawQuad(tex, corners, Rect(0, 0, 4, 4), kWhite);
        return at(m_renderer.readPixels(), 30, kH - 30);
    };
    EXPECT_EQ(drawn(), (Color4B{255, 0, 0, 255}));
    // Now half transparent: a renderer still treating it as opaque would copy it unblended.
    Image blue;
    blue.width = blue.height = 2;
    blue.rgba = {0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255, 128};
    tex->setImage(std::move(blue));
    const Color4B got = drawn();
    EXPECT_NEAR(got.r, 0, 1);
    EXPECT_NEAR(got.g, 127, 1);
    EXPECT_NEAR(got.b, 128, 1);
    EXPECT_EQ(got.a, 255);
}

TEST_F(SoftwareRendererTest, OffFrameAndDegenerateGeometryIsHarmless) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vec2 a, b, c;
        std::vector<int> indices;
        int covered;  // pixels changed
    };
    const Case cases[] = {
        {"beyond the right edge", {200, 10}, {300, 10}, {250, 80}, {0, 1, 2}, 0},
        {"below the frame", {10, -200}, {80, -200}, {40, -1}, {0, 1, 2}, 0},
        {"no area: a line", {10, 10}, {50, 50}, {90, 90}, {0, 1, 2}, 0},
        {"no area: a point", {40, 40}, {40, 40}, {40, 40}, {0, 1, 2}, 0},
        {"a corner not a number", {10, 10}, {kNaN, 80}, {80, 10}, {0, 1, 2}, 0},
        {"absurdly far", {-1e30f, -1e30f}, {1e30f, -1e30f}, {0, 1e30f}, {0, 1, 2}, 0},
        {"index out of range", {0, 0}, {96, 0}, {0, 96}, {0, 1, 7}, 0},
        {"negative index", {0, 0}, {96, 0}, {0, 96}, {0, -1, 2}, 0},
        {"indices short of a triangle", {0, 0}, {96, 0}, {0, 96}, {0, 1}, 0},
        {"huge but valid: covers the frame", {-1e5f, -1e5f}, {1e5f, -1e5f}, {0, 1e5f}, {0, 1, 2, 0}, kW * kH},
    };
    const Color4B clear{9, 9, 9, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_renderer.beginFrame(clear);
        const Vertex v[3] = {{c.a, kWhite, 0, 0}, {c.b, kWhite, 1, 0}, {c.c, kWhite, 0, 1}};
        m_renderer.drawTriangles(nullptr, v, 3, c.indices.data(), static_cast<int>(c.indices.size()),
                                 BlendMode::Normal);
        const Image img = m_renderer.readPixels();
        int covered = 0;
        for (int row = 0; row < kH; ++row)
            for (int x = 0; x < kW; ++x) covered += !(at(img, x, row) == clear);
        EXPECT_EQ(covered, c.covered);
    }
}

// The same draw calls through SDL's software renderer and through ours. Away from edges (where
// the two may place a boundary pixel differently) every channel agrees within two levels. The
// textures are gentle gradients: on turned sprites SDL may sample a texel or two beside ours.
TEST_F(SoftwareRendererTest, AgreesWithSdlSoftwareRenderingAwayFromEdges) {
    constexpr int kSide = 160;
    auto gradient = [](int x, int y) {
        return Color4B{static_cast<uint8_t>(90 + x / 3), static_cast<uint8_t>(40 + y / 3),
                       static_cast<uint8_t>(200 - x / 4), 255};
    };
    Texture* opaque = makeTexture(64, 64, gradient);
    Texture* fading = makeTexture(64, 64, [&](int x, int y) {
        Color4B c = gradient(x, y);
        c.a = static_cast<uint8_t>(250 - y / 2);
        return c;
    });
    auto sprite = [](Renderer& r, const Texture* t, Vec2 origin, float scale, float angle, Color4B colour,
                     BlendMode blend = BlendMode::Normal) {
        Vec2 c[4];
        turnedCorners(origin, 64 * scale, 64 * scale, angle, c);
        r.drawQuad(t, c, Rect(0, 0, 64, 64), colour, blend);
    };
    auto fill = [](Renderer& r, Rect rect, float angle, Color4B colour) {
        Vec2 c[4];
        turnedCorners(rect.origin, rect.size.width, rect.size.height, angle, c);
        r.drawQuad(nullptr, c, Rect(), colour);
    };
    struct Case {
        const char* name;
        Color4B clear;
        std::function<void(Renderer&)> draw;
    };
    const Case cases[] = {
        {"straight and faded", kBlack,
         [&](Renderer& r) {
             sprite(r, opaque, {20, 30}, 1, 0, {255, 255, 255, 150});
         }},
        {"scaled at a fraction", kBlack,
         [&](Renderer& r) {
             sprite(r, opaque, {10.4f, 20.7f}, 1.5f, 0, {255, 255, 255, 200});
         }},
        {"opaque and shrunk",
         {30, 60, 90, 255},
         [&](Renderer& r) {
             sprite(r, opaque, {30, 40}, 0.75f, 0, kWhite);
         }},
        {"turned a little", kBlack,
         [&](Renderer& r) {
             sprite(r, opaque, {30, 60}, 1.2f, 30, {255, 255, 255, 180});
         }},
        {"quarter turn, tinted",
         {0, 0, 80, 255},
         [&](Renderer& r) {
             sprite(r, opaque, {40, 120}, 1, 90, {255, 128, 64, 255});
         }},
        {"fading texels over a layer", kBlack,
         [&](Renderer& r) {
             fill(r, Rect(0, 0, 160, 160), 0, {40, 160, 90, 255});
             sprite(r, fading, {30, 20}, 1.3f, 0, kWhite);
             sprite(r, fading, {60, 60}, 1, 15, {255, 255, 255, 200});
         }},
        {"added and tinted",
         {0, 0, 120, 255},
         [&](Renderer& r) {
             sprite(r, fading, {20, 20}, 1, 0, {255, 180, 60, 200}, BlendMode::Additive);
             sprite(r, fading, {70, 50}, 1.1f, 40, {255, 180, 60, 255}, BlendMode::Additive);
         }},
        {"translucent fills",
         {10, 20, 30, 255},
         [&](Renderer& r) {
             fill(r, Rect(10, 10, 100, 60), 0, {200, 40, 40, 160});
             fill(r, Rect(60, 40, 80, 70), 25, {40, 200, 120, 100});
         }},
        {"alpha accumulates over a clear frame",
         {0, 0, 0, 0},
         [&](Renderer& r) {
             fill(r, Rect(10, 10, 120, 120), 0, {200, 100, 50, 128});
             sprite(r, fading, {40, 40}, 1, 0, {255, 255, 255, 160});
         }},
        {"clipped", kBlack,
         [&](Renderer& r) {
             r.setClip(Rect(30, 30, 70, 50));
             sprite(r, opaque, {20, 20}, 1.5f, 0, {255, 255, 255, 220});
             sprite(r, opaque, {50, 40}, 1, 60, kWhite);
             r.setClip(Rect());
         }},
    };
    HeadlessSurface sdl(Size(kSide, kSide), HeadlessBackend::Sdl);
    ASSERT_TRUE(sdl.ok());
    SoftwareRenderer ours(Size(kSide, kSide));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Renderer* r : {sdl.renderer(), static_cast<Renderer*>(&ours)}) {
            r->beginFrame(c.clear);
            c.draw(*r);
            r->endFrame();
        }
        const Image want = sdl.renderer()->readPixels(), got = ours.readPixels();
        ASSERT_EQ(want.width, got.width);
        ASSERT_EQ(want.height, got.height);
        // An edge in SDL's frame: a jump of more than four levels to the next pixel, more than a
        // gradient can make. Pixels within two of one are not compared.
        std::vector<bool> edge(static_cast<size_t>(kSide) * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint8_t* p = want.pixel(x, y);
                const uint8_t* right = want.pixel(std::min(x + 1, kSide - 1), y);
                const uint8_t* below = want.pixel(x, std::min(y + 1, kSide - 1));
                for (int ch = 0; ch < 4; ++ch)
                    if (std::abs(p[ch] - right[ch]) > 4 || std::abs(p[ch] - below[ch]) > 4)
                        edge[static_cast<size_t>(y) * kSide + x] = true;
            }
        auto nearEdge = [&](int x, int y) {
            for (int ny = std::max(0, y - 2); ny <= std::min(kSide - 1, y + 2); ++ny)
                for (int nx = std::max(0, x - 2); nx <= std::min(kSide - 1, x + 2); ++nx)
                    if (edge[static_cast<size_t>(ny) * kSide + nx]) return true;
            return false;
        };
        int drawn = 0, compared = 0, worst = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const Color4B w = at(want, x, y);
                const bool isDrawn = !(w == c.clear);
                drawn += isDrawn;
                if (nearEdge(x, y)) continue;
                compared += isDrawn;
                const Color4B g = at(got, x, y);
                const int diff =
                    std::max({std::abs(g.r - w.r), std::abs(g.g - w.g), std::abs(g.b - w.b), std::abs(g.a - w.a)});
                if (diff > worst) {
                    worst = diff;
                    if (diff > 2)
                        ADD_FAILURE() << "pixel " << x << "," << y << " SDL " << int(w.r) << " " << int(w.g) << " "
                                      << int(w.b) << " " << int(w.a) << ", ours " << int(g.r) << " " << int(g.g) << " "
                                      << int(g.b) << " " << int(g.a);
                }
            }
        EXPECT_LE(worst, 2);
        EXPECT_GT(compared, drawn / 2) << "most of what was drawn is compared";
    }
}

TEST_F(SoftwareRendererTest, AMagnifiedQuadGivesThePixelsOfTheFourTexelFilter) {
    // A few texels of one alpha stretched over many pixels take a shortcut through the filter
    // (and under a white tint are blended at one alpha as they are mixed); a clip window too
    // small for it draws the same pixels the general way, so every window of a tiling must match
    // the whole quad drawn at once, byte for byte.
    Texture* texels = makeTexture(5, 4, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(30 + 45 * x), static_cast<uint8_t>(200 - 37 * y),
                       static_cast<uint8_t>((x * 71 + y * 13) % 256), 180};
    });
    Texture* opaque = makeTexture(5, 4, distinct);
    struct Case {
        const char* name;
        Texture* texture;
        Color4B colour;
        BlendMode blend;
    };
    const Case cases[] = {
        {"translucent texels dimmed", texels, {255, 255, 255, 204}, BlendMode::Normal},
        {"translucent texels tinted", texels, {250, 120, 60, 230}, BlendMode::Normal},
        {"translucent texels nearly clear", texels, {255, 255, 255, 1}, BlendMode::Normal},
        {"opaque texels", opaque, kWhite, BlendMode::Normal},
        {"opaque texels dimmed", opaque, {255, 255, 255, 204}, BlendMode::Normal},
        {"opaque texels added", opaque, {255, 255, 255, 128}, BlendMode::Additive},
    };
    // 5 x 4 texels over 90 x 83 pixels, off the pixel grid, rows of a width that is not a multiple
    // of four; the 3 x 3 windows hold fewer pixels than four a texel.
    const Vec2 corners[4] = {{2.3f, 5.6f}, {92.3f, 5.6f}, {92.3f, 88.6f}, {2.3f, 88.6f}};
    auto draw = [&](const Case& c, const Rect& clip) {
        m_renderer.beginFrame({20, 40, 60, 255});
        m_renderer.setClip(clip);
        m_renderer.drawQuad(c.texture, corners, Rect(0, 0, 5, 4), c.colour, c.blend);
        return m_renderer.readPixels();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image whole = draw(c, Rect());
        int mismatches = 0;
        for (int wy = 0; wy < kH; wy += 3)
            for (int wx = 0; wx < kW; wx += 3) {
                const Image window = draw(c, Rect(wx, wy, 3, 3));
                for (int y = wy; y < std::min(wy + 3, kH); ++y)
                    for (int x = wx; x < std::min(wx + 3, kW); ++x) {
                        const int row = kH - 1 - y;  // clip rectangles are y up, rows top down
                        mismatches += !(at(window, x, row) == at(whole, x, row));
                    }
            }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(SoftwareRendererTest, AKeptFrameComesBackWhateverWasDrawnSinceAndOnlyItsWrittenRowsAreCopied) {
    RefPtr<Texture> tex = makeTexture(6, 5, distinct);
    // Each step draws (a quad as row spans, turned or split triangles, a clip, a clear) or keeps
    // or restores; the frame after every restore must be the one read when the copy was kept.
    enum Kind { Quad, Turned, Triangles, ClippedQuad, Clear, Keep, Restore };
    struct Step {
        Kind kind;
        Vec2 at;
        int rowsFrom, rowsTo;  // rows written since the copy matched, checked after the step
    };
    // A 6 x 5 quad at y in design points covers rows kH - y - 5 .. kH - y.
    const Step steps[] = {
        {Clear, {}, 0, kH},
        {Keep, {}, 0, 0},
        {Quad, {10, 60}, kH - 65, kH - 60},
        {Restore, {}, 0, 0},
        {Turned, {40, 30}, -1, -1},
        {Quad, {70, 2}, -1, -1},
        {Keep, {}, 0, 0},
        {Triangles, {5, 80}, -1, -1},
        {Restore, {}, 0, 0},
        {Restore, {}, 0, 0},
        {ClippedQuad, {20, 40}, kH - 44, kH - 42},
        {Quad, {50, 50}, kH - 55, kH - 42},
        {Keep, {}, 0, 0},
        {Clear, {}, 0, kH},
        {Restore, {}, 0, 0},
        {Quad, {30, 10}, kH - 15, kH - 10},
        {Restore, {}, 0, 0},
    };
    m_renderer.beginFrame(kBlack);
    Image kept;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        Vec2 corners[4];
        switch (s.kind) {
            case Quad:
                quarterCorners(s.at, 6, 5, 0, corners);
                m_renderer.drawQuad(tex.get(), corners, Rect(0, 0, 6, 5), {255, 255, 255, 200}, BlendMode::Normal);
                break;
            case Turned:
                turnedCorners(s.at, 12, 10, 33, corners);
                m_renderer.drawQuad(tex.get(), corners, Rect(0, 0, 6, 5), kWhite, BlendMode::Normal);
                break;
            case Triangles:
                quarterCorners(s.at, 9, 7, 1, corners);
                drawQuadAsTriangles(m_renderer, nullptr, corners, {200, 30, 90, 255}, BlendMode::Normal);
                break;
            case ClippedQuad:
                m_renderer.setClip(Rect(0, s.at.y + 2, kW, 2));
                quarterCorners(s.at, 6, 5, 0, corners);
                m_renderer.drawQuad(tex.get(), corners, Rect(0, 0, 6, 5), kWhite, BlendMode::Additive);
                m_renderer.setClip(Rect());
                break;
            case Clear:
                m_renderer.beginFrame({30, 60, 90, 255});
                break;
            case Keep:
                m_renderer.keepFrame();
                kept = m_renderer.readPixels();
                break;
            case Restore:
                m_renderer.restoreKeptFrame();
                EXPECT_EQ(m_renderer.readPixels().rgba, kept.rgba);
                break;
        }
        if (s.rowsFrom >= 0) {
            EXPECT_EQ(m_renderer.rowsChangedSinceKept().first, s.rowsFrom);
            EXPECT_EQ(m_renderer.rowsChangedSinceKept().second, s.rowsTo);
        }
    }
}

TEST_F(SoftwareRendererTest, ALargeScaledQuadDrawnAgainGivesThePixelsOfAFreshDraw) {
    // Large enough for the renderer to keep its filtered pixels between frames.
    constexpr int kBig = 160;
    RefPtr<Texture> glow = makeTexture(20, 16, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(40 + 9 * x), static_cast<uint8_t>(200 - 7 * y), 120,
                       static_cast<uint8_t>(std::min(255, 20 * x + 10 * y))};
    });
    RefPtr<Texture> shrunk = makeTexture(190, 170, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y),
                       static_cast<uint8_t>(x % 7 == 0 ? 0 : 255)};
    });
    struct Frame {
        const char* what;
        Texture* texture;
        Vec2 origin;
        Color4B colour;
        Rect clip;
        std::function<void()> before;
    };
    const Frame frames[] = {
        {"the glow", glow.get(), {3.5f, 6.25f}, kWhite, {}, {}},
        {"the glow again over another frame", glow.get(), {3.5f, 6.25f}, {255, 255, 255, 180}, {}, {}},
        {"the glow moved", glow.get(), {4.5f, 6.25f}, kWhite, {}, {}},
        {"the glow clipped", glow.get(), {4.5f, 6.25f}, kWhite, Rect(0, 30, kBig, 120), {}},
        {"the glow with new texels",
         glow.get(),
         {4.5f, 6.25f},
         kWhite,
         Rect(0, 30, kBig, 120),
         [&] { glow->setImage(makeTexture(20, 16, distinct)->image()); }},
        {"a shrunk picture", shrunk.get(), {0, 0}, {255, 255, 255, 204}, {}, {}},
        {"the shrunk picture again", shrunk.get(), {0, 0}, {255, 255, 255, 204}, {}, {}},
        {"the shrunk picture added", shrunk.get(), {0, 0}, {255, 255, 255, 90}, {}, {}},
    };
    SoftwareRenderer kept{Size(kBig, kBig)};
    int frameNumber = 0;
    auto draw = [&](SoftwareRenderer& r, const Frame& f) {
        // Each frame blends over a different ground.
        r.beginFrame({static_cast<uint8_t>(10 * frameNumber), 90, static_cast<uint8_t>(250 - 9 * frameNumber), 255});
        r.setClip(f.clip);
        const Vec2 corners[4] = {f.origin, f.origin + Vec2{150, 0}, f.origin + Vec2{150, 140}, f.origin + Vec2{0, 140}};
        const Rect uv(0, 0, f.texture->pixelsWide(), f.texture->pixelsHigh());
        r.drawQuad(f.texture, corners, uv, f.colour, f.colour.a == 90 ? BlendMode::Additive : BlendMode::Normal);
        return r.readPixels();
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        if (f.before) f.before();
        // Seen once, kept the second time, taken from the store the third, over another ground
        // each time.
        for (int time = 1; time <= 3; ++time, ++frameNumber) {
            SoftwareRenderer fresh{Size(kBig, kBig)};
            EXPECT_EQ(draw(kept, f).rgba, draw(fresh, f).rgba) << "drawn " << time << "x";
        }
    }
}

// The headless renderer's pixels: placement with the y flip, flips, rotation, opacity, tint,
// sub-rectangles and colour fills, read back from the 720x1280 surface.

#include "EngineFixture.h"

#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// 40x20: the left half red, the right half blue; opaque.
Texture* halves() {
    Image img;
    img.width = 40;
    img.height = 20;
    img.rgba.resize(40 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = x < 20 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 20 ? 0 : 255;
            p[3] = 255;
        }
    return Texture::create(std::move(img));
}

struct Rgb {
    int r, g, b;
};

class RendererTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(m_surface.ok());
        SceneManager::instance().setRenderer(m_surface.renderer());
        m_scene = runScene();
    }
    void TearDown() override {
        SceneManager::instance().setRenderer(nullptr);
        EngineTest::TearDown();
    }
    // The pixel at a design point after drawing the scene once.
    Rgb at(float x, float y) {
        SceneManager::instance().drawScene();
        const Image img = m_surface.renderer()->readPixels();
        const uint8_t* p = img.pixel(static_cast<int>(x), static_cast<int>(1280 - y));
        return {p[0], p[1], p[2]};
    }
    HeadlessSurface m_surface;
    Scene* m_scene = nullptr;
};

void expectColour(Rgb got, Rgb want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 3) << where;
    EXPECT_NEAR(got.g, want.g, 3) << where;
    EXPECT_NEAR(got.b, want.b, 3) << where;
}

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

}  // namespace

TEST_F(RendererTest, SpritesLandWhereTheirTransformPutsThem) {
    struct Case {
        const char* name;
        float rotation;
        bool flipX;
        Vec2 redAt, blueAt;
    };
    // The sprite is centred on (100, 100): 40 wide, 20 high.
    const Case cases[] = {
        {"straight", 0, false, {90, 100}, {110, 100}},
        {"mirrored", 0, true, {110, 100}, {90, 100}},
        // Clockwise a quarter: the left half turns to the top.
        {"quarter turn", 90, false, {100, 110}, {100, 90}},
        {"half turn", 180, false, {110, 100}, {90, 100}},
        {"three quarters", 270, false, {100, 90}, {100, 110}},
        {"mirrored quarter turn", 90, true, {100, 90}, {100, 110}},
        // A slanted turn goes through the general triangle path.
        {"eighth turn", 45, false, {93, 107}, {107, 93}},
    };
    for (const Case& c : cases) {
        m_scene->removeAllChildren();
        Sprite* s = Sprite::createWithTexture(halves());
        s->setPosition(100, 100);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        m_scene->addChild(s);
        expectColour(at(c.redAt.x, c.redAt.y), kRed, c.name);
        expectColour(at(c.blueAt.x, c.blueAt.y), kBlue, c.name);
        expectColour(at(100, 125), kBlack, c.name);  // outside the sprite either way
    }
}

TEST_F(RendererTest, OpacityTintAndSubRectanglesShowThrough) {
    Sprite* faded = Sprite::createWithTexture(halves());
    faded->setPosition(300, 300);
    faded->setOpacity(128);
    m_scene->addChild(faded);
    expectColour(at(290, 300), {128, 0, 0}, "half opacity over black");

    Sprite* tinted = Sprite::createWithTexture(halves());
    tinted->setPosition(300, 500);
    tinted->setColor({128, 255, 255});
    m_scene->addChild(tinted);
    expectColour(at(290, 500), {128, 0, 0}, "red tinted by half");

    // Only the right (blue) half of the texture, scaled up 3 times.
    Sprite* part = Sprite::createWithTexture(halves(), Rect(20, 0, 20, 20));
    part->setPosition(300, 700);
    part->setScale(3);
    m_scene->addChild(part);
    expectColour(at(272, 700), kBlue, "sub-rectangle, left edge");
    expectColour(at(328, 700), kBlue, "sub-rectangle, right edge");
    expectColour(at(333, 700), kBlack, "outside the scaled sub-rectangle");
}

TEST_F(RendererTest, ArtOfAHigherResolutionShowsAtTheContentSizeGiven) {
    // The 40 x 20 texture laid out as 10 x 5 points: at scale 4 every texel lands on one pixel,
    // exactly as the texture drawn at scale 1.
    Sprite* fine = Sprite::createWithTexture(halves());
    fine->setTextureRect(Rect(0, 0, 40, 20), Size(10, 5));
    EXPECT_EQ(fine->contentSize(), Size(10, 5));
    fine->setPosition(100, 100);
    fine->setScale(4);
    m_scene->addChild(fine);
    expectColour(at(81, 100), kRed, "left end");
    expectColour(at(118, 100), kBlue, "right end");
    expectColour(at(122, 100), kBlack, "past the right end");
    expectColour(at(100, 111), kBlack, "above");
    fine->setScale(1);
    expectColour(at(97, 100), kRed, "at rest, left");
    expectColour(at(103, 100), kBlue, "at rest, right");
    expectColour(at(106, 100), kBlack, "at rest, past the right end");
}

TEST_F(RendererTest, ColourLayersFillTheirRectangleAndAMissingImageDrawsNothing) {
    ColorLayer* layer = ColorLayer::create({10, 200, 30, 255}, 100, 50);
    layer->setPosition(500, 1000);
    m_scene->addChild(layer);
    expectColour(at(550, 1025), {10, 200, 30}, "inside the layer");
    expectColour(at(450, 1025), kBlack, "left of the layer");
    Sprite* missing = Sprite::create("no/such/picture.webp");
    missing->setPosition(550, 1025);
    m_scene->addChild(missing);
    expectColour(at(550, 1025), {10, 200, 30}, "a missing picture covers nothing");
}

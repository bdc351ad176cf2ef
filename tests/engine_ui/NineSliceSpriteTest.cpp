/*
 * Checks how a nine-slice sprite cuts up its picture and where it draws the pieces, and that cap
 * insets which do not fit are turned down. The drawn quads are sorted into a fixed order and
 * compared one by one with a table, positions with y up and texture pixels with y down. These
 * tests use no fixture, so each drains the autorelease pool itself.
 */
#include "UiTest.h"

#include "engine/core/Log.h"
#include "engine/ui/NineSliceSprite.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Quads from bottom to top, left to right within a row.
std::vector<DrawnQuad> sorted(std::vector<DrawnQuad> quads) {
    std::sort(quads.begin(), quads.end(), [](const DrawnQuad& a, const DrawnQuad& b) {
        // Compared exactly, since a tolerance would break the strict ordering that std::sort
        // requires. It relies on the quads of a row having the very same lower edge.
        if (a.pos.minY() != b.pos.minY()) return a.pos.minY() < b.pos.minY();
        return a.pos.minX() < b.pos.minX();
    });
    return quads;
}

// At namespace scope so that the log sink, a lambda without captures, can reach it.
std::vector<std::string> g_log;

}  // namespace

TEST(NineSliceSpriteTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    // A 48 x 48 window with 18-pixel caps, at (16, 8) (pixels, y down) of a 96 x 64 texture.
    struct Expected {
        Rect pos;     // sprite space, y up
        Rect pixels;  // texture pixels, y down
    };
    struct Case {
        const char* name;
        Size size;
        std::vector<Expected> quads;
    };
    // The window splits into 18 + 12 + 18 pixels each way. At 720 wide the centre takes 720 - 36 =
    // 684; at 24 wide each cap is squeezed to 12 points but still shows all its 18 pixels. The
    // bottom row of quads reads pixel rows 38..56 and the top row 8..26, as texture y runs down.
    const Case cases[] = {
        {"720 x 540",
         {720, 540},
         {
             {{0, 0, 18, 18}, {16, 38, 18, 18}},
             {{18, 0, 684, 18}, {34, 38, 12, 18}},
             {{702, 0, 18, 18}, {46, 38, 18, 18}},
             {{0, 18, 18, 504}, {16, 26, 18, 12}},
             {{18, 18, 684, 504}, {34, 26, 12, 12}},
             {{702, 18, 18, 504}, {46, 26, 18, 12}},
             {{0, 522, 18, 18}, {16, 8, 18, 18}},
             {{18, 522, 684, 18}, {34, 8, 12, 18}},
             {{702, 522, 18, 18}, {46, 8, 18, 18}},
         }},
        // Narrower than its two caps: they shrink to share the width and the centre column goes.
        {"24 x 60",
         {24, 60},
         {
             {{0, 0, 12, 18}, {16, 38, 18, 18}},
             {{12, 0, 12, 18}, {46, 38, 18, 18}},
             {{0, 18, 12, 24}, {16, 26, 18, 12}},
             {{12, 18, 12, 24}, {46, 26, 18, 12}},
             {{0, 42, 12, 18}, {16, 8, 18, 18}},
             {{12, 42, 12, 18}, {46, 8, 18, 18}},
         }},
    };
    RecordingRenderer renderer;
    RefPtr<Texture> texture(whiteTexture(96, 64));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<NineSliceSprite> sprite(
            NineSliceSprite::createWithTexture(texture.get(), Rect(16, 8, 48, 48), Rect(18, 18, 12, 12)));
        EXPECT_EQ(sprite->contentSize(), Size(48, 48));
        sprite->setAnchorPoint({0, 0});
        sprite->setContentSize(c.size);
        renderer.draw(sprite.get());
        const std::vector<DrawnQuad> quads = sorted(renderer.quads);
        ASSERT_EQ(quads.size(), c.quads.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            SCOPED_TRACE(i);
            const Rect& px = c.quads[i].pixels;
            EXPECT_TRUE(rectNear(quads[i].pos, c.quads[i].pos));
            // Pixels divided by the texture's size give coordinates in 0..1, so x 16 becomes 16 /
            // 96. The tolerance of 1e-5 is about a thousandth of a pixel.
            EXPECT_TRUE(rectNear(quads[i].uv, Rect(px.minX() / 96, px.minY() / 64, px.size.width / 96,
                                                   px.size.height / 64), 1e-5f));
            EXPECT_TRUE(quads[i].filledUpright);
        }
    }
    drainAutoreleasePool();
}

TEST(NineSliceSpriteTest, InsetsOutsideThePictureAreRefusedAndLoggedOnce) {
    g_log.clear();
    setLogSink([](const std::string& line) { g_log.push_back(line); });
    RefPtr<Texture> texture(whiteTexture(48, 48));
    RefPtr<NineSliceSprite> sprite(
        NineSliceSprite::createWithTexture(texture.get(), Rect(0, 0, 48, 48), Rect(18, 18, 12, 12)));
    // 40 + 12 reaches past the 48-pixel picture.
    for (int i = 0; i < 2; ++i) sprite->setCapInsets(Rect(40, 18, 12, 12));
    // Removed before the assertions, because a failing ASSERT leaves the test at once and the sink
    // would stay installed.
    setLogSink(nullptr);
    // A refused setting leaves the earlier insets in force.
    EXPECT_EQ(sprite->capInsets(), Rect(18, 18, 12, 12));
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_NE(g_log[0].find("40"), std::string::npos);
    drainAutoreleasePool();
}

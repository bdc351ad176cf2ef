// Draws the selection pages mid-drag in the headless renderer and reads the pixels: rows are cut
// to the lists and to the page view, and each list shows its indicator. The frame is kept as
// selection_pages_mid_scroll.png in the build folder for a look.

#include "engine/nodes/ColorLayer.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/render/ImageDecoder.h"
#include "tests/engine_widgets/WidgetSceneTest.h"
#include "tests/widgets/SelectionPages.h"

#include <string>

namespace {

const engine::Color4B kBackground{30, 30, 30, 255};

// Row colours: page 0 reds, page 1 greens, page 2 blues, rows alternating bright and dark.
engine::Color4B rowColor(int page, int row) {
    const uint8_t v = row % 2 == 0 ? 220 : 120;
    if (page == 0) return {v, 40, 40, 255};
    if (page == 1) return {40, v, 40, 255};
    return {40, 40, v, 255};
}

struct Pixel {
    uint8_t r, g, b;
};

// The pixel at a design point (the image's rows run top-down).
Pixel at(const engine::Image& img, int x, int y) {
    const size_t row = static_cast<size_t>(img.height - 1 - y);
    const size_t i = (row * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

}  // namespace

class ScrollWidgetsRenderTest : public WidgetSceneTest {
protected:
    void TearDown() override {
        engine::SceneManager::instance().setRenderer(nullptr);
        WidgetSceneTest::TearDown();
    }
};

TEST_F(ScrollWidgetsRenderTest, PagesMidDragAreClippedAndShowTheirIndicators) {
    engine::HeadlessSurface surface;
    ASSERT_TRUE(surface.ok());
    engine::SceneManager::instance().setRenderer(surface.renderer());
    engine::SceneManager::instance().setClearColor(kBackground);

    SelectionPages pages = SelectionPages::build(scene, 6, [](int page, int row, engine::Layout* r) {
        engine::ColorLayer* fill = engine::ColorLayer::create(rowColor(page, row), 680, 240);
        fill->setPosition(10, 8);
        r->addChild(fill);
    });
    for (UIXListView* list : pages.lists) list->setScrollBarAutoHideEnabled(false);
    pages.lists[0]->jumpToPercentVertical(30);
    pages.lists[1]->jumpToPercentVertical(60);

    // Half a page to the left with the finger still down.
    press({360, 540});
    drag({-360, 0}, 72);
    ASSERT_NEAR(pages.pageView->innerContainerPosition().x, -350, 1e-3);
    engine::SceneManager::instance().drawScene();
    const engine::Image img = surface.renderer()->readPixels();
    ASSERT_EQ(img.width, 720);
    ASSERT_EQ(img.height, 1280);
    EXPECT_TRUE(engine::savePng(img, std::string(TV_WIDGETS_SHOT_DIR) + "/selection_pages_mid_scroll.png"));

    auto isBackground = [&](int x, int y) {
        const Pixel p = at(img, x, y);
        return p.r == kBackground.r && p.g == kBackground.g && p.b == kBackground.b;
    };
    // Page 1 reaches x 1060 and list 0's rows rise above the page view's top (922): both are cut.
    EXPECT_TRUE(isBackground(715, 500)) << "right of the page view";
    EXPECT_TRUE(isBackground(5, 500)) << "left of the page view";
    EXPECT_TRUE(isBackground(200, 1000)) << "above the page view";
    EXPECT_TRUE(isBackground(200, 1)) << "below the page view";

    // Left half: list 0 (red), right half: list 1 (green).
    const Pixel left = at(img, 200, 500), right = at(img, 600, 500);
    EXPECT_GT(left.r, 100);
    EXPECT_LT(left.g, 80);
    EXPECT_GT(right.g, 100);
    EXPECT_LT(right.r, 80);

    // List 0's bar runs 14..6 points inside its right edge (x 346..354) over y 263..807, a pale
    // stroke over the red rows; below it the row colour shows.
    const Pixel bar = at(img, 350, 500);
    EXPECT_GT(bar.g, 80);
    EXPECT_GT(bar.b, 80);
    const Pixel belowBar = at(img, 350, 200);
    EXPECT_LT(belowBar.g, 60);
}

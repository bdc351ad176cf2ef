// The tray's scroll indicator: the bar is placed from the out-of-bounds amount handed in, and
// can be hidden; a view without a horizontal bar ignores both calls.

#include "tests/engine_widgets/WidgetSceneTest.h"
#include "widgets/UIXScrollView.h"

class UIXScrollViewTest : public WidgetSceneTest {
protected:
    UIXScrollView* makeIndicator(engine::ScrollView::Direction direction) {
        UIXScrollView* v = UIXScrollView::create();
        v->setContentSize({700, 40});
        v->setInnerContainerSize({1400, 40});
        v->setDirection(direction);
        v->setTouchEnabled(false);
        v->setScrollBarColor({255, 255, 255});
        v->setScrollBarOpacity(70);
        scene->addChild(v, 10);
        return v;
    }
};

TEST_F(UIXScrollViewTest, SetScrollPosPlacesTheBarFromTheAmountHandedIn) {
    UIXScrollView* v = makeIndicator(engine::ScrollView::Direction::Horizontal);
    v->setInnerContainerPosition({-350, 0});  // half way along
    engine::ScrollBar* bar = v->horizontalScrollBar();
    ASSERT_NE(bar, nullptr);

    struct Case {
        engine::Vec2 out;
        float length, x;
    };
    // Track 688 long, 6 from each end; half the content shows, so the bar is 344 long.
    const Case cases[] = {{{0, 0}, 344, 6 + (688 - 344) / 2.0f}, {{-100, 0}, 244, 6 + (688 - 244) / 2.0f}};
    for (const Case& c : cases) {
        step(30);
        v->setScrollPos(c.out);
        EXPECT_NEAR(bar->contentSize().width, c.length, 1e-3);
        EXPECT_NEAR(bar->positionX(), c.x, 1e-3);
        EXPECT_EQ(bar->visibleFraction(), 1) << "a refresh shows the bar";
    }

    v->setScrollbarVisible(false);
    EXPECT_FALSE(bar->isVisible());
    v->setScrollbarVisible(true);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(UIXScrollViewTest, WithoutAHorizontalBarNothingHappens) {
    UIXScrollView* v = makeIndicator(engine::ScrollView::Direction::Vertical);
    ASSERT_EQ(v->horizontalScrollBar(), nullptr);
    engine::ScrollBar* bar = v->verticalScrollBar();
    ASSERT_NE(bar, nullptr);
    const engine::Size before = bar->contentSize();
    v->setScrollPos({-100, -20});
    v->setScrollbarVisible(false);
    EXPECT_EQ(bar->contentSize(), before);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->visibleFraction(), 0);
}

// Touch routing between the selection page view and the lists on its pages, the page-turn
// report and the faster snapping.

#include "engine/widgets/PageView.h"
#include "tests/engine_widgets/WidgetSceneTest.h"
#include "tests/widgets/SelectionPages.h"

#include <vector>

using engine::Vec2;
using ListEvent = engine::ListView::EventType;

namespace {

// One row report as a list's listener received it. The pointers are borrowed and serve only for
// identity comparisons in the tests.
struct ItemEvent {
    engine::Ref* list;
    ListEvent type;
    engine::Touch* touch;
};

}  // namespace

// Gives each test three lists of six rows. Six rows of 256 make 1536 points in a 920-point view,
// so a list at its top has its inner container at y 920 - 1536 = -616. The listeners added in
// SetUp gather the row reports of all three lists in `items` and count the page view's reports in
// `turns`.
class UIXPageViewTest : public WidgetSceneTest {
protected:
    void SetUp() override {
        WidgetSceneTest::SetUp();
        pages = SelectionPages::build(scene, 6);
        for (UIXListView* list : pages.lists)
            list->addEventListener([this](engine::Ref* l, ListEvent t, engine::Touch* touch) {
                items.push_back({l, t, touch});
            });
        pages.pageView->addEventListener([this](engine::Ref* sender, engine::PageView::EventType) {
            EXPECT_EQ(sender, pages.pageView);
            ++turns;
        });
    }
    float listY(int page) const { return pages.lists[page]->innerContainerPosition().y; }
    float pageX() const { return pages.pageView->innerContainerPosition().x; }
    // Steps until neither the page view nor a list scrolls by itself. The limit of 600 frames
    // keeps an endless scroll from hanging the test.
    void settle() {
        for (int i = 0; i < 600; ++i) {
            bool moving = pages.pageView->isAutoScrolling();
            for (UIXListView* l : pages.lists) moving = moving || l->isAutoScrolling();
            if (!moving) return;
            step();
        }
    }

    SelectionPages pages;
    std::vector<ItemEvent> items;
    int turns = 0;
    // Row 1 spans y 922 - 512 = 410 to 922 - 256 = 666, so this point lies well inside it.
    const Vec2 row1{360, 540};  // row 1 of the page shown
};

TEST_F(UIXPageViewTest, TheFirstMovementDecidesBetweenPageAndList) {
    struct Case {
        const char* name;
        Vec2 first;  // 5 points a move; the dead zone swallows the first two
        int firstMoves;
        Vec2 then;
        int thenMoves;
        uint8_t mode;
        float pageMoved, listMoved;
        int page;
    };
    // The expected shifts are what the dead zone leaves: 30 points in 6 moves lose 2 x 5 and give
    // 20; 400 points in 80 moves lose 10 and give 390, past half of the 700-point page, so the
    // snap goes on to page 1. In the tie, the single (8, 8) move settles the mode without shifting
    // the page, and the 8 later moves of 5 give the full 40.
    const Case cases[] = {
        {"vertical first, sideways later", {0, 30}, 6, {-400, 0}, 80, 2, 0, 20, 0},
        {"sideways first, vertical later", {-30, 0}, 6, {0, 100}, 20, 1, -20, 0, 0},
        {"sideways across half a page", {-400, 0}, 80, {0, 0}, 0, 1, -390, 0, 1},
        {"a tie counts as sideways", {8, 8}, 1, {-40, 0}, 8, 1, -40, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        // The cases share one scene and the third ends on page 1, so without this reset the tie
        // case would start there.
        pages.pageView->setCurrentPageIndex(0);
        pages.lists[0]->jumpToTop();
        // Cleared only after the page and list are back in place, so that just the reports of this
        // case's own drag are counted.
        items.clear();
        turns = 0;
        const float x0 = pageX(), y0 = listY(0);

        press(row1);
        drag(c.first, c.firstMoves);
        if (c.thenMoves > 0) drag(c.then, c.thenMoves);
        EXPECT_EQ(pages.pageView->touchMode, c.mode);
        EXPECT_EQ(pages.pageView->pageMoving, c.mode == 1 ? 1 : 0);
        EXPECT_NEAR(pageX() - x0, c.pageMoved, 1e-3);
        EXPECT_NEAR(listY(0) - y0, c.listMoved, 1e-3);
        release();
        settle();
        EXPECT_EQ(pages.pageView->getCurrentPageIndex(), c.page);
        EXPECT_NEAR(pageX(), -700.0f * static_cast<float>(c.page), 1e-3);
        EXPECT_EQ(turns, c.mode == 1 ? 1 : 0) << "only a page drag snaps, and reports once";
        EXPECT_EQ(pages.pageView->pageMoving, 0);
        ASSERT_EQ(items.size(), 1u) << "the press is reported; the release of a drag selects no row";
        EXPECT_EQ(items[0].type, ListEvent::SelectedItemStart);
    }
}

TEST_F(UIXPageViewTest, PageMovingStaysRaisedUntilTheSnapEnds) {
    press(row1);
    drag({-400, 0}, 80);
    release();
    // The release at -390 leaves 310 points to page 1; three frames are too few for them, so the
    // flag is read in the middle of the snap.
    step(3);
    EXPECT_EQ(pages.pageView->pageMoving, 1);
    EXPECT_EQ(turns, 0);
    settle();
    EXPECT_EQ(pages.pageView->pageMoving, 0);
    EXPECT_EQ(turns, 1);
}

TEST_F(UIXPageViewTest, APressWhileSnappingBetweenPagesGoesToThePageView) {
    pages.pageView->scrollToPage(1);
    // Four frames leave the view between pages 0 and 1. The two assertions below make sure of it,
    // since before or after the snap the press would be an ordinary one.
    step(4);
    ASSERT_LT(pageX(), -1);
    ASSERT_GT(pageX(), -699);
    const float x = pageX();

    press(row1);
    // The press itself sets mode 1, before any movement could choose, so the vertical drag below
    // cannot hand the touch to a list.
    EXPECT_EQ(pages.pageView->touchMode, 1);
    EXPECT_FALSE(pages.pageView->isAutoScrolling()) << "the finger stops the snap";
    drag({0, 60}, 12);  // vertical: neither the page view nor any list moves
    EXPECT_FLOAT_EQ(pageX(), x);
    for (int p = 0; p < 3; ++p) EXPECT_FLOAT_EQ(listY(p), 920 - 1536) << "page " << p;
    release();
    settle();
    EXPECT_EQ(turns, 1) << "the interrupted snap never ended; the new one did";
    // Which page wins depends on how far the four frames got, so the test asks only that the view
    // rests exactly on a page.
    const int page = pages.pageView->getCurrentPageIndex();
    EXPECT_NEAR(pageX(), -700.0f * static_cast<float>(page), 1e-3);
}

TEST_F(UIXPageViewTest, ListsWithTouchOffStillReportPressAndReleaseOfTheirRows) {
    std::vector<int> order;
    // Generic codes are raised by 100 so that both listeners can log into one vector and their
    // order can be compared.
    pages.lists[2]->addWidgetEventListener([&](engine::Ref*, int code) { order.push_back(100 + code); });
    pages.lists[2]->addEventListener([&](engine::Ref*, ListEvent t, engine::Touch*) {
        order.push_back(static_cast<int>(t));
    });
    pages.pageView->setCurrentPageIndex(2);

    press({360, 300});  // row 2
    release();
    EXPECT_EQ(pages.lists[2]->getCurSelectedIndex(), 2);
    EXPECT_EQ(order, (std::vector<int>{0, 100, 1, 101})) << "item listener first, then the generic callback";
    EXPECT_EQ(pages.pageView->touchMode, 0);
    EXPECT_FALSE(pages.pageView->isAutoScrolling()) << "a tap turns no page";
}

TEST_F(UIXPageViewTest, EachRowReportGoesWithItsListAndTouch) {
    press(row1);
    release();
    // A tap has no movement, so unlike a drag it yields the end report as well as the start.
    ASSERT_EQ(items.size(), 2u);
    for (const ItemEvent& e : items) {
        EXPECT_EQ(e.list, pages.lists[0]);
        EXPECT_EQ(e.touch, finger.get());
    }
    EXPECT_EQ(items[0].type, ListEvent::SelectedItemStart);
    EXPECT_EQ(items[1].type, ListEvent::SelectedItemEnd);
    EXPECT_EQ(pages.lists[0]->getCurSelectedIndex(), 1);
}

TEST_F(UIXPageViewTest, APressOnAMissingPageForwardsNothing) {
    // It has the size and place of the fixture's page view but a higher z, 5 against 1, so it gets
    // the touch. The empty `items` and the unmoved list at the end show that nothing reaches the
    // pages behind.
    UIXPageView* empty = UIXPageView::create();
    empty->setContentSize({700, 920});
    empty->setPosition(10, 2);
    empty->setBounceEnabled(false);
    scene->addChild(empty, 5);  // in front of the other one
    EXPECT_EQ(empty->getCurrentPageIndex(), -1);

    press({360, 500});
    EXPECT_EQ(empty->touchMode, 0);
    EXPECT_EQ(empty->touchPage, 0);
    drag({0, 50}, 10);
    EXPECT_EQ(empty->touchMode, 2);
    release();
    settle();
    EXPECT_FALSE(empty->isAutoScrolling());
    EXPECT_TRUE(items.empty());
    EXPECT_FLOAT_EQ(listY(0), 920 - 1536);
}

TEST_F(UIXPageViewTest, SnapsOneAndAHalfTimesAsFastAsTheEnginePageView) {
    engine::PageView* plain = engine::PageView::create();
    plain->setContentSize({700, 920});
    for (int i = 0; i < 3; ++i) plain->addPage(engine::Widget::create());
    scene->addChild(plain);

    auto framesToSnap = [](engine::PageView* v) {
        v->scrollToPage(1);
        int n = 0;
        for (; v->isAutoScrolling() && n < 600; ++n) step();
        EXPECT_NEAR(v->innerContainerPosition().x, -700, 1e-3);
        return n;
    };
    const int engineFrames = framesToSnap(plain);
    const int ownFrames = framesToSnap(pages.pageView);
    // Frames are whole numbers, so the ratio only comes near 1.5: 61 against 40, say, gives 1.525.
    EXPECT_NEAR(static_cast<float>(engineFrames) / static_cast<float>(ownFrames), 1.5f, 0.15f);
}

namespace {
// Opens the automatic scroll so a run out of bounds can be started directly.
class OpenPageView : public UIXPageView {
public:
    // Hides the inherited create, which would make a plain UIXPageView.
    static OpenPageView* create() { return engine::createObject<OpenPageView>(); }
    using ScrollView::startAutoScroll;
};
}  // namespace

TEST_F(UIXPageViewTest, BrakesByATenthOutOfBoundsWithTimeStillRunningOneAndAHalfTimesAsFast) {
    OpenPageView* v = OpenPageView::create();
    v->setContentSize({700, 920});
    v->addPage(engine::Widget::create());
    v->addEventListener([this](engine::Ref*, engine::PageView::EventType) { ++turns; });
    scene->addChild(v);

    // 100 points to the right in one second, linear: the first frame (2.5 points) leaves the
    // bounds, from there the rest of the path counts a tenth.
    v->startAutoScroll({100, 0}, 1.0f, false);
    // Each frame counts 1.5 / 60 = 0.025 s of the one-second run, hence 2.5 points in the first
    // frame and 40 frames in all. Braking shortens the path, not the time: 2.5 + 97.5 x 0.1 =
    // 12.25 points.
    int frames = 0;
    while (turns == 0 && frames < 600) {
        step();
        ++frames;
    }
    EXPECT_NEAR(frames, 40, 1) << "40 frames of 1.5 x 1/60 s; float sums may need one more";
    EXPECT_NEAR(v->innerContainerPosition().x, 2.5f + 97.5f * 0.1f, 1e-3);
    EXPECT_TRUE(v->isAutoScrolling()) << "bounce on: the end out of bounds springs back";
}

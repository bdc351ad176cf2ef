// Page view: snapping to a page on release, flicks, the page-turn event and page bookkeeping.

#include "engine/widgets/PageView.h"
#include "tests/engine_widgets/WidgetSceneTest.h"

#include <cmath>

using engine::PageView;
using engine::Vec2;
using engine::Widget;

// Drives a page view of three pages with one finger and with calls, and checks where it comes to
// rest. The fixture builds the view, counts its page-turn events and steps frames until the
// automatic scroll ends. A release or a scroll call changes the current index at once, but the
// event comes only when the movement is over, so tests read the index first, settle, and then read
// the count. The view must be made before settling, since both share the stored pointer.
class PageViewTest : public WidgetSceneTest {
protected:
    // A 300 x 200 page view at (100, 100) with three pages that take no touches themselves.
    PageView* makePages() {
        PageView* pv = PageView::create();
        pv->setContentSize({300, 200});
        pv->setPosition(100, 100);
        // Pages go in before the listener, so adding them cannot raise the count. The listener
        // reads the view member when it is called, which is why the member may be set afterwards.
        for (int i = 0; i < 3; ++i) pv->addPage(Widget::create());
        pv->addEventListener([this](engine::Ref* sender, PageView::EventType) {
            EXPECT_EQ(sender, view);
            ++turns;
        });
        scene->addChild(pv);
        view = pv;
        return pv;
    }
    void settle() {
        // The cap of 600 frames, ten seconds, turns a scroll that never ends into a failed check
        // instead of a hang.
        for (int i = 0; i < 600 && view->isAutoScrolling(); ++i) step();
    }

    PageView* view = nullptr;
    int turns = 0;
};

TEST_F(PageViewTest, AReleaseSnapsToTheNearestPageOrAfterAFlickToTheNext) {
    struct Case {
        const char* name;
        int from;
        float dx;
        int moves;  // 4 points a move is a slow drag, 20 a flick
        // A slow release picks the nearest page: -460 is 1.53 pages of 300, so page 2. A flick
        // turns one page at most: after -200 the nearest page is already 1, and the result stays
        // 1. Both stop at the first and last page.
        int page;
    };
    const Case cases[] = {
        {"slow, under half a page", 0, -140, 35, 0},
        {"slow, over half a page", 0, -160, 40, 1},
        {"slow, back over half a page", 1, 160, 40, 0},
        {"slow, one and a half pages", 0, -460, 115, 2},
        {"slow, pulled past the last page", 2, -100, 25, 2},
        {"flick to the left", 0, -60, 3, 1},
        {"flick to the right", 2, 60, 3, 1},
        {"flick past the first page", 0, 60, 3, 0},
        {"flick after dragging well into the next page", 0, -200, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        turns = 0;
        makePages()->setCurrentPageIndex(c.from);
        // The finger may leave the view during the drag: at -460 it ends at x -210 and the pages
        // must still follow.
        press({250, 200});
        drag({c.dx, 0}, c.moves);
        release();
        EXPECT_EQ(view->getCurrentPageIndex(), c.page) << "known as soon as the snap starts";
        settle();
        EXPECT_FALSE(view->isAutoScrolling());
        EXPECT_NEAR(view->innerContainerPosition().x, -300.0f * static_cast<float>(c.page), 1e-3);
        // The count is one even where the page stays the same, because the snap back is an
        // automatic scroll too.
        EXPECT_EQ(turns, 1);
    }
}

TEST_F(PageViewTest, EveryAutomaticScrollReportsOnePageTurnAndAJumpNone) {
    makePages();
    view->scrollToPage(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    step(5);
    EXPECT_EQ(turns, 0) << "not before the snap ends";
    settle();
    EXPECT_EQ(turns, 1);

    view->setCurrentPageIndex(0);
    EXPECT_FLOAT_EQ(view->innerContainerPosition().x, 0);
    // Half a second of frames would bring out an event that the jump had merely delayed.
    step(30);
    EXPECT_EQ(turns, 1);

    tap({250, 200});  // snaps back to the page it is on: still an automatic scroll
    settle();
    EXPECT_EQ(turns, 2);

    view->scrollToPage(3);  // no such page
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
}

TEST_F(PageViewTest, PagesAreSizedToTheViewAndTheCurrentIndexStaysValid) {
    PageView* pv = PageView::create();
    pv->setContentSize({300, 200});
    EXPECT_EQ(pv->getCurrentPageIndex(), -1);
    Widget* pages[3] = {Widget::create(), Widget::create(), Widget::create()};
    for (Widget* p : pages) pv->addPage(p);
    EXPECT_EQ(pv->getCurrentPageIndex(), 0);
    EXPECT_EQ(pages[1]->contentSize(), engine::Size(300, 200));
    EXPECT_EQ(pages[2]->position(), Vec2(600, 0));

    pv->setCurrentPageIndex(2);
    // Removing the current last page moves the index back to 1, and the content with it to 1 *
    // -300.
    pv->removePageAtIndex(2);
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pv->innerContainerPosition().x, -300);

    pv->setContentSize({400, 200});
    EXPECT_EQ(pages[0]->contentSize(), engine::Size(400, 200));
    EXPECT_FLOAT_EQ(pv->innerContainerPosition().x, -400) << "the current page stays in view";

    pv->removePage(pages[0]);
    pv->removePage(pages[1]);
    EXPECT_EQ(pv->getCurrentPageIndex(), -1);
    // The page taken out earlier can be added again because no frame has run the autorelease pool
    // since. The first page added to an empty view becomes the current one.
    pv->addPage(pages[2]);
    EXPECT_EQ(pv->getCurrentPageIndex(), 0);
    pv->removeAllPages();
    EXPECT_EQ(pv->getCurrentPageIndex(), -1);
}

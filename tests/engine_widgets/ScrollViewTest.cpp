// Scroll view: the finger moves the content, a release glides on and slows down, content pulled
// out of bounds springs back, programmatic scrolls, the scroll bars and the take-over of a drag
// that began on a row.

#include "engine/widgets/ScrollView.h"
#include "tests/engine_widgets/WidgetSceneTest.h"

#include <algorithm>
#include <functional>
#include <vector>

using engine::ScrollView;
using engine::Size;
using engine::Vec2;
using Direction = engine::ScrollView::Direction;
using Event = engine::ScrollView::EventType;

// Checks a scroll view by moving one finger or calling its scroll methods, stepping frames on the
// virtual clock and reading the position of its inner container. With a view of 300 x 400, content
// 1200 high runs from y -800 at the top to 0 at the bottom, and content 900 wide from x 0 at the
// left to -600 at the right. A new vertical view starts at its top. The fixture logs the view's
// events apart from the plain scrolling ones, and tests that loop over cases clear the scene or
// the log between them.
class ScrollViewTest : public WidgetSceneTest {
protected:
    // A 300 x 400 view at (100, 100).
    ScrollView* makeView(Direction direction, Size inner) {
        ScrollView* v = ScrollView::create();
        v->setContentSize({300, 400});
        v->setPosition(100, 100);
        v->setDirection(direction);
        v->setInnerContainerSize(inner);
        v->addEventListener([this](engine::Ref*, Event e) {
            // Scrolling events are dropped so that a test can compare the whole log with the one
            // event it expects.
            if (e != Event::Scrolling) events.push_back(e);
        });
        scene->addChild(v);
        return v;
    }
    // Steps frames until the automatic scroll ends (at most `limit` frames); returns the frames.
    static int settle(ScrollView* v, int limit = 600) {
        // Returns 0 if no automatic scroll is running. A result equal to the limit can mean that
        // the scroll never ended, so tests check the state or the position afterwards.
        int n = 0;
        while (v->isAutoScrolling() && n < limit) {
            step();
            ++n;
        }
        return n;
    }
    int count(Event e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

    std::vector<Event> events;
    const Vec2 middle{250, 300};
};

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsAxesOnly) {
    struct Case {
        Direction direction;
        Size inner;
        // The starts lie in the middle of the range, so no end is reached and the content must
        // follow the finger one to one along the allowed axes. The other component of the drag is
        // dropped.
        Vec2 start, drag, moved;
    };
    const Case cases[] = {
        {Direction::Vertical, {300, 1200}, {0, -400}, {30, 60}, {0, 60}},
        {Direction::Horizontal, {900, 400}, {-300, 0}, {-40, 25}, {-40, 0}},
        {Direction::Both, {900, 1200}, {-300, -400}, {-40, 25}, {-40, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        scene->removeAllChildren();
        ScrollView* v = makeView(c.direction, c.inner);
        v->setInnerContainerPosition(c.start);
        press(middle);
        drag(c.drag, 3);
        // Read before the release, since a glide could move the content further.
        const Vec2 p = v->innerContainerPosition();
        EXPECT_NEAR(p.x - c.start.x, c.moved.x, 1e-3);
        EXPECT_NEAR(p.y - c.start.y, c.moved.y, 1e-3);
        release();
    }
}

TEST_F(ScrollViewTest, AFlingGlidesOnSlowsDownAndStops) {
    ScrollView* v = makeView(Direction::Vertical, {300, 1200});
    press(middle);
    // Ten points a frame at 60 frames a second. The content is then at -750, and a glide of 420
    // ends near -330, well inside the bounds, so no bounce mixes in.
    drag({0, 50}, 5);  // about 600 points per second
    release();
    const float released = v->innerContainerPosition().y;
    // Also makes sure that the loop below runs at least once, so that the path has a last element.
    ASSERT_TRUE(v->isAutoScrolling());

    std::vector<float> path;
    while (v->isAutoScrolling() && path.size() < 600) {
        step();
        path.push_back(v->innerContainerPosition().y);
    }
    ASSERT_FALSE(v->isAutoScrolling());
    // The glide is 0.7 of the release speed: about 420 points, always onward, slower at the end.
    EXPECT_NEAR(path.back() - released, 420, 25);
    EXPECT_TRUE(std::is_sorted(path.begin(), path.end()));
    // Compares the movement of an early frame with that of the last one.
    EXPECT_GT(path[1] - path[0], path[path.size() - 1] - path[path.size() - 2]);
    EXPECT_EQ(count(Event::AutoscrollEnded), 1);
    step(30);
    EXPECT_FLOAT_EQ(v->innerContainerPosition().y, path.back());
}

TEST_F(ScrollViewTest, ContentPulledPastAnEndFollowsAtHalfSpeedAndSpringsBack) {
    struct Case {
        const char* name;
        Direction direction;
        Size inner;
        // The end is reached through the view's own jump, and the test then reads where that is
        // instead of repeating the number.
        std::function<void(ScrollView*)> placeAtEnd;
        Vec2 drag;
        Event bounce;
    };
    const Case cases[] = {
        {"past the top", Direction::Vertical, {300, 1200}, [](ScrollView* v) { v->jumpToTop(); }, {0, -80},
         Event::BounceTop},
        {"past the bottom", Direction::Vertical, {300, 1200}, [](ScrollView* v) { v->jumpToBottom(); }, {0, 80},
         Event::BounceBottom},
        {"past the left end", Direction::Horizontal, {900, 400}, [](ScrollView* v) { v->jumpToLeft(); }, {80, 0},
         Event::BounceLeft},
        {"past the right end", Direction::Horizontal, {900, 400}, [](ScrollView* v) { v->jumpToRight(); }, {-80, 0},
         Event::BounceRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        events.clear();
        ScrollView* v = makeView(c.direction, c.inner);
        c.placeAtEnd(v);
        const Vec2 end = v->innerContainerPosition();
        press(middle);
        drag(c.drag, 4);  // the first 20 points in bounds at full speed, the other 60 at half
        // 20 + 60 / 2 = 50. The length works for both axes because the content moves along only
        // one of them.
        EXPECT_NEAR((v->innerContainerPosition() - end).length(), 50, 1e-3);
        release();
        // No frame has been stepped since the release, so the bounce event must come from the
        // release itself. The finger was moving at 1200 points per second, yet out of bounds that
        // speed starts no glide.
        EXPECT_EQ(events, std::vector<Event>{c.bounce});
        // A bounce back takes one second; the ease-out is flat to float precision a little earlier.
        const int frames = settle(v);
        EXPECT_GE(frames, 55);
        EXPECT_LE(frames, 61);
        EXPECT_NEAR(v->innerContainerPosition().x, end.x, 1e-3);
        EXPECT_NEAR(v->innerContainerPosition().y, end.y, 1e-3);
        // The spring back counts as one automatic scroll. A glide before it would have ended
        // separately and made this two.
        EXPECT_EQ(count(Event::AutoscrollEnded), 1);
    }
}

TEST_F(ScrollViewTest, WithoutBounceTheContentNeverLeavesItsBounds) {
    ScrollView* v = makeView(Direction::Vertical, {300, 1200});
    v->setBounceEnabled(false);
    press(middle);
    // The content is already at the top, -800, so a pull further down must change nothing.
    drag({0, -80}, 4);
    EXPECT_FLOAT_EQ(v->innerContainerPosition().y, -800);
    // 2000 points are far more than the 800 of the range, so the content is held at 0 while the
    // finger goes on.
    drag({0, 2000}, 4);
    EXPECT_FLOAT_EQ(v->innerContainerPosition().y, 0);
    release();  // a fast throw into the end stops there
    settle(v);
    // Half a second more shows that nothing starts late and carries the content out of bounds.
    step(30);
    EXPECT_FLOAT_EQ(v->innerContainerPosition().y, 0);
    EXPECT_EQ(count(Event::BounceBottom), 0);
}

TEST_F(ScrollViewTest, AGlideThatLeavesTheBoundsBrakesHardAndSpringsBack) {
    ScrollView* v = makeView(Direction::Vertical, {300, 1200});
    press(middle);
    drag({0, 150}, 3);  // about 3000 points per second: a glide of 2100 with 650 left
    release();
    float furthest = 0;
    int frames = 0;
    // The first frame is stepped whatever the state, so a glide that never started shows up in the
    // checks below and not as an empty loop.
    while ((v->isAutoScrolling() || frames == 0) && frames < 600) {
        step();
        ++frames;
        furthest = std::max(furthest, v->innerContainerPosition().y);
    }
    EXPECT_GT(furthest, 0);
    // Without braking the glide would run 2100 - 650 = 1450 points past the end.
    EXPECT_LT(furthest, 150) << "braking keeps the overshoot to a small part of the glide left";
    EXPECT_LT(frames, 120);
    EXPECT_NEAR(v->innerContainerPosition().y, 0, 1e-3);
    EXPECT_EQ(count(Event::BounceBottom), 1);
    EXPECT_EQ(count(Event::AutoscrollEnded), 2) << "the glide and the bounce back each end once";
}

TEST_F(ScrollViewTest, AFingerThatRestedBeforeLiftingThrowsNothing) {
    ScrollView* v = makeView(Direction::Vertical, {300, 1200});
    press(middle);
    drag({0, 50}, 5);
    // The finger stays down while the clock moves on, so the earlier moves no longer count towards
    // the release speed.
    step(36);  // 0.6 s without moving
    release();
    EXPECT_FALSE(v->isAutoScrolling());
}

TEST_F(ScrollViewTest, ProgrammaticScrollsReachTheirTargetInTheirTime) {
    struct Case {
        const char* name;
        std::function<void(ScrollView*)> start;
        int frames;  // 0: immediate, no automatic scroll
        // Percentages run from the top over the 800 points of the range: 50 gives -800 + 400 =
        // -400 and 25 gives -600.
        float y;
    };
    const Case cases[] = {
        {"half way, linear", [](ScrollView* v) { v->scrollToPercentVertical(50, 0.5f, false); }, 30, -400},
        {"to the bottom, eased", [](ScrollView* v) { v->scrollToBottom(0.25f, true); }, 15, 0},
        {"back to the top", [](ScrollView* v) { v->scrollToTop(0.25f, true); }, 15, -800},
        {"jump to a quarter", [](ScrollView* v) { v->jumpToPercentVertical(25); }, 0, -600},
        {"jump to the bottom", [](ScrollView* v) { v->jumpToBottom(); }, 0, 0},
    };
    // One view serves the whole table, so the order of the cases matters: a scroll starts where
    // the case before it ended, as from the bottom back to the top.
    ScrollView* v = makeView(Direction::Vertical, {300, 1200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        c.start(v);
        if (c.frames > 0) {
            // Stops one frame short, so that both an early and a late end are caught: 0.5 s is 30
            // frames, still running after 29 and over after 30.
            step(c.frames - 1);
            EXPECT_TRUE(v->isAutoScrolling()) << "not before its time";
            step();
        }
        EXPECT_FALSE(v->isAutoScrolling());
        EXPECT_NEAR(v->innerContainerPosition().y, c.y, 1e-2);
        // A jump sets the position without an automatic scroll and so must not report the end of
        // one.
        EXPECT_EQ(count(Event::AutoscrollEnded), c.frames > 0 ? 1 : 0);
    }
}

TEST_F(ScrollViewTest, ScrollBarsFollowTheContentAndShrinkOutOfBounds) {
    struct Case {
        const char* name;
        Direction direction;
        Size inner;
        Vec2 position;
        Vec2 barAt;
        float length;
    };
    // Track 388 (vertical) or 288 (horizontal) long, 6 from the corners; the bar is 8 thick.
    const float v = 388.0f / 3;
    const Case cases[] = {
        {"at the top", Direction::Vertical, {300, 1200}, {0, -800}, {286, 394 - v}, v},
        {"at the bottom", Direction::Vertical, {300, 1200}, {0, 0}, {286, 6}, v},
        {"half way", Direction::Vertical, {300, 1200}, {0, -400}, {286, 394 - v - (388 - v) / 2}, v},
        {"50 past the top", Direction::Vertical, {300, 1200}, {0, -850}, {286, 394 - (v - 50)}, v - 50},
        {"50 past the bottom", Direction::Vertical, {300, 1200}, {0, 50}, {286, 6}, v - 50},
        {"horizontal, half way", Direction::Horizontal, {900, 400}, {-300, 0}, {6 + (288 - 96) / 2, 6}, 96},
        {"horizontal, 30 past the right", Direction::Horizontal, {900, 400}, {-630, 0}, {6 + 288 - 66, 6}, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        ScrollView* view = makeView(c.direction, c.inner);
        // The position may be set out of bounds directly, and no frame follows that could spring
        // it back. The bar loses one point of length for each point outside and stays at its end
        // of the track: 30 past the right leaves 96 - 30 = 66.
        view->setInnerContainerPosition(c.position);
        const bool horizontal = c.direction == Direction::Horizontal;
        engine::ScrollBar* bar = horizontal ? view->horizontalScrollBar() : view->verticalScrollBar();
        ASSERT_NE(bar, nullptr);
        // A view that scrolls along one axis has no bar for the other.
        EXPECT_EQ(horizontal ? view->verticalScrollBar() : view->horizontalScrollBar(), nullptr);
        EXPECT_NEAR(bar->positionX(), c.barAt.x, 1e-3);
        EXPECT_NEAR(bar->positionY(), c.barAt.y, 1e-3);
        EXPECT_NEAR(horizontal ? bar->contentSize().width : bar->contentSize().height, c.length, 1e-3);
    }
}

TEST_F(ScrollViewTest, AnAutoHidingBarShowsWhileTheContentMovesAndFadesAfterwards) {
    ScrollView* v = makeView(Direction::Vertical, {300, 1200});
    engine::ScrollBar* bar = v->verticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->visibleFraction(), 0) << "hidden until the content moves";
    press(middle);
    drag({0, 30}, 3);
    EXPECT_GT(bar->visibleFraction(), 0.9f);
    // The finger is still down but at rest, so the fade depends on the content and not on the
    // release. Six frames bring it to about half and six more to nothing, 0.2 s in total.
    step(6);
    EXPECT_GT(bar->visibleFraction(), 0.4f);
    EXPECT_LT(bar->visibleFraction(), 0.6f);
    step(6);
    EXPECT_EQ(bar->visibleFraction(), 0);
    release();

    v->setScrollBarAutoHideEnabled(false);
    // Switching off the hiding must bring a faded bar back to full.
    step(30);
    EXPECT_EQ(bar->visibleFraction(), 1);
}

TEST_F(ScrollViewTest, ADragThatBeganOnARowIsTakenOverPastTheDeadZone) {
    ScrollView* v = makeView(Direction::Vertical, {300, 1200});
    // Without inertia the release leaves the content where the finger put it, so the position read
    // before the later tap stays valid.
    v->setInertiaScrollEnabled(false);
    engine::Widget* row = engine::Widget::create();
    row->setContentSize({300, 100});
    row->setPosition(0, 1100);  // the top row, shown at y 400..500
    row->setTouchEnabled(true);
    v->innerContainer()->addChild(row);
    std::vector<engine::Widget::TouchEventType> rowEvents;
    row->addTouchEventListener([&](engine::Ref*, engine::Widget::TouchEventType t) { rowEvents.push_back(t); });

    press({250, 450});
    drag({0, 8}, 2);
    EXPECT_FLOAT_EQ(v->innerContainerPosition().y, -800) << "inside the dead zone nothing scrolls";
    EXPECT_TRUE(row->isHighlighted());
    drag({0, 24}, 3);  // the finger leaves the dead zone on the first of these moves
    // Only the 24 points of the second drag count. The 8 spent inside the dead zone are not made
    // up, so the content does not jump when the view takes over.
    EXPECT_FLOAT_EQ(v->innerContainerPosition().y, -800 + 24);
    EXPECT_FALSE(row->isHighlighted());
    release();
    EXPECT_EQ(rowEvents.back(), engine::Widget::TouchEventType::Cancelled);

    const float y = v->innerContainerPosition().y;
    // The row has moved up by 24 with the content, so the tap goes to the point on the row that
    // was pressed before.
    tap({250, 450 + 24 + 0});  // a tap on the same row scrolls nothing
    EXPECT_FLOAT_EQ(v->innerContainerPosition().y, y);
    EXPECT_EQ(rowEvents.back(), engine::Widget::TouchEventType::Ended);
}

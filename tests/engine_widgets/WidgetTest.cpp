// Touch claiming and propagation of the base widget.

#include "engine/input/EventDispatcher.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Widget.h"
#include "tests/engine_widgets/WidgetSceneTest.h"

#include <vector>

using engine::Vec2;
using engine::Widget;
using Type = engine::Widget::TouchEventType;

namespace {

// A container that records the touch steps its descendants pass up.
class RecordingLayout : public engine::Layout {
public:
    static RecordingLayout* create() { return engine::createObject<RecordingLayout>(); }
    // Does not call the base version, so the steps end here and go no further up. Types and
    // senders grow together: entry i of both belongs to the same step.
    void interceptTouchEvent(Type type, Widget* sender, engine::Touch*) override {
        types.push_back(type);
        senders.push_back(sender);
    }
    std::vector<Type> types;
    std::vector<Widget*> senders;
};

Widget* makeWidget(engine::Node* parent, Vec2 position, engine::Size size) {
    Widget* w = Widget::create();
    w->setContentSize(size);
    w->setPosition(position);
    // Touches are switched on here so that a test has to switch them off on purpose.
    w->setTouchEnabled(true);
    parent->addChild(w);
    return w;
}

}  // namespace

class WidgetTest : public WidgetSceneTest {};

TEST_F(WidgetTest, ClaimsOnlyTouchesItCanTake) {
    struct Case {
        const char* name;
        bool touchEnabled, enabled, ancestorVisible, clipping;
        Vec2 at;
        bool claimed;
        // Defaults to true, so only the row for a disabled ancestor has to name it.
        bool ancestorEnabled = true;
    };
    // The widget spans x 250..350, y 100..200; its clipping parent spans x 100..300.
    const Case cases[] = {
        {"inside", true, true, true, true, {260, 150}, true},
        {"touch switched off", false, true, true, true, {260, 150}, false},
        {"disabled", true, false, true, true, {260, 150}, false},
        {"ancestor hidden", true, true, false, true, {260, 150}, false},
        {"ancestor disabled", true, true, true, true, {260, 150}, false, false},
        {"beside the widget", true, true, true, true, {200, 150}, false},
        {"cut away by the clipping parent", true, true, true, true, {320, 150}, false},
        {"same point, parent not clipping", true, true, true, false, {320, 150}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        int heardBehind = 0;
        engine::RefPtr<engine::TouchListener> behind = engine::TouchListener::create();
        // Stands for whatever lies behind the widget: it belongs to the scene node and accepts any
        // touch that reaches it. Its count tells a swallowed touch from one that was let through.
        behind->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++heardBehind, true; };
        engine::EventDispatcher::instance().addListenerWithSceneGraphPriority(behind.get(), scene);

        engine::Layout* clip = engine::Layout::create();
        clip->setContentSize({200, 200});
        clip->setPosition(100, 50);
        clip->setClippingEnabled(c.clipping);
        clip->setVisible(c.ancestorVisible);
        clip->setEnabled(c.ancestorEnabled);
        scene->addChild(clip);
        // The parent's (100, 50) plus (150, 50) puts the widget at (250, 100). Its right half, x
        // 300..350, lies outside the parent, and the point at x 320 tests that part.
        Widget* w = makeWidget(clip, {150, 50}, {100, 100});
        w->setTouchEnabled(c.touchEnabled);
        w->setEnabled(c.enabled);
        std::vector<Type> heard;
        w->addTouchEventListener([&](engine::Ref*, Type t) { heard.push_back(t); });

        tap(c.at);
        // One heard step is enough to show the claim. The point at x 200 lies on the layout but
        // not on the widget, and the listener behind still hears it, so the layout itself claims
        // nothing.
        EXPECT_EQ(!heard.empty(), c.claimed);
        EXPECT_EQ(heardBehind, c.claimed ? 0 : 1) << "a claimed touch is swallowed";
        // The listener hangs on the scene, which outlives this pass, and it holds a reference to a
        // local counter. Left in place, it would be called in the next case after that counter is
        // gone.
        engine::EventDispatcher::instance().removeEventListener(behind.get());
    }
}

TEST_F(WidgetTest, PassesStepsUpToTheNearestWidgetOnceOutsideTheDeadZone) {
    RecordingLayout* top = RecordingLayout::create();
    top->setContentSize({720, 1280});
    scene->addChild(top);
    engine::Node* plain = engine::Node::create();  // not a widget: skipped on the way up
    top->addChild(plain);
    // With the plain node in between, the container is the widget's grandparent but still the
    // nearest widget above it.
    Widget* w = makeWidget(plain, {100, 100}, {100, 100});
    std::vector<Type> reported;
    w->addTouchEventListener([&](engine::Ref*, Type t) { reported.push_back(t); });

    press({150, 150});
    EXPECT_TRUE(w->isHighlighted());
    drag({8, 0}, 2);  // 8 points from the start: inside the dead zone
    ASSERT_EQ(top->types, std::vector<Type>{Type::Began});
    drag({4, 0}, 1);   // 12 points out
    // The distance to the start is 0 again, yet this move is passed up: leaving the dead zone once
    // opens it for the rest of the touch.
    drag({-12, 0}, 1); // back at the start: moves keep being passed once the finger left
    release();
    EXPECT_EQ(top->types, (std::vector<Type>{Type::Began, Type::Moved, Type::Moved, Type::Ended}));
    // The sender is the widget that was touched, not the node the step came through.
    for (Widget* s : top->senders) EXPECT_EQ(s, w);
    // Nobody took the gesture over, so the release still counts as a tap.
    EXPECT_EQ(reported.back(), Type::Ended);
    EXPECT_FALSE(w->isHighlighted());

    // A release away from the widget is a cancel.
    press({150, 150});
    // The finger goes to x 250 and then 350, past the widget's right edge at 200, so the highlight
    // drops before the release.
    drag({200, 0}, 2);
    EXPECT_FALSE(w->isHighlighted());
    release();
    EXPECT_EQ(reported.back(), Type::Cancelled);

    // Without propagation the ancestor hears nothing.
    top->types.clear();
    w->setPropagateTouchEvents(false);
    press({150, 150});
    // 30 points would leave the dead zone, so only the switch can keep the moves from the
    // ancestor.
    drag({0, 30}, 2);
    release();
    EXPECT_TRUE(top->types.empty());
}

TEST_F(WidgetTest, ATakenHighlightStaysOffUntilTheFingerLifts) {
    RecordingLayout* top = RecordingLayout::create();
    top->setContentSize({720, 1280});
    scene->addChild(top);
    Widget* w = makeWidget(top, {100, 100}, {100, 100});
    std::vector<Type> reported;
    w->addTouchEventListener([&](engine::Ref*, Type t) { reported.push_back(t); });

    press({150, 150});
    // Called by hand, since the recording container only listens and takes nothing over.
    w->cancelHighlightForGesture();
    // Moves inside the widget would normally keep it highlighted; after the cancel they must not
    // bring the highlight back.
    drag({5, 5}, 2);  // still inside the widget
    EXPECT_FALSE(w->isHighlighted());
    release();
    // The finger lifts on the widget, but a touch that lost its highlight this way must not count
    // as a tap.
    EXPECT_EQ(reported.back(), Type::Cancelled);

    press({150, 150});  // the next touch starts afresh
    EXPECT_TRUE(w->isHighlighted());
    release();
    EXPECT_EQ(reported.back(), Type::Ended);
}

TEST_F(WidgetTest, AWidgetRemovedByItsOwnCallbackHearsNoMore) {
    RecordingLayout* top = RecordingLayout::create();
    top->setContentSize({720, 1280});
    scene->addChild(top);
    Widget* w = makeWidget(top, {100, 100}, {100, 100});
    int calls = 0;
    w->addTouchEventListener([&](engine::Ref* sender, Type) {
        ++calls;
        // Runs during the first step of the touch, while that touch is still being dispatched to
        // the widget.
        static_cast<Widget*>(sender)->removeFromParent();
    });
    press({150, 150});
    // From here on the local pointer to the widget must not be used.
    step();  // the autorelease pool runs: nothing holds the widget any more
    // 40 points would be enough to leave the dead zone, so these moves and the release would reach
    // both the callback and the container if the widget still took part.
    drag({0, 40}, 3);
    release();
    EXPECT_EQ(calls, 1);
    // The container still hears the step during which the widget was removed, and nothing after
    // it.
    EXPECT_EQ(top->types, std::vector<Type>{Type::Began});
}

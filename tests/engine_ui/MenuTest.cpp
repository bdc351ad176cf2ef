/*
 * Drives menus with made-up touches and checks which item fires, which image it shows and whether
 * the touch goes on to a listener behind. The helpers build items that add their name to a shared
 * list and send one touch through the event dispatcher as it begins, moves and ends. Tests that
 * run a scene for several cases reset the engine before each one, because the dispatcher and the
 * scene manager are singletons and would carry listeners and scenes over. A few tests need no
 * touch and call the item or menu directly.
 */
#include "UiTest.h"

#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The item used throughout: 100 x 50 centred at (200, 300), so it covers x 150..250, y 275..325.
constexpr Vec2 kCentre{200, 300};
constexpr Vec2 kOutside{400, 300};

class MenuTest : public UiTest {
protected:
    // An item with plain image nodes of the size, recording its name in `fired` when activated.
    MenuItem* button(const std::string& name, Vec2 centre = kCentre, Size size = {100, 50}) {
        Node* normal = Node::create();
        normal->setContentSize(size);
        Node* pressed = Node::create();
        pressed->setContentSize(size);
        // The name is copied into the callback, since the argument may be gone by the time the
        // item fires. The list is reached through the fixture, so the item must not fire after the
        // fixture is destroyed.
        MenuItem* item = MenuItem::create(normal, pressed, nullptr, [this, name](MenuItem*) { fired.push_back(name); });
        item->setPosition(centre);
        return item;
    }

    // A node behind everything that claims every touch without swallowing it.
    void listenBehind(Scene* scene) {
        // Scene graph priority offers a touch to the nodes in front first, so at z -100 this one
        // hears it only if the menu lets it through.
        Node* node = Node::create();
        scene->addChild(node, -100);
        TouchListener* l = TouchListener::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            behindHeard = true;
            return true;
        };
        EventDispatcher::instance().addListenerWithSceneGraphPriority(l, node);
    }

    // Has to come before move and up, which send the same Touch object on; before the first press
    // there is none to use.
    void down(Vec2 p) {
        m_touch = Touch::create(0, p);
        EventDispatcher::instance().dispatchTouch(TouchPhase::Began, m_touch.get());
    }
    void move(Vec2 p) {
        m_touch->moveTo(p);
        EventDispatcher::instance().dispatchTouch(TouchPhase::Moved, m_touch.get());
    }
    // The touch ends wherever the last down or move left it.
    void up() { EventDispatcher::instance().dispatchTouch(TouchPhase::Ended, m_touch.get()); }
    // Down at one point, a move to the other and up there.
    void tap(Vec2 at, Vec2 releaseAt) {
        down(at);
        move(releaseAt);
        up();
    }
    // The move is sent even though the point is the same, so the menu goes through all three
    // phases.
    void tap(Vec2 at) { tap(at, at); }

    std::vector<std::string> fired;
    bool behindHeard = false;

private:
    RefPtr<Touch> m_touch;
};

}  // namespace

TEST_F(MenuTest, ActivatesOnceOnlyWhenPressedAndReleasedOnTheItem) {
    struct Case {
        const char* name;
        Vec2 press, release;
        size_t activations;
    };
    // {151, 276} and {249, 324} lie one point inside opposite corners of the item, and {200, 274}
    // one point below its bottom edge. Only rows with both ends inside the item activate it.
    const Case cases[] = {
        {"centre", kCentre, kCentre, 1},
        {"near the corner, slid inside", {151, 276}, {249, 324}, 1},
        {"outside", kOutside, kOutside, 0},
        {"just below the bottom edge", {200, 274}, {200, 274}, 0},
        {"pressed inside, released outside", kCentre, kOutside, 0},
        {"pressed outside, released inside", kOutside, kCentre, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetEngine();
        fired.clear();
        runScene()->addChild(Menu::create({button("a")}));
        tap(c.press, c.release);
        EXPECT_EQ(fired.size(), c.activations);
    }
}

TEST_F(MenuTest, PressedItemShowsItsSelectedImageWhileTheFingerIsOnIt) {
    MenuItem* item = button("a");
    runScene()->addChild(Menu::create({item}));
    // Looks at both images, so drawing one over the other does not pass as pressed.
    auto showsPressed = [&] { return item->selectedImage()->isVisible() && !item->normalImage()->isVisible(); };
    down(kCentre);
    EXPECT_TRUE(showsPressed());
    move(kOutside);
    EXPECT_FALSE(showsPressed());
    EXPECT_TRUE(item->normalImage()->isVisible());
    // Sliding off does not end the press: coming back shows the selected image again, and lifting
    // there still activates the item.
    move(kCentre + Vec2(10, 0));
    EXPECT_TRUE(showsPressed());
    up();
    EXPECT_FALSE(showsPressed());
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, MenuThatCannotTakeTheTouchLetsItThrough) {
    struct Case {
        const char* name;
        std::function<void(Node* parent, Menu*, MenuItem*)> setUp;
        bool activates;
    };
    const Case cases[] = {
        {"enabled and shown (swallows)", [](Node*, Menu*, MenuItem*) {}, true},
        {"item disabled", [](Node*, Menu*, MenuItem* i) { i->setEnabled(false); }, false},
        {"menu disabled", [](Node*, Menu* m, MenuItem*) { m->setEnabled(false); }, false},
        {"item hidden", [](Node*, Menu*, MenuItem* i) { i->setVisible(false); }, false},
        {"menu's parent hidden", [](Node* p, Menu*, MenuItem*) { p->setVisible(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetEngine();
        fired.clear();
        behindHeard = false;
        Scene* scene = runScene();
        listenBehind(scene);
        Node* parent = Node::create();
        scene->addChild(parent);
        MenuItem* item = button("a");
        Menu* menu = Menu::create({item});
        parent->addChild(menu);
        // Applied once the menu is in the running scene, so the change has to work on a menu that
        // is already listening.
        c.setUp(parent, menu, item);
        tap(kCentre);
        EXPECT_EQ(fired.size(), c.activates ? 1u : 0u);
        // Exactly one side gets the touch: an active menu swallows it, and one that cannot use it
        // must not block what lies behind.
        EXPECT_EQ(behindHeard, !c.activates);
    }
}

TEST_F(MenuTest, FrontMostOfOverlappingItemsWins) {
    struct Case {
        int zFirst, zSecond;
        const char* winner;
    };
    // Same z: the later item is drawn on top. A higher z is on top whatever the order.
    const Case cases[] = {{0, 0, "second"}, {1, 0, "first"}, {0, -1, "first"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winner);
        resetEngine();
        fired.clear();
        Menu* menu = Menu::create();
        menu->addChild(button("first"), c.zFirst);
        menu->addChild(button("second", kCentre + Vec2(30, 10)), c.zSecond);
        runScene()->addChild(menu);
        // The second item covers x 180..280, y 285..335, so the two share x 180..250, y 285..325.
        // This tap lands at (215, 305).
        tap(kCentre + Vec2(15, 5));  // inside both
        EXPECT_EQ(fired, std::vector<std::string>{c.winner});
    }
}

TEST_F(MenuTest, UpperMenuSwallowsTheTouchUnlessDisabled) {
    for (bool upperEnabled : {true, false}) {
        SCOPED_TRACE(upperEnabled ? "upper enabled" : "upper disabled");
        resetEngine();
        fired.clear();
        Scene* scene = runScene();
        // Both buttons cover the same area, so only the menus' z and enabled state can decide
        // which one fires.
        scene->addChild(Menu::create({button("lower")}), 1);
        Menu* upper = Menu::create({button("upper")});
        scene->addChild(upper, 2);
        upper->setEnabled(upperEnabled);
        tap(kCentre);
        EXPECT_EQ(fired, std::vector<std::string>{upperEnabled ? "upper" : "lower"});
    }
}

TEST_F(MenuTest, CallbackMayRemoveItsMenuOrReplaceTheScene) {
    struct Case {
        const char* name;
        std::function<void(Menu*)> action;
        // The menu listens once for itself, not through its item: removing the item leaves 1
        // listener, while removing the menu or its scene leaves 0.
        size_t listenersLeft;
    };
    const Case cases[] = {
        {"removes the menu", [](Menu* m) { m->removeFromParent(); }, 0},
        {"removes the item", [](Menu* m) { m->removeAllChildren(); }, 1},
        {"replaces the scene", [](Menu*) { SceneManager::instance().replaceScene(Scene::create()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetEngine();
        int calls = 0;
        Menu* menu = Menu::create();
        MenuItem* item = button("a");
        // The menu is captured as a plain pointer. A counted one would form a cycle, menu to item
        // to callback to menu, and neither would be freed.
        item->setCallback([&calls, menu, &c](MenuItem* sender) {
            ++calls;
            c.action(menu);
            // The sender and its menu are still alive here even though nothing else holds them.
            EXPECT_EQ(sender->tag(), 7);
            EXPECT_STREQ(menu->typeName(), "Menu");
        });
        // A value for the callback to read back after the removal, when a freed item might no
        // longer hold it.
        item->setTag(7);
        menu->addChild(item);
        runScene()->addChild(menu);
        // Until the pool is drained it also holds the new objects, and the check inside the
        // callback would pass without the touch handling keeping them alive.
        drainAutoreleasePool();  // only the tree holds the menu and the item now
        tap(kCentre);
        EXPECT_EQ(calls, 1);
        // A frame runs before the second tap and the listener count, so that work put off to a
        // frame is done by then.
        SceneManager::instance().stepFrame(1.0f / 60);
        tap(kCentre);  // the button is gone: nobody activates it again
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(EventDispatcher::instance().listenerCount(), c.listenersLeft);
    }
}

TEST_F(MenuTest, DisablingTheMenuMidPressDropsThePress) {
    MenuItem* item = button("a");
    Menu* menu = Menu::create({item});
    runScene()->addChild(menu);
    down(kCentre);
    // Disabling must deselect the item at once, before any further touch arrives.
    menu->setEnabled(false);
    EXPECT_FALSE(item->isSelected());
    // The finger lifts over the item, which would have activated it had the press survived.
    up();
    EXPECT_TRUE(fired.empty());
    menu->setEnabled(true);
    tap(kCentre);  // the menu is not stuck with the dropped press
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, ItemShowsOneImageForEachState) {
    struct Case {
        const char* name;
        bool withSelected, withDisabled, enabled, pressed;
        const char* shown;
    };
    const Case cases[] = {
        {"idle", true, true, true, false, "normal"},
        {"pressed", true, true, true, true, "selected"},
        {"pressed without a selected image", false, true, true, true, "normal"},
        {"disabled", true, true, false, false, "disabled"},
        {"disabled without a disabled image", true, false, false, false, "normal"},
        {"disabled items cannot be pressed", true, true, false, true, "disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* images[3] = {Node::create(), c.withSelected ? Node::create() : nullptr,
                           c.withDisabled ? Node::create() : nullptr};
        // Only the normal image gets a size, so the 80 x 40 below shows that the item takes its
        // size from that image.
        images[0]->setContentSize({80, 40});
        int calls = 0;
        MenuItem* item = MenuItem::create(images[0], images[1], images[2], [&calls](MenuItem*) { ++calls; });
        EXPECT_EQ(item->contentSize(), Size(80, 40));
        item->setEnabled(c.enabled);
        // Comes after setEnabled, so the last row presses an item that is already disabled.
        if (c.pressed) item->selected();
        const char* names[3] = {"normal", "selected", "disabled"};
        // Collects the name of each visible image, so two shown at once give a text such as
        // "normalselected" and fail.
        std::string shown;
        for (int i = 0; i < 3; ++i)
            if (images[i] && images[i]->isVisible()) shown += names[i];
        EXPECT_EQ(shown, c.shown);
        item->activate();
        EXPECT_EQ(calls, c.enabled ? 1 : 0);
    }
}

TEST_F(MenuTest, AlignItemsVerticallyStacksThemAroundTheOrigin) {
    Menu* menu = Menu::create({button("a", {}, {60, 50}), button("b", {}, {60, 30}), button("c", {}, {60, 20})});
    menu->alignItemsVertically(10);
    // 50 + 30 + 20 points of items and two gaps of 10: from y = 60 down to y = -60.
    std::vector<float> ys;
    // Positions are centres. The first item spans 60..10, centre 35; after a gap of 10 the second
    // spans 0..-30, centre -15; the third spans -40..-60, centre -50.
    for (Node* child : menu->children()) ys.push_back(child->positionY());
    EXPECT_EQ(ys, (std::vector<float>{35, -15, -50}));
}

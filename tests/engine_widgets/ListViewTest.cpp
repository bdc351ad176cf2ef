// List view: items laid out one after another, insertion and removal, and the selection of the
// touched row.

#include "engine/widgets/ListView.h"
#include "tests/engine_widgets/WidgetSceneTest.h"

#include <string>
#include <vector>

using engine::ListView;
using engine::Size;
using engine::Vec2;
using engine::Widget;
using Direction = engine::ScrollView::Direction;

namespace {

// Checks a list view's layout, its item bookkeeping and its row selection. The layout and
// bookkeeping tests keep the list outside the scene and read positions straight after the calls,
// with no frame stepped. The selection test puts a list into the scene, sends it touches and
// compares one log fed by both the list's own events and its widget events, so their order counts
// too.
Widget* item(Size size, Vec2 anchor = {0, 0}) {
    Widget* w = Widget::create();
    w->setContentSize(size);
    w->setAnchorPoint(anchor);
    return w;
}

}  // namespace

class ListViewTest : public WidgetSceneTest {};

TEST_F(ListViewTest, LaysItemsOutOneAfterAnotherWithTheMargin) {
    struct Case {
        const char* name;
        Direction direction;
        Size view;
        Size sizes[3];
        float margin;
        // The inner size is the sum of the items and the margins between them, but at least the
        // view: 100 + 50 + 120 + 2 * 10 = 290 gives 300, while margins of 30 give 330.
        Size inner;
        // Vertical content longer than the view is shifted down by the excess, 300 - 330 = -30, so
        // that its top edge meets the top of the view.
        Vec2 innerAt;
        // Vertical lists fill from the top, with y pointing up. In the first case item 0 sits at
        // 300 - 100 = 200, item 1 spans 140..190 with its anchor at 165, and item 2 starts at 140
        // - 10 - 120 = 10.
        Vec2 positions[3];
    };
    // The middle item is centred across the list and anchored at its centre.
    const Case cases[] = {
        {"vertical, shorter than the view", Direction::Vertical, {200, 300}, {{200, 100}, {150, 50}, {200, 120}}, 10,
         {200, 300}, {0, 0}, {{0, 200}, {100, 165}, {0, 10}}},
        {"vertical, longer: the top shows", Direction::Vertical, {200, 300}, {{200, 100}, {150, 50}, {200, 120}}, 30,
         {200, 330}, {0, -30}, {{0, 230}, {100, 175}, {0, 0}}},
        {"horizontal", Direction::Horizontal, {300, 200}, {{100, 200}, {50, 150}, {120, 200}}, 10, {300, 200}, {0, 0},
         {{0, 0}, {135, 100}, {170, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListView* list = ListView::create();
        list->setContentSize(c.view);
        list->setDirection(c.direction);
        list->setItemsMargin(c.margin);
        Widget* items[3] = {item(c.sizes[0]), item(c.sizes[1], {0.5f, 0.5f}), item(c.sizes[2])};
        for (Widget* w : items) list->pushBackCustomItem(w);
        EXPECT_EQ(list->innerContainerSize(), c.inner);
        EXPECT_EQ(list->innerContainerPosition(), c.innerAt);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->position(), c.positions[i]) << "item " << i;
    }
}

TEST_F(ListViewTest, InsertingAndRemovingKeepsOrderAndLayout) {
    ListView* list = ListView::create();
    list->setContentSize({200, 300});
    Widget* a = item({200, 100});
    Widget* b = item({200, 100});
    Widget* c = item({200, 100});
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    list->insertCustomItem(c, 1);
    EXPECT_EQ(list->getItems(), (std::vector<Widget*>{a, c, b}));
    EXPECT_EQ(list->getIndex(c), 1);
    EXPECT_EQ(list->getIndex(item({1, 1})), -1);
    EXPECT_EQ(list->getItem(3), nullptr);
    EXPECT_EQ(list->getItem(-1), nullptr);
    // Three rows of 100 fill the 300 exactly: a at 200, c at 100 and b at 0.
    EXPECT_EQ(c->position(), Vec2(0, 100));

    list->removeItem(0);
    EXPECT_EQ(list->getItems(), (std::vector<Widget*>{c, b}));
    EXPECT_EQ(c->position(), Vec2(0, 200)) << "the next item moves up to the top";
    // No frame is stepped in this test, so the autorelease pool has not run and the removed item
    // can still be asked for its parent.
    EXPECT_EQ(a->parent(), nullptr);
    list->pushBackCustomItem(c);  // already in the list: refused
    // Tells whether the second push was refused: the last item is then b and only c stays. Had c
    // been added twice, b would still be there.
    list->removeLastItem();
    EXPECT_EQ(list->getItems(), std::vector<Widget*>{c});
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
}

TEST_F(ListViewTest, ARowPressedAndReleasedBecomesTheSelection) {
    // A 200 x 300 list at (100, 100) showing its top: rows 0..2 show at y 300..400, 200..300
    // and 100..200; row 3 lies below the list, cut away.
    ListView* list = ListView::create();
    list->setContentSize({200, 300});
    list->setPosition(100, 100);
    scene->addChild(list);
    std::vector<Widget*> rows;
    for (int i = 0; i < 6; ++i) {
        Widget* row = item({200, 100});
        row->setTouchEnabled(true);
        list->pushBackCustomItem(row);
        rows.push_back(row);
    }
    // Six rows make 600 points in a view of 300, so the top shows with the content at -300. Row 0,
    // at 500 in the content, then lies at 100 + 500 - 300 = 300 in the scene.
    list->jumpToTop();
    Widget* button = item({50, 50});  // a widget inside row 1
    button->setTouchEnabled(true);
    button->setPosition(10, 10);
    rows[1]->addChild(button);

    std::vector<std::string> heard;
    // Both listeners write to the same log, which shows that the list reports the selection before
    // the matching widget event.
    list->addEventListener([&](engine::Ref* sender, ListView::EventType t) {
        EXPECT_EQ(sender, list);
        heard.push_back(t == ListView::EventType::SelectedItemStart ? "list start" : "list end");
    });
    list->addWidgetEventListener([&](engine::Ref*, int code) { heard.push_back("widget " + std::to_string(code)); });

    tap({200, 150});
    EXPECT_EQ(list->getCurSelectedIndex(), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"list start", "widget 0", "list end", "widget 1"}));

    heard.clear();
    // The button spans x 110..160 and y 210..260 in the scene, so this point is on it and the
    // touch reaches the list through the button and then row 1.
    tap({130, 230});
    EXPECT_EQ(list->getCurSelectedIndex(), 1) << "a widget inside a row selects the row";
    EXPECT_EQ(heard.size(), 4u);

    heard.clear();
    tap({200, 50});
    EXPECT_EQ(list->getCurSelectedIndex(), 1) << "a row cut away by the list takes no touch";
    EXPECT_TRUE(heard.empty());

    heard.clear();
    press({200, 350});
    // Moves of 10 points carry the finger out of the dead zone. The press has already selected row
    // 0, so the index changes although no end event follows.
    drag({0, 40}, 4);
    release();
    EXPECT_EQ(list->getCurSelectedIndex(), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"list start", "widget 0"})) << "a drag selects nothing";

    heard.clear();
    // Two seconds let the movement left by the drag die out; the jump then puts the rows back
    // where the next tap expects them.
    step(120);
    list->jumpToTop();
    // Row 2 still has its own touches switched on, so this shows that the list's setting alone
    // stops the selection.
    list->setTouchEnabled(false);
    tap({200, 150});
    EXPECT_EQ(list->getCurSelectedIndex(), 0);
    EXPECT_TRUE(heard.empty()) << "a list that takes no touches reports no selection";
}

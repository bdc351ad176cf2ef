/*
 * Keeps an ordered vector of items in step with the children of the scroll view's inner container,
 * and computes their positions from that order. Changes to the items, margin, direction or size
 * end in doLayout, which first sizes the container and then walks the items with a cursor. Touches
 * go through the scroll view first; after that the touched row is looked up and a selection may be
 * reported. The selected index is shifted on insertion and removal so that it keeps naming the
 * same row.
 */
#include "engine/widgets/ListView.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

ListView* ListView::create() { return createObject<ListView>(); }

bool ListView::init() { return ScrollView::init(); }

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<int>(m_items.size())); }

void ListView::insertCustomItem(Widget* item, int index) {
    if (!item) return;
    if (item->parent()) {
        logLine("list view: an item that already has a parent is not added");
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(m_items.size()));
    // The vector holds its own reference besides adding the item to the container; both must
    // change together, since layout and index lookups read the vector.
    m_items.insert(m_items.begin() + index, RefPtr<Widget>(item));
    innerContainer()->addChild(item);
    // With row 2 selected, inserting at 1 or at 2 pushes that row to 3.
    if (m_curSelectedIndex >= index) ++m_curSelectedIndex;
    doLayout();
}

void ListView::removeItem(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    // This extra reference keeps the item alive after the erase, until the container has let go of
    // it.
    RefPtr<Widget> item = m_items[static_cast<size_t>(index)];
    m_items.erase(m_items.begin() + index);
    innerContainer()->removeChild(item.get());
    // Removing the selected row clears the selection; removing an earlier one moves the index down
    // with its row.
    if (m_curSelectedIndex == index) m_curSelectedIndex = -1;
    else if (m_curSelectedIndex > index) --m_curSelectedIndex;
    doLayout();
}

void ListView::removeLastItem() { removeItem(static_cast<int>(m_items.size()) - 1); }

void ListView::removeAllItems() {
    // Children are detached while the vector still holds its references, so the pointers stay
    // valid through the loop.
    for (auto& item : m_items) innerContainer()->removeChild(item.get());
    m_items.clear();
    m_curSelectedIndex = -1;
    doLayout();
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> out;
    out.reserve(m_items.size());
    for (const auto& item : m_items) out.push_back(item.get());
    return out;
}

Widget* ListView::getItem(int index) const {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

int ListView::getIndex(const Widget* item) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item) return static_cast<int>(i);
    return -1;
}

void ListView::setItemsMargin(float margin) {
    m_margin = margin;
    doLayout();
}

void ListView::setDirection(Direction direction) {
    if (direction != Direction::Vertical && direction != Direction::Horizontal) {
        logOnce("list view: only vertical and horizontal lists exist; the direction is kept");
        return;
    }
    ScrollView::setDirection(direction);
    doLayout();
}

void ListView::setContentSize(Size size) {
    ScrollView::setContentSize(size);
    doLayout();
}

void ListView::doLayout() {
    // Resizing or turning the list may happen before the scroll view has made its container; there
    // is nothing to place yet.
    if (!innerContainer()) return;
    const bool vertical = direction() == Direction::Vertical;
    const Size view = contentSize();
    auto extent = [](const Widget* w) {
        const Size s = w->contentSize();
        // Scale counts by its absolute value, so a mirrored item still takes up positive space.
        return Size(s.width * std::fabs(w->scaleX()), s.height * std::fabs(w->scaleY()));
    };
    float length = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Size s = extent(m_items[i].get());
        length += (vertical ? s.height : s.width) + (i > 0 ? m_margin : 0);
    }
    setInnerContainerSize(vertical ? Size(view.width, length) : Size(length, view.height));
    // Read back because the scroll view enlarges the container to at least the view, and a
    // vertical list must start from that real top.
    const Size inner = innerContainerSize();

    // Each item's bottom-left corner goes to the cursor; its position follows from its anchor.
    float cursor = vertical ? inner.height : 0;
    // Example: a vertical view 200 high with items of 30 and 50 and a margin of 10 needs 90, but
    // the container becomes 200 high, so the bottoms land at 170 and 110.
    for (auto& item : m_items) {
        const Size s = extent(item.get());
        Vec2 corner;
        if (vertical) {
            cursor -= s.height;
            corner = {(inner.width - s.width) * 0.5f, cursor};
            cursor -= m_margin;
        } else {
            corner = {cursor, (inner.height - s.height) * 0.5f};
            cursor += s.width + m_margin;
        }
        const Vec2 anchor = item->anchorPoint();
        item->setPosition(corner.x + anchor.x * s.width, corner.y + anchor.y * s.height);
    }
}

Widget* ListView::itemContaining(Widget* widget) const {
    // The sender may sit deep inside a row, so the climb goes on until a widget's parent is the
    // inner container.
    for (Widget* w = widget; w; w = w->widgetParent())
        if (w->parent() == innerContainer()) return w;
    return nullptr;
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Listeners called below may drop the last outside reference to the list.
    RefPtr<ListView> keep(this);
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (!isTouchEnabled() || type == TouchEventType::Moved || !sender) return;
    if (Widget* item = itemContaining(sender)) m_curSelectedIndex = getIndex(item);
    if (sender->isHighlighted()) selectedItemEvent(type);
}

void ListView::selectedItemEvent(TouchEventType type) {
    RefPtr<ListView> keep(this);
    const EventType event = type == TouchEventType::Began ? EventType::SelectedItemStart : EventType::SelectedItemEnd;
    if (m_listCallback) m_listCallback(this, event);
    if (widgetEventCallback()) widgetEventCallback()(this, static_cast<int>(event));
}

}  // namespace engine

#pragma once
// A scroll view whose inner container lays its items out one after another: top to bottom in a
// vertical list, left to right in a horizontal one, `itemsMargin` points apart, each centred
// across the list. The container is as long as the items (at least the view). A press and a
// release on an item (a row) that is still highlighted are reported as the start and the end of
// a selection, and the row becomes the current selected index.

#include "engine/widgets/ScrollView.h"

#include <vector>

namespace engine {

class ListView : public ScrollView {
public:
    enum class EventType { SelectedItemStart = 0, SelectedItemEnd = 1 };
    using ListViewCallback = std::function<void(Ref*, EventType)>;

    // An empty vertical list of zero size (autoreleased).
    static ListView* create();
    // Initialisation step run by create(); subclasses extend it.
    bool init() override;
    ListView() = default;

    // Appends an item (the list takes a reference); an item that already has a parent is refused.
    void pushBackCustomItem(Widget* item);
    // Inserts an item before the one at `index` (clamped to 0..count).
    void insertCustomItem(Widget* item, int index);
    // Removes the item at `index`; out of range does nothing.
    void removeItem(int index);
    // Removes the last item, if any.
    void removeLastItem();
    // Removes every item.
    void removeAllItems();
    // The items in list order.
    std::vector<Widget*> getItems() const;
    // The item at `index`, or nullptr.
    Widget* getItem(int index) const;
    // The index of an item, or -1.
    int getIndex(const Widget* item) const;
    // The item last pressed or released, -1 before any.
    int getCurSelectedIndex() const { return m_curSelectedIndex; }
    // Space between neighbouring items.
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_margin; }

    // Sizes the inner container to the items and places them; runs after every change of the
    // items, the margin, the size or the direction, and may be called after an item was resized.
    virtual void doLayout();
    // Lists run along one axis: Vertical or Horizontal (other values are refused).
    void setDirection(Direction direction) override;
    // Resizes the view and lays the items out again.
    void setContentSize(Size size) override;

    // Replaces the listener told of selections.
    void addEventListener(ListViewCallback callback) { m_listCallback = std::move(callback); }
    // Lets the scroll view drive the gesture, then records and reports the selection of the row
    // the touch went down on (only while the list takes touches).
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    const char* typeName() const override { return "ListView"; }

protected:
    // The item (a child of the inner container) that is the widget or holds it, or nullptr.
    Widget* itemContaining(Widget* widget) const;
    void setCurSelectedIndex(int index) { m_curSelectedIndex = index; }
    // Reports a selection start (press) or end (any other step) to the list listener and to
    // the generic widget callback.
    void selectedItemEvent(TouchEventType type);

private:
    std::vector<RefPtr<Widget>> m_items;
    float m_margin = 0;
    int m_curSelectedIndex = -1;
    ListViewCallback m_listCallback;
};

}  // namespace engine

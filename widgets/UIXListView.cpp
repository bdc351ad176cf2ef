/*
 * Reports presses and releases on list rows, and lets the list's holder drive its scrolling by
 * hand. A row touch goes through the scroll view's handling first, then updates the current index
 * and is passed to both callbacks. The remaining methods hand their work to the engine's base
 * classes.
 */
#include "widgets/UIXListView.h"

UIXListView* UIXListView::create() { return engine::createObject<UIXListView>(); }

UIXListView::~UIXListView() = default;

bool UIXListView::init() { return ListView::init(); }

void UIXListView::doLayout() { ListView::doLayout(); }

void UIXListView::setDirection(Direction direction) { ListView::setDirection(direction); }

void UIXListView::addEventListener(const ItemEventCallback& callback) { itemEventListener = callback; }

void UIXListView::interceptTouchEvent(TouchEventType touchEventType, engine::Widget* sender, engine::Touch* touch) {
    // Holds a reference for the whole call, so the list outlives a callback that releases it.
    engine::RefPtr<UIXListView> keep(this);
    ScrollView::interceptTouchEvent(touchEventType, sender, touch);
    if (touchEventType == TouchEventType::Moved || !sender) return;
    // When the sender lies in no row, the current index keeps its earlier value.
    if (engine::Widget* row = itemContaining(sender)) setCurSelectedIndex(getIndex(row));
    if (sender->isHighlighted()) selectedItemEvent(touchEventType, touch);
}

void UIXListView::selectedItemEvent(TouchEventType touchEventType, engine::Touch* touch) {
    engine::RefPtr<UIXListView> keep(this);
    const EventType type =
        touchEventType == TouchEventType::Began ? EventType::SelectedItemStart : EventType::SelectedItemEnd;
    if (itemEventListener) itemEventListener(this, type, touch);
    if (widgetEventCallback()) widgetEventCallback()(this, static_cast<int>(type));
}

void UIXListView::cb_handlePressLogic(engine::Touch* touch) { ScrollView::handlePressLogic(touch); }

void UIXListView::cb_handleMoveLogic(engine::Touch* touch) { ScrollView::handleMoveLogic(touch); }

void UIXListView::cb_handleReleaseLogic(engine::Touch* touch) { ListView::handleReleaseLogic(touch); }

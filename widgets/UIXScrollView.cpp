/*
 * Passes indicator calls on to the base class's horizontal bar and keeps no state of its own.
 */
#include "widgets/UIXScrollView.h"

UIXScrollView* UIXScrollView::create() { return engine::createObject<UIXScrollView>(); }

UIXScrollView::~UIXScrollView() = default;

bool UIXScrollView::init() { return ScrollView::init(); }

void UIXScrollView::setScrollPos(engine::Vec2 outOfBoundary) {
    // The bar is looked up on every call, so no pointer to it can go stale here.
    if (engine::ScrollBar* bar = horizontalScrollBar()) bar->onScrolled(outOfBoundary);
}

void UIXScrollView::setScrollbarVisible(bool flag) {
    if (engine::ScrollBar* bar = horizontalScrollBar()) bar->setVisible(flag);
}

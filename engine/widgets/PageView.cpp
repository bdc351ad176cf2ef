/*
 * Builds paging on top of the list: each page is given the view's size, so page n is shown when
 * the inner container's x is minus n view widths. Jumps write that position at once, while snaps
 * go through the scroll view's automatic scroll. The release handler replaces the scroll view's
 * bounce and inertia with the choice of a target page. The current index is set as soon as a
 * target is known, before the scroll arrives.
 */
#include "engine/widgets/PageView.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

PageView* PageView::create() { return createObject<PageView>(); }

bool PageView::init() {
    if (!ListView::init()) return false;
    setDirection(Direction::Horizontal);
    setScrollBarEnabled(false);
    return true;
}

void PageView::addPage(Widget* page) { insertPage(page, static_cast<int>(getItems().size())); }

void PageView::insertPage(Widget* page, int index) {
    if (!page || page->parent()) {
        logLine("page view: a missing page or one that already has a parent is not added");
        return;
    }
    // Sized before insertion, because the list measures the page as it lays it out.
    page->setContentSize(contentSize());
    insertCustomItem(page, index);
    if (m_currentPageIndex < 0) m_currentPageIndex = 0;
    showCurrentPage();
}

void PageView::removePage(Widget* page) { removePageAtIndex(getIndex(page)); }

void PageView::removePageAtIndex(int index) {
    const int count = static_cast<int>(getItems().size());
    if (index < 0 || index >= count) return;
    removeItem(index);
    // After one removal the last valid index is count - 2: with three pages and index 2 it becomes
    // 1, and with a single page it becomes -1.
    m_currentPageIndex = std::min(m_currentPageIndex, count - 2);
    showCurrentPage();
}

void PageView::removeAllPages() {
    removeAllItems();
    m_currentPageIndex = -1;
    showCurrentPage();
}

void PageView::showCurrentPage() {
    stopAutoScroll();
    // Index -1 is treated as page 0 here, so an empty view rests at x 0.
    setInnerContainerPosition({pagePositionX(std::max(0, m_currentPageIndex)), innerContainerPosition().y});
}

void PageView::setCurrentPageIndex(int index) {
    if (index < 0 || index >= static_cast<int>(getItems().size())) {
        logLine("page view: no page " + std::to_string(index));
        return;
    }
    m_currentPageIndex = index;
    showCurrentPage();
}

void PageView::scrollToPage(int index) {
    if (index < 0 || index >= static_cast<int>(getItems().size())) {
        logLine("page view: no page " + std::to_string(index));
        return;
    }
    m_currentPageIndex = index;
    startAutoScrollToDestination({pagePositionX(index), innerContainerPosition().y}, kPageSnapDuration, true);
}

void PageView::addEventListener(PageViewCallback callback) {
    m_pageCallback = std::move(callback);
    ScrollView::addEventListener([this](Ref*, ScrollView::EventType type) {
        // The member is read when the event arrives, so a callback set later through
        // setPageEventCallback is used without installing the listener again.
        if (type == ScrollView::EventType::AutoscrollEnded && m_pageCallback) m_pageCallback(this, EventType::Turning);
    });
}

void PageView::setDirection(Direction direction) {
    if (direction != Direction::Horizontal) {
        logOnce("page view: pages run horizontally; the direction is kept");
        // A refused direction still falls through to Horizontal when the view isn't horizontal
        // yet.
        if (this->direction() == Direction::Horizontal) return;
    }
    ListView::setDirection(Direction::Horizontal);
}

void PageView::setContentSize(Size size) {
    // Pages are resized first, since the base call lays them out by their sizes.
    for (Widget* page : getItems()) page->setContentSize(size);
    ListView::setContentSize(size);
    if (m_currentPageIndex >= 0) showCurrentPage();
}

void PageView::handleReleaseLogic(Touch* touch) {
    recordRelease(touch);
    const int count = static_cast<int>(getItems().size());
    const float width = contentSize().width;
    // Leaves early so that the width can be divided by and the clamp range isn't empty.
    if (count == 0 || width <= 0) return;
    const float shown = -innerContainerPosition().x / width;
    int target = std::clamp(static_cast<int>(std::lround(shown)), 0, count - 1);
    const float speed = calculateTouchMoveVelocity().x;
    // Example: with 1.3 pages scrolled past, a slow release rounds to page 1, a fast flick to the
    // left gives page 2 and one to the right page 1.
    if (std::fabs(speed) >= kFlickSpeed) {
        // A flick to the left brings in the page to the right of what is shown, and the reverse;
        // the small tolerance keeps a page that is shown exactly from counting as passed.
        const float next = speed < 0 ? std::ceil(shown - 1e-3f) : std::floor(shown + 1e-3f);
        target = std::clamp(static_cast<int>(next), 0, count - 1);
    }
    scrollToPage(target);
}

}  // namespace engine

#pragma once
// A horizontal list of pages, each as wide as the page view, shown one at a time. A drag moves
// the pages with the finger; on release they snap, by an automatic scroll, to the nearest page,
// or after a fast flick to the neighbour of the current page in the flick's direction. The
// page-turn event follows the end of every automatic scroll, also one that ends on the page it
// started from; jumping to a page (setCurrentPageIndex) is no automatic scroll and reports
// nothing.

#include "engine/widgets/ListView.h"

namespace engine {

class PageView : public ListView {
public:
    enum class EventType { Turning = 0 };
    using PageViewCallback = std::function<void(Ref*, EventType)>;

    // Seconds a snap to a page takes.
    static constexpr float kPageSnapDuration = 0.3f;
    // Release speed (points per second) from which a drag counts as a flick to the next page.
    static constexpr float kFlickSpeed = 600.0f;

    // An empty page view of zero size (autoreleased); it has no scroll bar.
    static PageView* create();
    // Initialisation step run by create(); subclasses extend it.
    bool init() override;
    PageView() = default;

    // Appends a page, sized to the page view.
    void addPage(Widget* page);
    // Inserts a page before the one at `index`, sized to the page view.
    void insertPage(Widget* page, int index);
    // Removes a page; the current page index stays where it was as far as pages remain.
    void removePage(Widget* page);
    void removePageAtIndex(int index);
    // Removes every page; the current page index becomes -1.
    void removeAllPages();

    // The page shown (or being snapped to), -1 when there are no pages.
    int getCurrentPageIndex() const { return m_currentPageIndex; }
    // Shows the page at once, without an automatic scroll or an event; out of range is refused.
    void setCurrentPageIndex(int index);
    // Snaps to the page by an automatic scroll; out of range is refused.
    void scrollToPage(int index);

    // Replaces the page-turn callback; it is installed as the scroll-view listener and told of
    // every end of an automatic scroll.
    void addEventListener(PageViewCallback callback);

    // Page views run horizontally; other directions are refused.
    void setDirection(Direction direction) override;
    // Resizes the view and its pages.
    void setContentSize(Size size) override;
    // Snaps to the nearest page, or to the next one after a flick.
    void handleReleaseLogic(Touch* touch) override;

    const char* typeName() const override { return "PageView"; }

protected:
    // The inner container x that shows the page.
    float pagePositionX(int index) const { return -contentSize().width * static_cast<float>(index); }
    // The callback given to addEventListener.
    const PageViewCallback& pageEventCallback() const { return m_pageCallback; }
    void setPageEventCallback(PageViewCallback callback) { m_pageCallback = std::move(callback); }

private:
    void showCurrentPage();

    int m_currentPageIndex = -1;
    PageViewCallback m_pageCallback;
};

}  // namespace engine

#pragma once
// A scroll view that only shows a scroll indicator: the puzzle scene scrolls its tray itself and
// mirrors the offset here, then tells the horizontal indicator how far the content lies out of
// bounds so the bar is placed and sized like that of a real scroll.

#include "engine/widgets/ScrollView.h"

class UIXScrollView : public engine::ScrollView {
public:
    // A new scroll view (autoreleased), or nullptr when it cannot be set up.
    static UIXScrollView* create();
    UIXScrollView() = default;
    ~UIXScrollView() override;
    bool init() override;

    // Re-places and resizes the horizontal indicator, when there is one, for content lying
    // `outOfBoundary` beyond its bounds.
    void setScrollPos(engine::Vec2 outOfBoundary);
    // Shows or hides the horizontal indicator, when there is one.
    void setScrollbarVisible(bool flag);
};

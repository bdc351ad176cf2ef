// The tray's scroll indicator: a scroll view that takes no touches itself and only mirrors the
// tray's scroll offset with a white bar under the tray.

#include "game/GameLayer.h"

#include "engine/core/Color.h"
#include "widgets/UIXScrollView.h"

namespace {
constexpr float kIndicatorWidth = 700;
constexpr float kIndicatorHeight = 40;
constexpr uint8_t kBarOpacity = 70;
}  // namespace

void GameLayer::tray_indicator_setup() {
    if (!trayScrollBar) {
        UIXScrollView* view = UIXScrollView::create();
        if (!view) return;
        view->setContentSize({kIndicatorWidth, kIndicatorHeight});
        view->setDirection(engine::ScrollView::Direction::Horizontal);
        view->setTouchEnabled(false);
        view->setScrollBarEnabled(true);
        view->setScrollBarColor(engine::Color3B::white());
        view->setScrollBarOpacity(kBarOpacity);
        addChild(view, kPieceZ);
        trayScrollBar = view;
    }
    trayScrollBar->setInnerContainerSize({trayContentWidth, kIndicatorHeight});
    trayScrollBar->setPosition(visibleOrigin.x + 10, visibleOrigin.y + 70);
    trayScrollBar->setInnerContainerPosition({0, 0});
    tray_indicator_enable(false);
}

void GameLayer::tray_indicator_enable(bool on) {
    if (trayScrollBar) trayScrollBar->setEnabled(on);
}

#pragma once
// The more-games scene: the catalogue's background, twelve of its games as icon buttons on their
// plates (two rows of six or four rows of three), a badge on the games already installed, a
// close button, a more-games button (the maker's homepage) and a pulsing start button. The
// close and start buttons and the back key continue to the title; an icon opens its game's
// store page.

#include "engine/core/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "more/MoreManager.h"

namespace engine {
class Scene;
}

class MoreLayer : public engine::Layer {
public:
    // Tags of the scene's nodes, for tests and the driver's tree. Icon n is kIconTag + n (and its
    // plate and badge likewise), counted from the bottom row, left to right.
    static constexpr int kBackgroundTag = 1;
    static constexpr int kCloseTag = 2;
    static constexpr int kMoreTag = 3;
    static constexpr int kStartTag = 4;
    static constexpr int kIconTag = 100;
    static constexpr int kPlateTag = 200;
    static constexpr int kBadgeTag = 300;
    // The icon of an installed game is drawn at this opacity (of 255).
    static constexpr int kInstalledOpacity = 75;

    static engine::Scene* scene();
    bool init() override;
    void onEnter() override;
    const char* typeName() const override { return "MoreLayer"; }

    // The start and close buttons: continue to the title.
    void menuStartCallback();
    // The more-games button: the maker's homepage.
    void menuMoreCallback();
    // An icon: that game's store page.
    void menuItemsCallback(int index);

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    _IconInfo moreIcons[MoreManager::kSceneIcons];
    engine::RefPtr<engine::KeyListener> moreKeyListener;

private:
    void build_icons(float scale, int screen);
    void build_buttons(float scale, int screen);
    void continueToTitle();

    _MoreEtcImgInfo m_etc;
    bool m_leaving = false;
};

#pragma once
// The picture selection scene: the catalogue in three tabs (ten first pictures, a hundred
// pictures, fifty photo slots), each a list of rows in a page view that turns sideways; the
// popups that choose a piece level and the options, buy a locked picture, buy hints, tell of too
// few rubies; the launch of a game; the way back to the title. It builds its fixed screen and
// popups at once and shows a loading bar, dimmed and deaf, until every thumbnail has arrived
// from the texture cache's workers; the 0.1 s timer then builds the lists and the page view in
// one go, and afterwards reports progress, takes in photos and turns the preview.
//
// The source is split by concern: SelectLayer.cpp (fields, build, timer, leaving),
// SelectLayerList.cpp (thumbnails, rows, the item callback and its hit test, tabs and pages),
// SelectLayerPopups.cpp (popup contents, opening and closing, their buttons, the back key, the
// launch and the way back to the title), SelectLayerPhotos.cpp (the photo slots: the scan at
// creation, the slot purchase, the photo source and the import of a delivered photo). Fields
// keep the names the selection code uses and are public so that the handlers, the tests and the
// driver read one model.

#include "engine/core/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressBar.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/PageView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Label;
class Layout;
class Scene;
class Texture;
class Touch;
}  // namespace engine

class UIXListView;
class UIXPageView;

class SelectLayer : public engine::Layer {
public:
    using SpritePtr = engine::RefPtr<engine::Sprite>;

    // Popup identifiers kept in ex_cPopup.
    enum PopupId {
        kPieceCountPopup = 9,
        kPieceChoicePopup = 10,
        kPictureBuyPopup = 11,
        kHintBuyPopup = 12,
        kSlotBuyPopup = 13,
        kPhotoSourcePopup = 14,
        kNoRubyPopup = 15,
    };
    // Button tags of the popups and the top bar.
    enum Button {
        kBackButton = 0,
        kCloseButton = 1,
        kHintsButton = 18,
        kRotationButton = 19,
        kNoGridButton = 20,
        kStartButton = 21,
        kBuyButton = 22,
        kCameraButton = 23,
        kGalleryButton = 24,
        kLevelButton = 25,  // 25..28 for levels 0..3
    };
    // Tags of nodes inside the popups.
    enum PopupTag {
        kPictureTag = 0,
        kGridOverlayTag = 1,
        kSpinCheckTag = 2,
        kGridCheckTag = 3,
        kLevelTitleTag = 4,
        kHintIconTag = 5,
        kSlotIconTag = 6,
        kLevelMenuTag = 7,
        kRubyIconTag = 8,
        kRubyBarTag = 9,
        kButtonMenuTag = 10,
        kSeparatorTag = 11,  // 11..13
        kLabelTag = 14,
        kTitleTag = 15,
    };
    // Tags inside a row: the thumbnail, the lock and the add icon.
    static constexpr int kThumbTag = 0;
    static constexpr int kLockTag = 99;
    static constexpr int kAddTag = 100;
    // Z-orders of the scene.
    static constexpr int kPopupZ = 11;
    static constexpr int kDimZ = 10;
    // Prices in rubies.
    static constexpr int kPicturePrice = 50;
    static constexpr int kHintPrice = 20;
    static constexpr int kHintsBought = 10;
    static constexpr int kSlotPrice = 30;

    // A scene holding a built SelectLayer.
    static engine::Scene* scene();
    // The image files of the fixed screen, the popups and the loading display, which every
    // build loads, and the grid and level titles popup 1 adds when it opens: the scene before
    // the first visit can have them decoded on the texture cache's workers, and they stay cached
    // while the player is away.
    static std::vector<std::string> buildImages();
    SelectLayer();
    // Drops the textures nothing uses any more (this scene's thumbnails and pictures).
    ~SelectLayer() override;
    // The fixed screen, the popups (hidden), the listeners (off), the thumbnail requests, the
    // timer and the music.
    bool init() override;
    const char* typeName() const override { return "SelectLayer"; }

    // --- timer and leaving (SelectLayer.cpp) ---------------------------------------------------
    // Loading: builds the lists and pages once every thumbnail has arrived. Ready: progress
    // reports, the photo import step and the preview's turn.
    void cb_SelectTimer(float dt);
    // Stops the music (when asked), actions, the timer and all input, and empties the lists.
    void pre_replaceScene(bool stopMusic);
    // True from the moment the lists exist.
    bool isReady() const { return pageView != nullptr; }

    // --- catalogue (SelectLayerList.cpp) --------------------------------------------------------
    // Thumbnail arrivals of tabs 0, 1 and 2 (the texture cache calls them on the engine thread).
    void cb_Imageloading_1(engine::Texture* texture);
    void cb_Imageloading_2(engine::Texture* texture);
    void cb_Imageloading_3(engine::Texture* texture);
    // Builds the three lists from the thumbnails and the star table.
    void make_listview();
    // Starts decoding the images of the rows' template sprites on the texture cache's workers.
    void prefetch_row_images();
    // Press and release of a row of any list.
    void cb_SelectedItemEvent(engine::Ref* sender, engine::ListView::EventType type, engine::Touch* touch);
    // What a released touch on a playable row means; `point` in the row's coordinates.
    void layer_touched_proc(engine::Vec2 point, engine::Sprite* sprite);
    // A new sprite of the full picture of row ex_nSelectIdx of currentTab (nullptr when it does
    // not load).
    engine::Sprite* getSelectedSprite();
    // Tab buttons.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    // The page view turned (or snapped back).
    void cb_PageViewEvent(engine::Ref* sender, engine::PageView::EventType type);
    // Switches to tab `tab` as its button does.
    void tab_select(int tab);
    // The tab buttons and the marker for `tab`.
    void tab_show(int tab);

    // --- popups (SelectLayerPopups.cpp) ---------------------------------------------------------
    void popup_visible(engine::Sprite* popup, signed char id);
    void popup_invisible(engine::Sprite* popup);
    void popup1_visible(engine::Sprite* sprite, int level);
    void popup2_visible(int mode, engine::Sprite* sprite);
    void popup3_visible(int mode);
    void cb_SelectPopup1Btn_touched(engine::Ref* sender);
    void cb_SelectPopup2Btn_touched(engine::Ref* sender);
    void cb_SelectPopup3Btn_touched(engine::Ref* sender);
    void cb_SelectPopup4Btn_touched(engine::Ref* sender);
    void cb_SelectMainBtn_touched(engine::Ref* sender);
    // Shows ex_nRuby right-aligned in six digit sprites.
    void viewRubyView(const std::vector<SpritePtr>& digits);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // Stores the choice and replaces the scene by the puzzle.
    void game_start();
    // Back to the title with the music playing on.
    void title_return();

    // --- photo slots (SelectLayerPhotos.cpp) ----------------------------------------------------
    // Finds the photos of used slots again: requests their thumbnails, or shows a slot whose
    // thumbnail file has gone as empty.
    void photo_scan();
    // A touch on a locked (99) or empty (100) photo slot.
    void photo_slot_touched(signed char state);
    // Each ready tick: takes in a photo the host delivered (its row changes once both of its
    // images have decoded).
    void photo_import_step();

    // --- geometry ------------------------------------------------------------------------------
    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    float digitRectX = 0;  // x of the digits inside the "timenum.webp" frame
    float hintDigitX = 0;  // x of the digits inside the "hintnum.webp" frame
    float buyDigitX = 0;   // x of the digits inside the "buynum.webp" frame
    engine::Vec2 lineFrameOrigin;

    // --- catalogue -----------------------------------------------------------------------------
    uint8_t currentTab = 0;
    std::vector<engine::RefPtr<engine::Texture>> rowImages;  // the row templates' textures, until the lists exist
    std::vector<SpritePtr> thumbSprites;  // 160: tab 0, tab 1, tab 2, in row order, until the lists exist
    uint8_t thumbsLoaded[3] = {0, 0, 0};
    uint8_t importThumbsRequested = 0;
    std::vector<engine::RefPtr<UIXListView>> listViews;  // 3, from make_listview on
    UIXPageView* pageView = nullptr;                     // a child of the layer once loading ends
    SpritePtr tabOnSprites[3], tabOffSprites[3], tabMarker;
    float tabCentreX[3] = {0, 0, 0};
    float tabCentreY = 0;

    // --- screen --------------------------------------------------------------------------------
    engine::RefPtr<engine::Menu> topMenu;
    engine::RefPtr<engine::TouchListener> touchListener;
    engine::RefPtr<engine::KeyListener> keyListener;
    SpritePtr dimLayer;
    SpritePtr loadingSprite;
    engine::RefPtr<engine::ProgressBar> loadingBar;
    std::vector<SpritePtr> rubyDigits;  // 6, top bar
    std::vector<SpritePtr> starDigits;  // the star total, drawn once

    // --- popups --------------------------------------------------------------------------------
    SpritePtr popup1, popup2, popup3, popup4;
    engine::RefPtr<engine::MenuItem> startItem;
    engine::RefPtr<engine::MenuItem> popup2BuyItem, popup3BuyItem, cameraItem, galleryItem;
    std::vector<SpritePtr> hintDigits;         // 2
    std::vector<SpritePtr> popup2RubyDigits;   // 6
    std::vector<SpritePtr> popup3RubyDigits;   // 6
    std::vector<SpritePtr> popup2PriceDigits;  // 3
    std::vector<SpritePtr> popup3PriceDigits;  // 3
    std::vector<SpritePtr> hintAmountDigits;   // 3
    int spinTicks = 0;
    bool leaving = false;

private:
    // Points at this layer until it is destroyed: thumbnail requests that are still on their way
    // then find it empty and change nothing.
    std::shared_ptr<SelectLayer*> m_alive = std::make_shared<SelectLayer*>(this);
    // A texture callback for this layer that does nothing once the layer has gone.
    std::function<void(engine::Texture*)> thumbnail_callback(int tab);
    // Build steps.
    void build_top_bar();
    void build_tabs();
    void build_popups();
    void build_popup1();
    void build_popup2();
    void build_popup3();
    void build_popup4();
    void build_loading();
    void build_listeners();
    void request_thumbnails();
    // A thumbnail that did not load counts as arrived; its row shows an empty frame.
    void thumbnail_failed(int tab);
    // The loading phase ends: lists, pages, input on, the last picture reopened.
    void loading_done();
    void reopen_last_picture();
    // Input on or off for the loading phase and the popups.
    void input_enable(bool on);
    // One row of a list.
    engine::Layout* make_row(int tab, int row, const std::vector<SpritePtr>& templates);
    // Fills a row with its thumbnail and four piece buttons with their stars.
    void fill_playable_row(engine::Layout* row, engine::Node* thumbnail, int starByte,
                           const std::vector<SpritePtr>& templates);
    // A digit sprite on a strip frame showing cell `cell` of `cellW` x `cellH` cells from x0.
    SpritePtr digit_sprite(const std::string& frame, float x0, int cell, float cellW, float cellH);
    // A label in the popups' font.
    engine::Label* popup_label(const std::string& text);
    // The language text k.
    static std::string lang_text(int k);
    // Shows the two-digit hint count in popup 1.
    void view_hint_digits();
    // The price glyphs of a purchase popup: the sign and two digits.
    void view_price(const std::vector<SpritePtr>& digits, int price);
    // Closes popup 1 as its close button does, without the sound.
    void popup1_close();
    // Hides popup 3 and reopens popup 1 on the selected row when it exists; true when it did.
    bool popup3_back_to_popup1();
    // The row widget of ex_nSelectIdx in the list of currentTab, or nullptr.
    engine::Widget* selected_row() const;
    // Photo slots: popup 3 filled for a slot purchase or the photo source; its buttons in those
    // modes; the purchase itself; a delivered photo put into its row.
    struct PhotoArrival;
    void popup3_photo_mode(int mode);
    void photo_popup3_touched(engine::Ref* sender);
    void slot_buy();
    void photo_taken_in(const PhotoArrival& arrival);
};

/*
 * Builds the selection screen in two phases driven by one repeating timer. init puts up the fixed
 * screen with input off and requests the thumbnails, whose callbacks reach the layer through a
 * shared pointer cell. The timer compares the arrival counters with the expected numbers; once
 * they are met, loading_done builds the lists and the page view and turns input on. From then on
 * the same timer handles progress reports, photo import and the preview's turn. The choice of
 * picture travels between scenes in ex_ variables that live outside the layer, and
 * pre_replaceScene shuts everything down before the scene is replaced.
 */
#include "select/SelectLayer.h"

#include "app/GameGlobals.h"
#include "app/ImageLabels.h"
#include "app/LayerScene.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "app/StarTotal.h"
#include "bridge/HostCalls.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/Layout.h"
#include "select/Catalogue.h"
#include "select/PreviewSpin.h"
#include "widgets/UIXListView.h"
#include "widgets/UIXPageView.h"

#include <string>

namespace {

// The preview's speed hangs on this period: ten ticks make a quarter turn, so one turn step takes
// a second.
constexpr float kTimerSeconds = 0.1f;
// The loading bar runs on time alone: it is full after ten seconds, however many thumbnails have
// arrived, and is hidden earlier when they are all there.
constexpr float kLoadingSeconds = 10.0f;
constexpr float kMarkerTurnSeconds = 0.5f;
// The sum of the tabs' pictures, 10 + 100 + 50; each tab's firstThumb (0, 10, 110) is an offset
// into this range.
constexpr int kThumbCount = 160;
constexpr int kMarkerActionTag = 7101;

// A button face with an icon centred on it.
engine::Sprite* faceWithIcon(const std::string& face, const std::string& icon) {
    engine::Sprite* plate = engine::Sprite::create(face);
    engine::Sprite* mark = engine::Sprite::create(icon);
    mark->setPosition(plate->contentSize().width / 2, plate->contentSize().height / 2);
    plate->addChild(mark);
    return plate;
}

}  // namespace

std::vector<std::string> SelectLayer::buildImages() {
    // An image added to a build step belongs in this list too, because init passes the list to the
    // cache's keep(). One left out can be dropped by the purge in the destructor and must then be
    // decoded again on the next visit.
    return {"bg/selectbg.webp", "select/selecttopbar.webp", "common/topbar_0.webp", "common/back_0.webp",
            "common/back_1.webp", "popup/picturebg.webp", "popup/btn_next_1.webp", "common/ruby.webp",
            "select/btn_select_ani.webp", "select/star.webp", "select/btn_nomal_0.webp", "select/btn_nomal_1.webp",
            "select/btn_addphoto_0.webp", "select/btn_addphoto_1.webp", "select/btn_import_0.webp",
            "select/btn_import_1.webp", "popup/popup1/boxtext_0.webp", "popup/popup1/boxtext_1.webp",
            "popup/popup1/boxtext_2.webp", "popup/popup1/box.webp", "popup/popup1/hint_1.webp", "ingame/hintitem.webp",
            "popup/popup1/check.webp", "popup/popup2/selectpiece.webp", "popup/ruby_0.webp",
            "popup/popup3/hintbuy.webp", "popup/popup3/sloticon.webp", "popup/popup3/takephoto.webp",
            "popup/popup3/fromgallery.webp", "popup/popup3/select.webp", "popup/popup4/rubybg_1.webp",
            "common/loading.webp", "common/loading_1.webp",
            // What popup 1 adds over the picture each time it opens.
            "popup/popup1/grid.webp", "popup/9piece.webp", "popup/25piece.webp", "popup/100piece.webp",
            "popup/225piece.webp"};
}

engine::Scene* SelectLayer::scene() {
    return createLayerScene<SelectLayer>();
}

SelectLayer::SelectLayer() = default;

// The shared cell is emptied before anything else, so a thumbnail callback that comes later reads
// null and returns without touching the layer.
SelectLayer::~SelectLayer() {
    *m_alive = nullptr;
    // The layer's own clean-up first: its nodes let go of their textures, so that the cache can
    // drop what nothing uses any more (the thumbnails and pictures of this scene).
    removeAllChildren();
    // Members are destroyed only after this body has ended, so the sprite references are released
    // by hand here. Otherwise their textures would still count as used when removeUnusedTextures
    // runs.
    thumbSprites.clear();
    listViews.clear();
    pageView = nullptr;
    for (SpritePtr* s : {&tabMarker, &dimLayer, &loadingSprite, &popup1, &popup2, &popup3, &popup4}) s->reset();
    for (int t = 0; t < 3; ++t) {
        tabOnSprites[t].reset();
        tabOffSprites[t].reset();
    }
    for (std::vector<SpritePtr>* digits : {&rubyDigits, &starDigits, &hintDigits, &popup2RubyDigits, &popup3RubyDigits,
                                           &popup2PriceDigits, &popup3PriceDigits, &hintAmountDigits})
        digits->clear();
    loadingBar.reset();
    topMenu.reset();
    startItem.reset();
    popup2BuyItem.reset();
    popup3BuyItem.reset();
    cameraItem.reset();
    galleryItem.reset();
    engine::TextureCache::instance().removeUnusedTextures();
}

bool SelectLayer::init() {
    // 1.
    if (!Layer::init()) return false;
    // 2.
    doMiddleAdOff();
    // 3.
    currentTab = 0;
    // These variables outlive the layer, so what an earlier visit left is reset. ex_cRetry and
    // ex_nSelectIdx are left alone on purpose of order: reopen_last_picture reads them when
    // loading ends.
    ex_cPopup = 0;
    spinTicks = kSpinIdle;
    ex_cGrid = 0;
    ex_cSpin = 0;
    ex_nImportIdx = -1;

    // 7. to 9. The thumbnails are asked for first, so that the workers decode them while the
    // screen is built; the star total is counted before the slot scan may mark slots empty.
    ex_nStar = starTotal(ex_cStarInfo);
    // The counters and the 160 places must be ready before photo_scan and request_thumbnails,
    // because arrivals are counted from these zeros.
    thumbsLoaded[0] = thumbsLoaded[1] = thumbsLoaded[2] = 0;
    importThumbsRequested = 0;
    thumbSprites.assign(kThumbCount, nullptr);
    photo_scan();
    request_thumbnails();
    prefetch_row_images();

    // 4. The fixed screen, the popups and the loading bar.
    auto& sm = engine::SceneManager::instance();
    visibleSize = sm.visibleSize();
    visibleOrigin = sm.visibleOrigin();
    // The glyph offsets are read before the build steps, since build_tabs cuts its digits with
    // digitRectX. An offset stays at 0 when its frame is not in the cache.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName("timenum.webp"))
        digitRectX = frame->rect().origin.x;
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName("hintnum.webp"))
        hintDigitX = frame->rect().origin.x;
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName("buynum.webp"))
        buyDigitX = frame->rect().origin.x;
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName("line.webp"))
        lineFrameOrigin = frame->rect().origin;
    build_top_bar();
    build_tabs();
    build_popups();
    build_loading();
    // The fixed screen's textures stay through the purge when the scene goes, so that a return
    // from a game builds from cached pixels instead of decoding them in its first frame.
    engine::TextureCache::instance().keep(buildImages());

    // 5. and 6. Listeners, off while loading.
    build_listeners();
    // Touches the dim layer, the menu and both listeners without null checks, so it can run only
    // after all the build steps.
    input_enable(false);

    // 10.
    schedule([this](float dt) { cb_SelectTimer(dt); }, kTimerSeconds, "select_timer");
    playBackgroundMusic("snd/bgm.ogg");
    return true;
}

SelectLayer::SpritePtr SelectLayer::digit_sprite(const std::string& frame, float x0, int cell, float cellW,
                                                 float cellH) {
    SpritePtr digit = engine::Sprite::createWithSpriteFrameName(frame);
    // Only the row of the strip comes from the frame; the column is counted from x0. With x0 = 0,
    // digit 7 in cells 16 wide starts at x = 112. Without a frame, y is 0.
    const float y = digit->spriteFrame() ? digit->spriteFrame()->rect().origin.y : 0;
    digit->setTextureRect(engine::Rect(x0 + cell * cellW, y, cellW, cellH));
    return digit;
}

void SelectLayer::build_top_bar() {
    const float top = visibleOrigin.y + visibleSize.height;
    const float centreX = visibleOrigin.x + visibleSize.width / 2;
    // build_tabs works out the same height for its digits, so the 180 has to be changed in both
    // places.
    const float rowY = top - 180;

    engine::Sprite* background = engine::Sprite::create("bg/selectbg.webp");
    background->setPosition(centreX, visibleOrigin.y + visibleSize.height / 2);
    addChild(background, 0);
    engine::Sprite* bar = engine::Sprite::create("select/selecttopbar.webp");
    bar->setPosition(centreX, rowY);
    addChild(bar, 1);

    engine::MenuItem* back =
        engine::MenuItem::create(faceWithIcon("common/topbar_0.webp", "common/back_0.webp"),
                                 faceWithIcon("common/topbar_0.webp", "common/back_1.webp"), nullptr,
                                 [this](engine::MenuItem* item) { cb_SelectMainBtn_touched(item); });
    back->setTag(kBackButton);
    back->setPosition(visibleOrigin.x + 71.5f, rowY);
    topMenu = engine::Menu::create({back});
    topMenu->setPosition(0, 0);
    addChild(topMenu.get(), 2);

    engine::Sprite* rubyBackground = engine::Sprite::create("common/ruby.webp");
    rubyBackground->setPosition(centreX, rowY);
    addChild(rubyBackground, 2);

    // Created here but placed by build_tabs, which therefore has to run second. It stays hidden
    // until loading_done starts its turning.
    tabMarker = engine::Sprite::create("select/btn_select_ani.webp");
    tabMarker->setVisible(false);
    addChild(tabMarker.get(), 2);

    engine::Sprite* star = engine::Sprite::create("select/star.webp");
    star->setPosition(visibleOrigin.x + visibleSize.width - 110, rowY);
    addChild(star, 2);
}

void SelectLayer::build_tabs() {
    const float top = visibleOrigin.y + visibleSize.height;
    const float rowY = top - 180;
    static const char* const kOn[3] = {"select/btn_nomal_1.webp", "select/btn_addphoto_1.webp",
                                       "select/btn_import_1.webp"};
    static const char* const kOff[3] = {"select/btn_nomal_0.webp", "select/btn_addphoto_0.webp",
                                        "select/btn_import_0.webp"};
    // The centres are kept in fields because the marker is moved to them again when loading ends
    // and when a picture is reopened.
    tabCentreX[0] = visibleOrigin.x + 110;
    tabCentreX[1] = visibleOrigin.x + visibleSize.width / 2;
    tabCentreX[2] = visibleOrigin.x + visibleSize.width - 110;
    static const GameLabel kNames[3] = {GameLabel::Pictures, GameLabel::More, GameLabel::MyPhotos};
    tabCentreY = top - 291;
    for (int t = 0; t < 3; ++t) {
        // Both faces of a button lie on the same spot and only their visibility tells which one
        // shows, so exactly one of the two must be visible.
        tabOnSprites[t] = engine::Sprite::create(kOn[t]);
        tabOffSprites[t] = engine::Sprite::create(kOff[t]);
        for (engine::Sprite* s : {tabOnSprites[t].get(), tabOffSprites[t].get()}) {
            addImageLabel(s, kNames[t], roomUnderIcon(s->contentSize()));
            s->setPosition(tabCentreX[t], tabCentreY);
            addChild(s, 3);
        }
        tabOnSprites[t]->setVisible(t == 0);
        tabOffSprites[t]->setVisible(t != 0);
    }
    tabMarker->setPosition(tabCentreX[0], tabCentreY);

    // The player's rubies: six glyphs, the first the frame sprite itself.
    rubyDigits.clear();
    // The glyphs start as zeros at x offsets 335 to 415, and viewRubyView then sets the real
    // number.
    for (int i = 0; i < 6; ++i) {
        SpritePtr d = i == 0 ? SpritePtr(engine::Sprite::createWithSpriteFrameName("timenum.webp"))
                             : digit_sprite("timenum.webp", digitRectX, 0, 16, 21);
        if (i == 0) {
            const float y = d->spriteFrame() ? d->spriteFrame()->rect().origin.y : 0;
            d->setTextureRect(engine::Rect(digitRectX, y, 16, 21));
        }
        d->setPosition(visibleOrigin.x + 335 + 16 * i, rowY);
        addChild(d.get(), 3);
        rubyDigits.push_back(d);
    }
    viewRubyView(rubyDigits);

    // The star total, drawn once.
    const std::string stars = std::to_string(ex_nStar);
    starDigits.clear();
    for (size_t i = 0; i < stars.size(); ++i) {
        // A minus sign has no digit value, so it is drawn as 0 and the cell index cannot go
        // negative.
        const int digit = stars[i] == '-' ? 0 : stars[i] - '0';
        SpritePtr d = digit_sprite("timenum.webp", digitRectX, digit, 16, 21);
        // Right-aligned, with the last digit fixed at 648: a total of 123 puts its digits at 616,
        // 632 and 648.
        d->setPosition(visibleOrigin.x + 648 - 16.0f * static_cast<float>(stars.size() - 1 - i), rowY);
        addChild(d.get(), 3);
        starDigits.push_back(d);
    }
}

void SelectLayer::build_loading() {
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    loadingSprite = engine::Sprite::create("common/loading.webp");
    loadingSprite->setPosition(centre.x, centre.y - 34);
    addChild(loadingSprite.get(), 11);
    loadingBar = engine::ProgressBar::create(engine::Sprite::create("common/loading_1.webp"));
    // With the midpoint on the left edge and change on x only, the bar grows from left to right at
    // full height.
    loadingBar->setMidpoint({0, 0.5f});
    loadingBar->setBarChangeRate({1, 0});
    loadingBar->setPosition(centre);
    addChild(loadingBar.get(), 12);
    loadingBar->runAction(engine::ProgressFromTo::create(kLoadingSeconds, 0, 100));
}

void SelectLayer::build_listeners() {
    auto& dispatcher = engine::EventDispatcher::instance();
    touchListener = engine::TouchListener::create();
    // A touch that onTouchBegan accepts is not passed on to the listeners behind this one.
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    dispatcher.addListenerWithSceneGraphPriority(touchListener.get(), this);
    keyListener = engine::KeyListener::create();
    keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* e) { onKeyReleased(key, e); };
    dispatcher.addListenerWithSceneGraphPriority(keyListener.get(), this);
}

void SelectLayer::input_enable(bool on) {
    // The dim layer shows exactly while the menu, the touch listener and the key listener are off.
    dimLayer->setVisible(!on);
    topMenu->setEnabled(on);
    touchListener->setEnabled(on);
    keyListener->setEnabled(on);
}

std::function<void(engine::Texture*)> SelectLayer::thumbnail_callback(int tab) {
    // Captures a copy of the shared cell, not the layer itself: the cell lives as long as the last
    // pending callback, so it can still be read after the layer has been destroyed.
    return [alive = m_alive, tab](engine::Texture* texture) {
        SelectLayer* layer = *alive;
        if (!layer) return;
        if (!texture)
            layer->thumbnail_failed(tab);
        else if (tab == 0)
            layer->cb_Imageloading_1(texture);
        else if (tab == 1)
            layer->cb_Imageloading_2(texture);
        else
            layer->cb_Imageloading_3(texture);
    };
}

void SelectLayer::request_thumbnails() {
    auto& cache = engine::TextureCache::instance();
    for (int tab = 0; tab < 2; ++tab)
        for (int row = 0; row < catalogueTab(tab).pictures; ++row)
            cache.addImageAsync(thumbnailFile(tab, row, ""), thumbnail_callback(tab));
}

// The failure has to be counted: without it the tab would never reach its expected number and the
// loading phase would not end.
void SelectLayer::thumbnail_failed(int tab) {
    // The cache has named the file in the log; the row keeps an empty frame for its thumbnail.
    ++thumbsLoaded[tab];
}

// --- timer ---------------------------------------------------------------------------------------

void SelectLayer::cb_SelectTimer(float /*dt*/) {
    // The visibility of the loading sprite is the phase flag. While it shows, a tick does nothing
    // but check the counters, and the ready work begins on the tick after loading_done.
    if (loadingSprite->isVisible()) {
        // Tabs 0 and 1 must reach their full 10 and 100, while tab 2 waits only for what was
        // requested. With no photos in use, 0 >= 0 holds at once.
        if (thumbsLoaded[0] >= catalogueTab(0).pictures && thumbsLoaded[1] >= catalogueTab(1).pictures &&
            thumbsLoaded[2] >= importThumbsRequested)
            loading_done();
        return;
    }
    if (ex_bChanged) doInfoChange();
    photo_import_step();
    if (popup1->isVisible() && ex_cSpin == 1) {
        // From the idle value 100 the next tick is 0, so the picture jumps to 90 degrees on the
        // first tick after rotation is chosen and not a second later.
        spinTicks = nextSpinTick(spinTicks);
        if (engine::Node* picture = popup1->getChildByTag(kPictureTag)) picture->setRotation(spinRotation(spinTicks));
    }
}

// Input is turned on before reopen_last_picture, so that a popup opened there can switch it off
// again. The lists must exist before the page view takes them as pages.
void SelectLayer::loading_done() {
    // 1. and 2.
    make_listview();
    // The lists have been built from these sprites, so the layer lets go of its own references;
    // the vector keeps its 160 places.
    thumbSprites.assign(kThumbCount, nullptr);
    // 3.
    loadingSprite->setVisible(false);
    // When the thumbnails arrive within ten seconds, the fill action is still running.
    loadingBar->stopAllActions();
    loadingBar->setVisible(false);
    // 4.
    UIXPageView* pages = UIXPageView::create();
    pages->setContentSize({700, 920});
    pages->setPosition(visibleOrigin.x + 10, visibleOrigin.y + 2);
    pages->removeAllPages();
    pages->setTouchEnabled(true);
    pages->setBounceEnabled(false);
    addChild(pages, 1);
    // Pages are added in tab order, which lets reopen_last_picture use the tab number as the page
    // index.
    for (auto& list : listViews) pages->addPage(list.get());
    pages->addEventListener(
        [this](engine::Ref* sender, engine::PageView::EventType type) { cb_PageViewEvent(sender, type); });
    // Set last in the page set-up, because isReady reports true from here on.
    pageView = pages;
    // 5.
    input_enable(true);
    tabMarker->setPosition(tabCentreX[currentTab], tabCentreY);
    // A quarter turn each half second, repeated without end, makes a full turn every two seconds.
    tabMarker->runAction(engine::RepeatForever::create(engine::RotateBy::create(kMarkerTurnSeconds, 90)))
        ->setTag(kMarkerActionTag);
    tabMarker->setVisible(true);
    // 6.
    reopen_last_picture();
}

void SelectLayer::reopen_last_picture() {
    // The request counts once: the flag is cleared before the other checks, so a picture that
    // cannot be reopened is not tried again.
    if (ex_cRetry != 1) return;
    ex_cRetry = 0;
    if (ex_nSelectIdx <= 0) return;
    // ex_nSelectIdx changes its meaning here, from a picture number to a row within currentTab:
    // 107 becomes tab 1 with row 6. Both values must be set before selected_row and
    // getSelectedSprite, which read them. The number is tested first because 0 or less has no row.
    const CatalogueRow at = rowOfPicture(ex_nSelectIdx);
    currentTab = static_cast<uint8_t>(at.tab);
    ex_nSelectIdx = static_cast<int16_t>(at.row);
    tabMarker->setPosition(tabCentreX[currentTab], tabCentreY);
    if (!selected_row()) return;
    popup1_visible(getSelectedSprite(), ex_cPicCount);
    // The page view starts on tab 0, so only the other two tabs need the page turned and the
    // buttons switched.
    if (currentTab == 1 || currentTab == 2) {
        pageView->setCurrentPageIndex(currentTab);
        tab_show(currentTab);
    }
}

// --- leaving -------------------------------------------------------------------------------------

void SelectLayer::pre_replaceScene(bool stopMusic) {
    // The music is optional because the way back to the title keeps it playing.
    if (stopMusic) stopBackgroundMusic();
    if (startItem) startItem->stopAllActions();
    tabMarker->stopAllActions();
    unschedule("select_timer");
    // This clears the shared dispatcher, not just this layer's two listeners, so the next scene's
    // listeners must be added after this call.
    engine::EventDispatcher::instance().removeAllEventListeners();
    // If the scene is left while still loading, there are no lists yet and the loop does nothing.
    for (auto& list : listViews) list->removeAllItems();
    leaving = true;
}

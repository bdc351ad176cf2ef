// The catalogue in a real selection scene: the loading phase, the rows of every state, the star
// total, the tabs by touch and by page turn, where a released touch on a row leads, and a
// thumbnail that does not load.

#include "SelectSceneFixture.h"
#include "game/PuzzlePrefetch.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/NineSliceSprite.h"

#include <filesystem>
#include <fstream>
#include <set>

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SelectCatalogueTest : public SelectSceneTest {};

TEST_F(SelectCatalogueTest, LoadingKeepsTheSceneDimmedAndDeafUntilEveryThumbnailArrived) {
    // open() returns with the thumbnails still loading, so the checks up to untilReady() see the
    // loading state.
    SelectLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->dimLayer->isVisible());
    EXPECT_TRUE(layer->loadingSprite->isVisible());
    EXPECT_FALSE(layer->topMenu->isEnabled());
    EXPECT_FALSE(layer->touchListener->isEnabled());
    EXPECT_FALSE(layer->keyListener->isEnabled());
    EXPECT_FALSE(layer->tabMarker->isVisible());
    // The back key must do nothing yet: the selection layer is still the running one afterwards.
    back();
    EXPECT_EQ(runningLayer(), "SelectLayer");

    ASSERT_TRUE(untilReady(layer));
    EXPECT_FALSE(layer->dimLayer->isVisible());
    EXPECT_FALSE(layer->loadingSprite->isVisible());
    EXPECT_FALSE(layer->loadingBar->isVisible());
    EXPECT_TRUE(layer->topMenu->isEnabled());
    EXPECT_TRUE(layer->touchListener->isEnabled());
    EXPECT_TRUE(layer->tabMarker->isVisible());
    EXPECT_FLOAT_EQ(layer->tabMarker->positionX(), layer->tabCentreX[0]);
    EXPECT_EQ(ex_cPopup, 0);
    EXPECT_EQ(port.count("doMiddleAdOff"), 1);
    // Tab 0 has 11 rows but 10 thumbnails, because its last row shows no picture.
    EXPECT_EQ(layer->thumbsLoaded[0], 10);
    EXPECT_EQ(layer->thumbsLoaded[1], 100);
    // The lists hold the thumbnails now; the scene keeps none of its own.
    for (const auto& s : layer->thumbSprites) EXPECT_EQ(s, nullptr);
}

TEST_F(SelectCatalogueTest, RowsShowTheirStateAndShareTheTemplateTextures) {
    plantPhoto(1);
    // Slot 1 starts at byte 1040 and offset 2 is its third level, so the third of the four stars
    // is the one expected to differ in row 0 of tab 2.
    ex_cStarInfo[1040 + 2] = 3;
    plantPhoto(3, false);  // its thumbnail file has gone: shown as an empty slot
    SelectLayer* layer = ready();
    ASSERT_NE(layer, nullptr);
    const std::string button = "select/btn_piece.webp", star0 = "select/selectstar_0.webp";
    // A multiset ignores the order of the children but counts repeats, so a missing button or a
    // doubled star is noticed.
    const std::multiset<std::string> fourButtons = {button,
                                                    button,
                                                    button,
                                                    button,
                                                    "ingame/piece9.webp",
                                                    "ingame/piece25.webp",
                                                    "ingame/piece100.webp",
                                                    "ingame/piece225.webp"};
    // Builds the images expected in a row that shows a picture: the four buttons and piece icons,
    // the thumbnail, four stars, and where asked the lock and the dividing line.
    auto playable = [&](const std::string& thumb, std::vector<std::string> stars, bool lock, bool line) {
        std::multiset<std::string> s = fourButtons;
        s.insert(thumb);
        for (const std::string& star : stars) s.insert(star);
        if (lock) s.insert("select/lockicon_1.webp");
        if (line) s.insert("gfx/popup.webp");
        return s;
    };
    const std::string slot1 = std::string(getWritePath()) + "thum_1.png";
    struct Case {
        int tab, row;
        std::multiset<std::string> sources;
    };
    // The cases cover the first, a middle and the last row of the lists. The last rows have no
    // dividing line. In tab 1 row 0 is open and row 1 is locked; in tab 2 the used slot comes
    // first, then two slots to add to, then a locked one.
    const Case cases[] = {
        {0, 0, playable("thum/1.webp", {star0, star0, star0, star0}, false, true)},
        {0, 10, {"select/buyicon.webp"}},
        {1, 0, playable("thum/101.webp", {star0, star0, star0, star0}, false, true)},
        {1, 1, playable("thum/102.webp", {star0, star0, star0, star0}, true, true)},
        {1, 99, playable("thum/200.webp", {star0, star0, star0, star0}, true, false)},
        {2, 0, playable(slot1, {star0, star0, "select/selectstar_3.webp", star0}, false, true)},
        {2, 1, {"select/addicon.webp", "gfx/popup.webp"}},
        {2, 2, {"select/addicon.webp", "gfx/popup.webp"}},
        {2, 3, {"select/lockicon_0.webp", "gfx/popup.webp"}},
        {2, 50, {"select/buyicon.webp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + "/" + std::to_string(c.row));
        engine::Widget* row = rowOf(layer, c.tab, c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(rowSources(row), c.sources);
    }
    EXPECT_EQ(rowOf(layer, 0, 11), nullptr);
    EXPECT_EQ(layer->listViews[1]->getItems().size(), 100u);
    // Slot 3 starts at 1040 + 2 * 4 = 1048. Its missing thumbnail file must also turn the record
    // itself into an empty slot, not just the row on screen.
    EXPECT_EQ(ex_cStarInfo[1048], kStarEmptySlot);

    // Tags the purchases and imports rely on, and the thumbnail drawn at twice its size.
    EXPECT_NE(rowOf(layer, 1, 1)->getChildByTag(SelectLayer::kLockTag), nullptr);
    EXPECT_NE(rowOf(layer, 2, 1)->getChildByTag(SelectLayer::kAddTag), nullptr);
    EXPECT_NE(rowOf(layer, 2, 3)->getChildByTag(SelectLayer::kLockTag), nullptr);
    const engine::Node* thumb = rowOf(layer, 0, 0)->getChildByTag(SelectLayer::kThumbTag);
    ASSERT_NE(thumb, nullptr);
    EXPECT_FLOAT_EQ(thumb->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(thumb->positionX(), 110);

    // One texture behind every copy of a template, in every row and list.
    std::set<const engine::Texture*> buttonTextures;
    for (int tab = 0; tab < 3; ++tab)
        for (engine::Widget* row : layer->listViews[static_cast<size_t>(tab)]->getItems())
            for (engine::Node* child : row->children())
                if (auto* s = dynamic_cast<engine::Sprite*>(child);
                    s && s->texture() && s->texture()->sourceFile() == button)
                    buttonTextures.insert(s->texture());
    // The set holds texture addresses, so a copy loaded separately for one row would make it 2,
    // and finding no button at all would make it 0.
    EXPECT_EQ(buttonTextures.size(), 1u);
}

TEST_F(SelectCatalogueTest, StarTotalCountsAllThreeTabsOnceAtCreation) {
    // The first and last star bytes of tab 0 are 0 and 9 * 4 + 3 = 39. With one value in tab 1 and
    // one in slot 2 the sum is 3 + 1 + 2 + 3 = 9; the lock value at 244 must not be added.
    ex_cStarInfo[0] = 3;
    ex_cStarInfo[39] = 1;
    ex_cStarInfo[240 + 1] = 2;
    ex_cStarInfo[244] = kStarLocked;  // a lock counts nothing
    plantPhoto(2);
    ex_cStarInfo[1044 + 3] = 3;
    SelectLayer* layer = ready();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(ex_nStar, 9);
    ASSERT_EQ(layer->starDigits.size(), 1u);
    // The digits lie side by side in one texture, 16 wide each, so a 9 starts 144 to the right of
    // the 0.
    EXPECT_FLOAT_EQ(layer->starDigits[0]->textureRect().origin.x, layer->digitRectX + 9 * 16);
    EXPECT_FLOAT_EQ(layer->starDigits[0]->positionX(), 648);
}

TEST_F(SelectCatalogueTest, TabsFollowTheirButtonsAndThePageTurns) {
    SelectLayer* layer = ready();
    ASSERT_NE(layer, nullptr);
    // The tab number, the page, the marker and the on/off sprites are separate state and have to
    // agree after every change, whichever way it came about.
    auto expectTab = [&](int tab) {
        EXPECT_EQ(layer->currentTab, tab);
        EXPECT_EQ(layer->pageView->getCurrentPageIndex(), tab);
        EXPECT_FLOAT_EQ(layer->tabMarker->positionX(), layer->tabCentreX[tab]);
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(layer->tabOnSprites[t]->isVisible(), t == tab) << t;
            EXPECT_EQ(layer->tabOffSprites[t]->isVisible(), t != tab) << t;
        }
    };
    tapAt(tabPoint(layer, 2));
    expectTab(2);
    tapAt(tabPoint(layer, 2));  // the current tab: nothing changes
    expectTab(2);
    tapAt(tabPoint(layer, 0) + engine::Vec2(50.4f, 0));
    expectTab(0);
    tapAt(tabPoint(layer, 0) + engine::Vec2(50.5f, 0));  // just out of reach
    expectTab(0);

    // A sideways drag turns the page; its release on a row opens nothing.
    dragAt(rowPoint(0, {560, 184}), rowPoint(0, {160, 184}));
    // Right after the release the page is still gliding. The 90 frames let it settle, after which
    // the flag must be 0 again.
    EXPECT_EQ(layer->pageView->pageMoving, 1);
    frames(90);
    expectTab(1);
    EXPECT_EQ(layer->pageView->pageMoving, 0);
    EXPECT_EQ(ex_cPopup, 0);
    // The same drag in the other direction brings tab 0 back.
    dragAt(rowPoint(0, {160, 184}), rowPoint(0, {560, 184}));
    frames(90);
    expectTab(0);
    EXPECT_EQ(ex_cPopup, 0);
}

TEST_F(SelectCatalogueTest, ReleasedTouchesOnRowsOpenTheirPopups) {
    plantPhoto(1);
    struct Case {
        const char* name;
        int tab, row;
        engine::Vec2 at;  // in the row
        int popup;        // 0: none
        int level;        // ex_cPicCount after the touch
    };
    // Levels 0 to 3 stand for 9, 25, 100 and 225 pieces. The edge case lies at 461, which is 113
    // to the right of the 348 where the 9-piece button is tapped, and must already miss. A locked
    // picture opens the buy popup and leaves the level at 0, although the touch is where the
    // 225-piece button would be.
    const Case cases[] = {
        {"thumbnail", 0, 0, {110, 130}, SelectLayer::kPieceChoicePopup, 0},
        {"9 pieces", 0, 1, {348, 184}, SelectLayer::kPieceCountPopup, 0},
        {"25 pieces", 0, 0, {588, 184}, SelectLayer::kPieceCountPopup, 1},
        {"100 pieces", 0, 2, {348, 72}, SelectLayer::kPieceCountPopup, 2},
        {"225 pieces", 0, 0, {588, 72}, SelectLayer::kPieceCountPopup, 3},
        {"right on the edge of a button", 0, 0, {461, 184}, 0, 0},
        {"between the button rows", 0, 0, {348, 128}, 0, 0},
        {"open picture of tab 1", 1, 0, {348, 72}, SelectLayer::kPieceCountPopup, 2},
        {"locked picture of tab 1", 1, 1, {588, 72}, SelectLayer::kPictureBuyPopup, 0},
        {"used photo slot", 2, 0, {588, 184}, SelectLayer::kPieceCountPopup, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene is made ready for each case, so the popup opened by the case before is not in
        // the way.
        SelectLayer* layer = ready();
        ASSERT_NE(layer, nullptr);
        if (c.tab != 0) tapAt(tabPoint(layer, c.tab));
        // Cleared after the tab change, so a level left by an earlier case cannot pass as this
        // one's.
        ex_cPicCount = 0;
        tapAt(rowPoint(c.row, c.at));
        EXPECT_EQ(ex_cPopup, c.popup);
        EXPECT_EQ(ex_nSelectIdx, c.row);
        EXPECT_EQ(ex_cPicCount, c.level);
        if (c.popup == SelectLayer::kPieceCountPopup) {
            auto* picture = dynamic_cast<engine::Sprite*>(layer->popup1->getChildByTag(SelectLayer::kPictureTag));
            ASSERT_NE(picture, nullptr);
            // The popup shows the full picture, not the thumbnail: row 0 of tab 1 must give
            // picture/101.webp, while a photo comes from the writable folder.
            EXPECT_EQ(picture->sourceName(), c.tab == 2
                                                 ? std::string(getWritePath()) + "pic_1.png"
                                                 : "picture/" + std::to_string(c.tab * 100 + c.row + 1) + ".webp");
        }
    }
}

TEST_F(SelectCatalogueTest, JumpRowsSwitchToTheHundredPictures) {
    plantPhoto(1);
    // Tab 1 is left out because it is where the jump leads.
    for (int tab : {0, 2}) {
        SCOPED_TRACE(tab);
        SelectLayer* layer = ready();
        ASSERT_NE(layer, nullptr);
        if (tab == 2) tapAt(tabPoint(layer, 2));
        layer->listViews[static_cast<size_t>(tab)]->jumpToBottom();
        // One frame lets the list take up its new position before the touch is aimed at it.
        frames(1);
        // At the bottom the last row lies at 2..258.
        tapAt({360, 130});
        EXPECT_EQ(layer->currentTab, 1);
        EXPECT_EQ(layer->pageView->getCurrentPageIndex(), 1);
        EXPECT_EQ(ex_cPopup, 0);
    }
}

TEST_F(SelectCatalogueTest, AThumbnailThatDoesNotLoadLeavesAPlayableRowWithAnEmptyFrame) {
    const std::filesystem::path overlay = m_dir / "overlay";
    std::filesystem::create_directories(overlay / "thum");
    std::ofstream(overlay / "thum" / "2.webp") << "not an image";
    // The overlay comes first in the search path, so its unreadable 2.webp hides the real one
    // while the other files are still found in the assets.
    engine::Files::instance().setSearchPaths({overlay.string(), TILVANOR_ASSET_DIR});
    SelectLayer* layer = ready();
    ASSERT_NE(layer, nullptr);
    // The failed thumbnail counts as arrived. If it did not, the count would stop at 9 and the
    // loading phase would have nothing left to end it.
    EXPECT_EQ(layer->thumbsLoaded[0], 10);
    engine::Widget* row = rowOf(layer, 0, 1);
    ASSERT_NE(row, nullptr);
    // A nine-slice sprite takes the thumbnail's place under the same tag, so code that looks up
    // the tag still finds a node.
    EXPECT_NE(dynamic_cast<engine::NineSliceSprite*>(row->getChildByTag(SelectLayer::kThumbTag)), nullptr);
    size_t named = 0;
    // The comparison adds 1 for each log line that names the file; the failure must be logged
    // once, not repeated.
    for (const std::string& line : logLines()) named += line.find("thum/2.webp") != std::string::npos;
    EXPECT_EQ(named, 1u);

    // Picture 2 itself is intact, so the row must still open the piece popup with its picture.
    tapAt(rowPoint(1, {348, 184}));
    EXPECT_EQ(ex_cPopup, SelectLayer::kPieceCountPopup);
    EXPECT_EQ(ex_nSelectIdx, 1);
    EXPECT_NE(layer->popup1->getChildByTag(SelectLayer::kPictureTag), nullptr);
}

TEST_F(SelectCatalogueTest, ASceneLeftWhileLoadingIgnoresTheThumbnailsStillOnTheirWay) {
    ASSERT_NE(open(), nullptr);
    frames(1);
    stopScene();  // the layer is gone before most thumbnails arrived
    // Frames keep running with short sleeps so that the workers can finish and deliver their
    // results while the layer that asked for them no longer exists. A completion that still
    // touched the layer would use freed memory.
    for (int i = 0; i < 200; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A new scene still loads in full.
    SelectLayer* again = ready();
    ASSERT_NE(again, nullptr);
    // The abandoned load must not leave thumbnails marked as pending or done, or the new scene
    // would not reach its 100.
    EXPECT_EQ(again->thumbsLoaded[1], 100);
}

TEST_F(SelectCatalogueTest, ReadyTicksReportChangedProgressAndLeavingDropsTheSceneTextures) {
    SelectLayer* layer = ready();
    ASSERT_NE(layer, nullptr);
    // The first frames let reports from the start of the scene pass, so that the count taken next
    // is a steady base.
    frames(12);
    EXPECT_EQ(ex_bChanged, 0);
    const int reports = port.count("doInfoChange");
    frames(12);
    EXPECT_EQ(port.count("doInfoChange"), reports) << "nothing changed, nothing reported";
    ex_bChanged = 1;
    // Seven frames must contain a tick that sees the flag, reports once and clears it.
    frames(7);
    EXPECT_EQ(port.count("doInfoChange"), reports + 1);
    EXPECT_EQ(ex_bChanged, 0);

    tapAt(rowPoint(0, {348, 184}));  // popup 1 holds picture 1
    // While it is open the puzzle's picture and masks decode on the workers, ahead of the game.
    engine::TextureCache& cache = engine::TextureCache::instance();
    // The tap on the 9-piece button has set ex_cPicCount, which the mask's file name depends on,
    // so the name can only be formed after it.
    const std::string mask = puzzleMaskFile(ex_cPicCount, 2, false);
    // Frames have to run for the decoded images to reach the cache; the loop ends early once both
    // are there and gives up after 3000 rounds.
    for (int i = 0; i < 3000 && !(cache.textureForKey("picture/1.webp") && cache.textureForKey(mask)); ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_NE(cache.textureForKey("picture/1.webp"), nullptr);
    EXPECT_NE(cache.textureForKey(mask), nullptr) << mask;
    // This first step back closes the popup and stays in the scene, so the thumbnails must still
    // be cached. The second one leaves the scene.
    back();
    ASSERT_NE(engine::TextureCache::instance().textureForKey("thum/1.webp"), nullptr);
    back();  // to the title
    frames(2);
    ASSERT_EQ(runningLayer(), "TitleLayer");
    // One thumbnail from each of the first two tabs, plus the picture and mask fetched ahead for a
    // game that was not started: leaving must release them too.
    for (const std::string& file :
         {std::string("thum/1.webp"), std::string("thum/150.webp"), std::string("picture/1.webp"), mask})
        EXPECT_EQ(engine::TextureCache::instance().textureForKey(file), nullptr) << file;
}

TEST_F(SelectCatalogueTest, ItsFixedImagesDecodeOffTheFrameAndStayCachedForTheReturn) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    // As the title has them decoded on the workers while it shows.
    cache.prefetch(SelectLayer::buildImages());
    ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(10)));
    frames(1);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        // The first visit relies on the images prefetched above, the second on those the first
        // visit left in the cache.
        const size_t decodes = cache.engineDecodeCount();
        SelectLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        // Compared straight after open(), before the thumbnails are waited for, so the difference
        // concerns the building of the scene. A count that has grown means an image was decoded
        // during the frame.
        EXPECT_EQ(cache.engineDecodeCount(), decodes) << "an image of the build is missing from buildImages()";
        ASSERT_TRUE(untilReady(layer));
        // Away in a game: nothing but the scene itself holds them now.
        cache.releasePrefetch();
        // After the prefetch hold is released and the scene is gone, the fixed images must still
        // be cached, or the next visit would decode them again.
        stopScene();
        frames(1);
    }
}

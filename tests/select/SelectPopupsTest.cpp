// The selection popups in a real scene: purchases at the edge of the price, the options and the
// turning preview, the back key in its order, the picture number handed to the puzzle, the way
// back to the title, and the last picture reopened after a game.

#include "SelectSceneFixture.h"
#include "ShownLabel.h"

#include "engine/audio/Audio.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileWriter.h"
#include "game/PieceCutAhead.h"

#include <fstream>
#include <iterator>

namespace {

// Flushes the writer first, since a save still waiting there would not be in the file yet. The
// byte is read as signed and so lies in -128..127; -1000 is outside that range, which keeps a
// missing or short file from passing for a star value.
int savedStarByte(const std::filesystem::path& dir, size_t at) {
    engine::FileWriter::instance().flush();
    std::ifstream in(dir / "tvngame.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return bytes.size() > at ? static_cast<signed char>(bytes[at]) : -1000;
}

}  // namespace

// The globals and the save files outlive a scene, so opening a new one does not undo a purchase.
// Tests that buy in a loop call fresh() between rounds; pieceCount() only builds the scene and
// taps its way to the popup.
class SelectPopupsTest : public SelectSceneTest {
protected:
    // A first start again: no save files, the globals as loaded.
    void fresh() {
        stopScene();
        // The files must go before loadSaveFiles() runs, or it would read the last round's sale
        // back in. Removing a file that was never written is no error.
        for (const char* file : {"tvngame.dat", "tvnruby.dat"}) std::filesystem::remove(m_dir / file);
        resetGameGlobals();
        loadSaveFiles();
    }
    // A ready scene with popup 1 open on row `row` of `tab` at a piece level.
    SelectLayer* pieceCount(int tab, int row, int level) {
        SelectLayer* layer = ready();
        if (!layer) return nullptr;
        if (tab != 0) tapAt(tabPoint(layer, tab));
        // Points inside a row, two by two with y pointing up: levels 0 and 1 in the upper line, 2
        // and 3 below. For row 1 and level 0, rowPoint() gives x = 10 + 348 = 358 and y = 922 -
        // 512 + 184 = 594. The level must be 0..3, and the row must be on screen with the list at
        // its top. On a locked picture the same tap opens the purchase popup.
        const engine::Vec2 at[4] = {{348, 184}, {588, 184}, {348, 72}, {588, 72}};
        tapAt(rowPoint(row, at[level]));
        return layer;
    }
};

// Covers the exact price, one ruby less, and a balance with rubies left over. A sale has to show
// in the row, the balance, the star bytes in memory and on disk, and the host call; a refusal must
// leave all of these as they were.
TEST_F(SelectPopupsTest, ALockedPictureSellsForFiftyRubiesAndNotOneLess) {
    struct Case {
        int rubies;
        bool bought;
    };
    for (const Case c : {Case{50, true}, Case{49, false}, Case{120, true}}) {
        SCOPED_TRACE(c.rubies);
        ex_nRuby = c.rubies;
        SelectLayer* layer = pieceCount(1, 1, 0);  // picture 102, locked
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(ex_cPopup, SelectLayer::kPictureBuyPopup);
        // The rows under the popup take no touch: this lands on picture 103's thumbnail.
        tapAt(rowPoint(2, {110, 130}));
        // While the selection is up this global holds the zero-based row, not the picture number.
        // It would read 2 had the tap reached the row below the popup.
        EXPECT_EQ(ex_nSelectIdx, 1);
        // The port belongs to the fixture and collects calls over all rounds, so it is emptied
        // here to count only what this purchase causes.
        port.calls.clear();
        press(layer->popup2.get(), SelectLayer::kBuyButton);
        engine::Widget* row = layer->listViews[1]->getItem(1);
        EXPECT_EQ(row->getChildByTag(SelectLayer::kLockTag) == nullptr, c.bought);
        EXPECT_EQ(ex_nRuby, c.bought ? c.rubies - 50 : c.rubies);
        // The star table has four entries per picture, one per piece level. Picture 102 is entry
        // 61, so its levels are 61 * 4 = 244 to 247, and the sale must open all four together. The
        // saved file is checked at the same offset.
        for (int level = 0; level < 4; ++level) EXPECT_EQ(ex_cStarInfo[244 + level], c.bought ? 0 : kStarLocked);
        EXPECT_EQ(port.count("doAchieveUnlock"), c.bought ? 1 : 0);
        EXPECT_EQ(savedStarByte(m_dir, 244), c.bought ? 0 : kStarLocked);
        EXPECT_EQ(ex_cPopup, c.bought ? 0 : SelectLayer::kNoRubyPopup);
        EXPECT_EQ(layer->popup4->isVisible(), !c.bought);
        EXPECT_FALSE(layer->popup2->isVisible());
        // The dimming stays after a refusal because popup 4 takes the place of popup 2.
        EXPECT_EQ(layer->dimLayer->isVisible(), !c.bought);
        if (c.bought) {
            // Digits are 16 wide in the strip, and the last sprite shows the units. Both sales end
            // in 0 (50 - 50 = 0, 120 - 50 = 70), so the rectangle starts at digitRectX itself.
            EXPECT_FLOAT_EQ(layer->rubyDigits[5]->textureRect().origin.x,
                            layer->digitRectX + 16.0f * static_cast<float>((c.rubies - 50) % 10));
            // The bought picture now plays: its row opens the piece-count popup.
            tapAt(rowPoint(1, {348, 72}));
            EXPECT_EQ(ex_cPopup, SelectLayer::kPieceCountPopup);
        } else {
            press(layer->popup4.get(), SelectLayer::kCloseButton);
            EXPECT_EQ(ex_cPopup, 0);
            EXPECT_FALSE(layer->dimLayer->isVisible());
        }
        // Without this, picture 102 would stay unlocked after the first round, and the next tap
        // would open the piece-count popup instead of the purchase.
        fresh();
    }
}

// With 20 rubies the balance drops to 0 and the hints go from 5 to 15; with 19 neither changes.
// The two outcomes also part in the popup that follows: back to popup 1, or on to the one for too
// few rubies.
TEST_F(SelectPopupsTest, TenHintsSellForTwentyRubiesAndAFailedPurchaseResetsTheOptions) {
    struct Case {
        int rubies;
        bool bought;
    };
    for (const Case c : {Case{20, true}, Case{19, false}}) {
        SCOPED_TRACE(c.rubies);
        ex_nRuby = c.rubies;
        ex_nHint = 5;
        SelectLayer* layer = pieceCount(0, 0, 1);
        ASSERT_NE(layer, nullptr);
        // Both options are switched on before the detour, so that keeping them after a sale and
        // resetting them after a refusal can be told apart.
        press(layer->popup1.get(), SelectLayer::kRotationButton);
        press(layer->popup1.get(), SelectLayer::kNoGridButton);
        press(layer->popup1.get(), SelectLayer::kHintsButton);
        ASSERT_EQ(ex_cPopup, SelectLayer::kHintBuyPopup);
        EXPECT_TRUE(layer->dimLayer->isVisible());
        EXPECT_EQ(labelText(layer->popup3.get()), langText(6));
        press(layer->popup3.get(), SelectLayer::kBuyButton);
        EXPECT_EQ(ex_nRuby, c.bought ? 0 : c.rubies);
        EXPECT_EQ(ex_nHint, c.bought ? 15 : 5);
        EXPECT_EQ(ex_cSpin, c.bought ? 1 : 0);
        EXPECT_EQ(ex_cGrid, c.bought ? 1 : 0);
        EXPECT_EQ(ex_cPopup, c.bought ? SelectLayer::kPieceCountPopup : SelectLayer::kNoRubyPopup);
        EXPECT_EQ(layer->popup1->isVisible(), c.bought);
        EXPECT_FALSE(layer->popup3->isVisible());
        if (c.bought) {
            // Back in popup 1 at the same level with the new count: 1 5.
            EXPECT_EQ(ex_cPicCount, 1);
            // Hint digits are 11 apart in their strip: the 1 of 15 starts at 1 * 11 and the 5 at 5
            // * 11 = 55.
            EXPECT_FLOAT_EQ(layer->hintDigits[0]->textureRect().origin.x, layer->hintDigitX + 11);
            EXPECT_FLOAT_EQ(layer->hintDigits[1]->textureRect().origin.x, layer->hintDigitX + 55);
            EXPECT_NE(layer->popup1->getChildByTag(SelectLayer::kPictureTag), nullptr);
        }
        fresh();
    }
}

// The label follows the options: text 9 for rotation, text 10 for no grid, and nothing when both
// are off. With both on, the one pressed last is named.
TEST_F(SelectPopupsTest, OptionsTurnThePreviewAndNameTheHarderChoice) {
    SelectLayer* layer = pieceCount(0, 0, 0);
    ASSERT_NE(layer, nullptr);
    engine::Node* picture = layer->popup1->getChildByTag(SelectLayer::kPictureTag);
    ASSERT_NE(picture, nullptr);
    // labelText() returns an empty string for a hidden label as well as for a blank one, so this
    // check accepts either.
    EXPECT_EQ(labelText(layer->popup1.get()), "");
    press(layer->popup1.get(), SelectLayer::kRotationButton);
    EXPECT_EQ(ex_cSpin, 1);
    EXPECT_TRUE(layer->popup1->getChildByTag(SelectLayer::kSpinCheckTag)->isVisible());
    EXPECT_EQ(labelText(layer->popup1.get()), langText(9));
    frames(6);  // one tick of the scene timer
    EXPECT_FLOAT_EQ(picture->rotation(), 90);
    frames(60);
    EXPECT_FLOAT_EQ(picture->rotation(), 180);

    press(layer->popup1.get(), SelectLayer::kNoGridButton);
    EXPECT_EQ(ex_cGrid, 1);
    // The flag and the overlay run opposite ways: 1 hides the grid, 0 shows it.
    EXPECT_FALSE(layer->popup1->getChildByTag(SelectLayer::kGridOverlayTag)->isVisible());
    EXPECT_EQ(labelText(layer->popup1.get()), langText(10));
    press(layer->popup1.get(), SelectLayer::kRotationButton);
    EXPECT_EQ(ex_cSpin, 0);
    EXPECT_FLOAT_EQ(picture->rotation(), 0);  // at once
    EXPECT_EQ(labelText(layer->popup1.get()), langText(10));
    // Gives the scene timer time to run again, to show that the preview stays upright once
    // rotation is off.
    frames(30);
    EXPECT_FLOAT_EQ(picture->rotation(), 0);
    press(layer->popup1.get(), SelectLayer::kNoGridButton);
    EXPECT_EQ(labelText(layer->popup1.get()), "");
    EXPECT_TRUE(layer->popup1->getChildByTag(SelectLayer::kGridOverlayTag)->isVisible());
}

// One press of the key undoes one step: a popup closes or falls back to the one beneath it, and
// only with nothing open does the scene give way to the title.
TEST_F(SelectPopupsTest, BackKeyClosesWhatIsOpenInItsOrderAndLeavesLastWithTheMusicOn) {
    struct Case {
        const char* name;
        int tab, row, level;
        int bought;      // 0: none, else the button pressed in popup 1 to reach the next popup
        int popup;       // open before the key
        int afterPopup;  // open after it
    };
    const Case cases[] = {
        {"piece count", 0, 0, 1, 0, SelectLayer::kPieceCountPopup, 0},
        {"piece choice", 0, 0, -1, 0, SelectLayer::kPieceChoicePopup, 0},
        {"picture purchase", 1, 1, 0, 0, SelectLayer::kPictureBuyPopup, 0},
        {"hint purchase goes back to the piece count", 0, 0, 2, SelectLayer::kHintsButton, SelectLayer::kHintBuyPopup,
         SelectLayer::kPieceCountPopup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectLayer* layer = ready();
        ASSERT_NE(layer, nullptr);
        if (c.tab != 0) tapAt(tabPoint(layer, c.tab));
        // Only the sign of the level matters here: -1 taps the thumbnail, and the others tap the
        // piece button at (348, 72).
        tapAt(rowPoint(c.row, c.level < 0 ? engine::Vec2(110, 130) : engine::Vec2(348, 72)));
        if (c.bought) {
            press(layer->popup1.get(), SelectLayer::kRotationButton);
            press(layer->popup1.get(), c.bought);
        }
        ASSERT_EQ(ex_cPopup, c.popup);
        back();
        EXPECT_EQ(ex_cPopup, c.afterPopup);
        EXPECT_EQ(layer->dimLayer->isVisible(), c.afterPopup != 0);
        EXPECT_EQ(ex_cSpin, c.bought ? 1 : 0);  // the hint detour keeps the options
        EXPECT_EQ(runningLayer(), "SelectLayer");
        if (c.afterPopup) {
            back();
            EXPECT_EQ(ex_cPopup, 0);
            EXPECT_EQ(ex_cSpin, 0);  // closing popup 1 by the key resets them
        }
    }
    // Too few rubies, then nothing open: the title, with the selection's music playing on.
    SelectLayer* layer = ready();
    ex_nRuby = 0;
    tapAt(tabPoint(layer, 1));
    tapAt(rowPoint(1, {110, 130}));
    press(layer->popup2.get(), SelectLayer::kBuyButton);
    ASSERT_EQ(ex_cPopup, SelectLayer::kNoRubyPopup);
    back();
    EXPECT_EQ(ex_cPopup, 0);
    EXPECT_EQ(runningLayer(), "SelectLayer");
    back();
    frames(2);
    EXPECT_EQ(runningLayer(), "TitleLayer");
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
}

// The number handed over is tab * 100 + row + 1: tab 0 row 2 gives 3, tab 1 row 0 gives 101, tab 2
// row 0 gives 201. Tab 2 needs the planted photo in slot 1.
TEST_F(SelectPopupsTest, StartHandsThePictureNumberOfEachTabToThePuzzle) {
    plantPhoto(1);
    struct Case {
        int tab, row, level;
        int picture;
    };
    for (const Case c : {Case{0, 0, 3, 1}, Case{0, 2, 0, 3}, Case{1, 0, 1, 101}, Case{2, 0, 2, 201}}) {
        SCOPED_TRACE(c.picture);
        SelectLayer* layer = pieceCount(c.tab, c.row, c.level);
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(ex_cPopup, SelectLayer::kPieceCountPopup);
        // A press toggles the option, so reading 1 in all rounds requires it to be back at 0
        // before each press, although the round before ended with 1.
        press(layer->popup1.get(), SelectLayer::kRotationButton);
        // Drops the events from opening the scene, so that the order of stop and play below is
        // judged on the start alone.
        engine::Audio::instance().clearRecord();
        engine::RefPtr<SelectLayer> keep(layer);  // the puzzle replaces it within the press
        press(layer->popup1.get(), SelectLayer::kStartButton);
        EXPECT_EQ(ex_nSelectIdx, c.picture);
        EXPECT_EQ(ex_cPicCount, c.level);
        EXPECT_EQ(ex_cSpin, 1);
        EXPECT_EQ(ex_cGrid, 0);
        EXPECT_EQ(ex_cPlayType, 0);
        EXPECT_GE(ex_cPicType, 0);
        EXPECT_LE(ex_cPicType, 2);
        // The selection's music stops before the puzzle starts its own; no key or touch reaches
        // the selection any more.
        const auto& record = engine::Audio::instance().record();
        bool stopped = false;
        for (const engine::AudioEvent& e : record) {
            if (e.kind == engine::AudioEvent::Kind::StopMusic) stopped = true;
            if (e.kind == engine::AudioEvent::Kind::PlayMusic) {
                EXPECT_TRUE(stopped) << e.name;
            }
        }
        EXPECT_TRUE(stopped);
        EXPECT_FALSE(layer->touchListener->isRegistered());
        EXPECT_FALSE(layer->keyListener->isRegistered());
        frames(1);
        EXPECT_EQ(runningLayer(), "GameLayer");
    }
}

// Runs the numbering backwards: 150 is tab 1 row 49, 203 is tab 2 row 2 with the photo of slot 3,
// and 7 is tab 0 row 6. Pressing start must then turn the row into the same picture number again.
TEST_F(SelectPopupsTest, ARetryReopensTheLastPictureInItsTab) {
    plantPhoto(3);
    struct Case {
        int picture, level, spin;
        int tab, row;
        std::string file;
    };
    const Case cases[] = {
        {150, 2, 1, 1, 49, "picture/150.webp"},
        {203, 1, 0, 2, 2, std::string(getWritePath()) + "pic_3.png"},
        {7, 3, 0, 0, 6, "picture/7.webp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        ex_cRetry = 1;
        ex_nSelectIdx = static_cast<int16_t>(c.picture);
        ex_cPicCount = static_cast<signed char>(c.level);
        // open() and untilReady() are called apart, in place of ready(), so that the spin can be
        // set after the scene is built but before the popup opens.
        SelectLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        ex_cSpin = static_cast<signed char>(c.spin);  // as the last game left it
        ASSERT_TRUE(untilReady(layer));
        // The request is used up by the reopening; otherwise the next entry from the title would
        // reopen the picture too.
        EXPECT_EQ(ex_cRetry, 0);
        EXPECT_EQ(layer->currentTab, c.tab);
        EXPECT_EQ(layer->pageView->getCurrentPageIndex(), c.tab);
        EXPECT_TRUE(layer->tabOnSprites[c.tab]->isVisible());
        EXPECT_FLOAT_EQ(layer->tabMarker->positionX(), layer->tabCentreX[c.tab]);
        EXPECT_EQ(ex_nSelectIdx, c.row);
        EXPECT_EQ(ex_cPopup, SelectLayer::kPieceCountPopup);
        EXPECT_EQ(ex_cPicCount, c.level);
        auto* picture = dynamic_cast<engine::Sprite*>(layer->popup1->getChildByTag(SelectLayer::kPictureTag));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->sourceName(), c.file);
        EXPECT_EQ(labelText(layer->popup1.get()), c.spin ? langText(9) : "");
        // Starting again hands the same picture over.
        press(layer->popup1.get(), SelectLayer::kStartButton);
        EXPECT_EQ(ex_nSelectIdx, c.picture);
    }
    // Entering from the title (no retry) opens nothing on tab 0.
    ex_nSelectIdx = 150;
    SelectLayer* layer = ready();
    EXPECT_EQ(layer->currentTab, 0);
    EXPECT_EQ(ex_cPopup, 0);
}

TEST_F(SelectPopupsTest, TabsAndThePieceChoiceShowTheirWordsInTheRunningLanguage) {
    const ScopedFonts fonts;
    const signed char saved = ex_cLanguage;
    for (int language : {1, 0, 11, 14, 13}) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        ex_cLanguage = static_cast<signed char>(language);
        // The language is applied before the scene is built, so each round checks a selection
        // created under it.
        applyTextLanguage();
        SelectLayer* layer = pieceCount(0, 0, 1);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(layer->popup1->isVisible());
        expectShownLabel(layer->tabOnSprites[0].get(), GameLabel::Pictures, "chosen tab");
        expectShownLabel(layer->tabOffSprites[1].get(), GameLabel::More, "second tab");
        expectShownLabel(layer->tabOffSprites[2].get(), GameLabel::MyPhotos, "third tab");
        expectShownLabel(layer->startItem.get(), GameLabel::Start, "start");
        // Each option's caption sits on its own image beside the pictogram.
        for (GameLabel option : {GameLabel::Hints, GameLabel::Rotation, GameLabel::NoGuide}) {
            // Captions are searched by the text they read, among the direct children of popup 1.
            // The pointer stays null if none matches.
            const engine::Node* caption = nullptr;
            for (const engine::Node* child : layer->popup1->children())
                if (labelReading(child, gameLabel(option))) caption = child;
            expectShownLabel(caption, option, "option caption");
        }
    }
    ex_cLanguage = saved;
    applyTextLanguage();
}

TEST_F(SelectPopupsTest, GameStartedFromPopup1OpenLongEnoughCutsAndDecodesNothingOnTheEngineThread) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    struct Case {
        int tab, row, level;
    };
    for (const Case c : {Case{0, 0, 3}, Case{0, 2, 0}, Case{0, 0, 1}}) {
        SCOPED_TRACE("tab " + std::to_string(c.tab) + " level " + std::to_string(c.level));
        SelectLayer* layer = pieceCount(c.tab, c.row, c.level);
        ASSERT_NE(layer, nullptr);
        // The player reads the options while the workers decode and then cut.
        for (int i = 0; i < 5; ++i) {
            // One wait is not enough: a frame can take over finished decodes and queue the cuts
            // that need them, so waiting and drawing alternate.
            ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(20)));
            frames(1);
        }
        // The counters are running totals, so they are read just before the press and compared for
        // equality after it.
        const size_t cuts = enginePieceCuts(), decodes = cache.engineDecodeCount();
        engine::RefPtr<SelectLayer> keep(layer);  // the puzzle replaces it within the press
        press(layer->popup1.get(), SelectLayer::kStartButton);
        frames(1);
        EXPECT_EQ(runningLayer(), "GameLayer");
        EXPECT_EQ(enginePieceCuts(), cuts);
        EXPECT_EQ(cache.engineDecodeCount(), decodes);
    }
}

TEST_F(SelectPopupsTest, OpeningPopup1DecodesNothingOnTheEngineThreadAndShowsThePictureOneFrameLater) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    // As the title has them decoded on the workers while it shows.
    cache.prefetch(SelectLayer::buildImages());
    ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(10)));
    SelectLayer* layer = ready();
    ASSERT_NE(layer, nullptr);
    // Decoded directly, without the cache, as the reference for the pixels the preview must end up
    // with.
    const std::optional<engine::Image> expected = engine::ImageDecoder::decodeFile("picture/1.webp");
    ASSERT_TRUE(expected);
    const engine::Vec2 at[4] = {{348, 184}, {588, 184}, {348, 72}, {588, 72}};
    for (int level = 0; level < 4; ++level) {
        // The picture leaves the cache in every round; otherwise the rounds after the first would
        // find its pixels already there.
        SCOPED_TRACE(level);
        // Not decoded yet, as on the first opening of a picture.
        cache.removeTextureForKey("picture/1.webp");
        engine::RefPtr<engine::Touch> touch = engine::Touch::create(900 + level, rowPoint(0, at[level]));
        // The touch is sent by hand because tapAt() draws a frame after the release, and the state
        // before that frame is what the checks below look at.
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Began, touch.get());
        frames(1);
        const size_t decodes = cache.engineDecodeCount();
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Ended, touch.get());
        ASSERT_TRUE(layer->popup1->isVisible());
        auto* picture = dynamic_cast<engine::Sprite*>(layer->popup1->getChildByTag(SelectLayer::kPictureTag));
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->texture(), nullptr);
        // The preview is in the tree at once with its size and its file; only its pixels wait.
        EXPECT_EQ(picture->sourceName(), "picture/1.webp");
        EXPECT_EQ(picture->contentSize().width, 660);
        EXPECT_EQ(picture->contentSize().height, 660);
        EXPECT_FALSE(picture->texture()->hasPixels());
        frames(1);
        EXPECT_EQ(cache.engineDecodeCount(), decodes);

        // The next frame, once the workers have handed over (as a headless frame waits for them).
        ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(20)));
        // The pixels reach the texture in a frame, not when the worker finishes, so the wait alone
        // would not do.
        frames(1);
        ASSERT_TRUE(picture->texture()->hasPixels());
        EXPECT_TRUE(picture->texture()->image().rgba == expected->rgba);
        EXPECT_EQ(cache.engineDecodeCount(), decodes);
        back();
        ASSERT_FALSE(layer->popup1->isVisible());
    }
}

// The puzzle scene's popups in a real scene: opening freezes the game and closing resumes it,
// the pause popup's buttons (sound, quit with its confirmation, restart, continue), the hint
// purchase, the back key in every state, the return from the background, and leaving the scene
// for the title or the selection.

#include "FlowFixture.h"

#include "app/GameLabels.h"
#include "desktop/HostOverlay.h"

#include "engine/audio/Audio.h"
#include "engine/core/EngineThread.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace {

using GameFlowPopups = FlowTest;

// Type of the layer of the running scene.
std::string runningLayer() {
    // With no running scene, or one without children, the empty string makes a name comparison
    // fail in the test instead of reading through a null pointer. The layer is taken to be the
    // scene's first child.
    engine::Scene* scene = engine::SceneManager::instance().runningScene();
    if (!scene || scene->children().empty()) return "";
    return scene->children()[0]->typeName();
}

// The cast of a null pointer is null again, so a missing child and a child that is no label both
// give the marker text, which then shows up in the failure message. The popup itself must not be
// null.
std::string labelText(const engine::Sprite* popup) {
    auto* label = dynamic_cast<engine::Label*>(popup->getChildByTag(GameLayer::kMessageLabelTag));
    return label ? label->string() : "<no label>";
}

// The words on a button: its label child.
std::string buttonWords(const engine::Node* item) {
    // The first label among the direct children wins; labels deeper down are not searched.
    for (const engine::Node* child : item->children())
        if (auto* label = dynamic_cast<const engine::Label*>(child)) return label->string();
    return "<no words>";
}

// The unfrozen state is checked before the tap as well, so the frozen state afterwards can be put
// down to the popup and not to a game that never ran.
TEST_F(GameFlowPopups, PauseButtonFreezesTheGameAndContinueResumesIt) {
    GameLayer* layer = dealt({});
    ASSERT_NE(layer, nullptr);
    expectFrozen(layer, false);
    press(layer->mainMenu.get(), GameLayer::kPauseButton);
    EXPECT_EQ(ex_cPopup, GameLayer::kPausePopup);
    EXPECT_TRUE(layer->pausePopup->isVisible());
    expectFrozen(layer, true);

    press(layer->pausePopup.get(), GameLayer::kContinueButton);
    EXPECT_EQ(ex_cPopup, 0);
    EXPECT_FALSE(layer->pausePopup->isVisible());
    expectFrozen(layer, false);
}

// Walks one scene through three stages: waiting for the deal to start, mid-deal, and the deal
// ending under an open popup. It uses start() because dealt() hands over a layer whose tray is
// already filled.
TEST_F(GameFlowPopups, NoTouchOrButtonReachesTheGameUnderAPopupOpenedBeforeTheTrayIsFilled) {
    // With hints in stock a tap that got through would spend one and leave 2. At zero it would
    // open the purchase popup instead.
    ex_nHint = 3;
    GameLayer* layer = start({0, 0, 0, 0, 1});  // a challenge: its clock stops under a popup
    ASSERT_NE(layer, nullptr);

    // Paused with the back key while the deal waits to start, then continued: the first touch
    // may still start the deal, but no button works before the tray is filled.
    back();
    ASSERT_EQ(ex_cPopup, GameLayer::kPausePopup);
    press(layer->pausePopup.get(), GameLayer::kContinueButton);
    ASSERT_EQ(ex_cPopup, 0);
    EXPECT_TRUE(layer->touchListener->isEnabled());
    EXPECT_FALSE(layer->mainMenu->isEnabled());
    EXPECT_FALSE(layer->previewMenu->isEnabled());

    // Mid-deal (the pieces have dropped and fade into the tray) the pause and hint buttons do
    // nothing.
    frames(35);
    ASSERT_TRUE(layer->started);
    // The stage wanted lies between two changes: dealing has gone false, but pieces still holds
    // what has not reached the tray. The loop stops at 60 frames, so a deal that never gets there
    // fails the next assertion instead of hanging the test.
    for (int i = 0; i < 60 && layer->dealing; ++i) frames(1);
    ASSERT_FALSE(layer->dealing);
    ASSERT_FALSE(layer->pieces.empty());
    press(layer->mainMenu.get(), GameLayer::kPauseButton);
    press(layer->mainMenu.get(), GameLayer::kHintButton);
    EXPECT_EQ(ex_cPopup, 0);
    EXPECT_EQ(ex_nHint, 3);

    // A popup still open when the deal ends keeps the game frozen under it.
    layer->popup_visible(layer->pausePopup.get(), GameLayer::kPausePopup);
    // The popup was opened by a direct call because the pause button does nothing at this stage.
    // The deal runs on under it: within 600 frames, ten seconds at 60 a second, pieces is empty
    // and all nine are in the tray.
    frames(600);
    ASSERT_TRUE(layer->pieces.empty());
    ASSERT_EQ(layer->trayPieces.size(), 9u);
    EXPECT_TRUE(layer->keyListener->isEnabled());  // the back key closes the popup
    expectFrozen(layer, true);
    // A tap that reached the game would lower the count to 2 and move the first tray piece to the
    // board, so both are checked.
    press(layer->mainMenu.get(), GameLayer::kHintButton);
    EXPECT_EQ(ex_nHint, 3);
    EXPECT_TRUE(layer->boardPieces.empty());

    // Closing it gives the game everything back.
    back();
    EXPECT_EQ(ex_cPopup, 0);
    expectFrozen(layer, false);
}

// A switch has to change four things together: the saved byte, which of the two items shows, the
// music, and nothing about the open popup. The test goes off and on again, so both directions are
// covered from a known state.
TEST_F(GameFlowPopups, SoundButtonsSwitchTheSavedSettingAndTheMusic) {
    GameLayer* layer = dealt({});
    ASSERT_NE(layer, nullptr);
    press(layer->mainMenu.get(), GameLayer::kPauseButton);
    ASSERT_TRUE(layer->soundOnItem->isVisible());
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());

    press(layer->pausePopup.get(), GameLayer::kSoundOffButton);
    EXPECT_EQ(saveByte("tvnInfo.dat", kInfoSound), 0);
    EXPECT_FALSE(layer->soundOnItem->isVisible());
    EXPECT_TRUE(layer->soundOffItem->isVisible());
    EXPECT_FALSE(engine::Audio::instance().isBackgroundMusicPlaying());

    press(layer->pausePopup.get(), GameLayer::kSoundOnButton);
    EXPECT_EQ(saveByte("tvnInfo.dat", kInfoSound), 1);
    EXPECT_TRUE(layer->soundOnItem->isVisible());
    EXPECT_FALSE(layer->soundOffItem->isVisible());
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
    EXPECT_EQ(ex_cPopup, GameLayer::kPausePopup);
}

// Both answers begin with a fresh deal, since "yes" leaves the scene. The counts of exactly one
// call rely on the calls recorded in the first round being gone by the second.
TEST_F(GameFlowPopups, QuitAsksFirstWithTheMediumAdvertisement) {
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "yes" : "no");
        GameLayer* layer = dealt({});
        ASSERT_NE(layer, nullptr);
        press(layer->mainMenu.get(), GameLayer::kPauseButton);
        press(layer->pausePopup.get(), GameLayer::kQuitButton);
        EXPECT_EQ(ex_cPopup, GameLayer::kLeavePopup);
        EXPECT_FALSE(layer->pausePopup->isVisible());
        EXPECT_TRUE(layer->messagePopup->isVisible());
        // One popup node serves several messages, so each opening must set the height, the text,
        // the ruby background and the yes button anew. Here the height is 390; the notice about
        // too few rubies uses 620.
        EXPECT_FLOAT_EQ(layer->messagePopup->positionY(), 390);
        EXPECT_EQ(labelText(layer->messagePopup.get()), langText(1));
        EXPECT_FALSE(layer->messagePopup->getChildByTag(GameLayer::kRubyBackgroundTag)->isVisible());
        EXPECT_TRUE(button(layer->messagePopup.get(), GameLayer::kYesButton)->isVisible());
        EXPECT_EQ(port.of("doMiddleAdOn").size(), 1u);
        expectFrozen(layer, true);

        press(layer->messagePopup.get(), confirm ? GameLayer::kYesButton : GameLayer::kNoButton);
        if (!confirm) {
            // Back to the game itself; the pause popup does not come back.
            EXPECT_EQ(ex_cPopup, 0);
            EXPECT_FALSE(layer->messagePopup->isVisible());
            EXPECT_FALSE(layer->pausePopup->isVisible());
            EXPECT_EQ(port.of("doMiddleAdOff").size(), 1u);
            expectFrozen(layer, false);
        } else {
            EXPECT_EQ(port.of("doBannerAdOff").size(), 1u);
            EXPECT_TRUE(layer->leaving);
            // The scene changes after a short delay: 16 frames after leaving, the old layer still
            // runs, and by 20 the next one does. The leaving flag is read before this wait because
            // the layer belongs to the scene being replaced.
            frames(20);
            EXPECT_EQ(runningLayer(), "TitleLayer");
        }
    }
}

// The rectangle a node covers on the screen, from its content box.
engine::Rect screenBox(const engine::Node* node) {
    // Two opposite corners are converted, and the minimum and absolute difference keep the size
    // positive when a node is mirrored. This gives the true bounds for upright nodes and quarter
    // turns, not for slanted ones, whose other two corners can reach further out.
    const engine::Size size = node->contentSize();
    const engine::Vec2 a = node->convertToWorldSpace({0, 0});
    const engine::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Strictly overlapping: touching edges cover nothing.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    // The spans must cross on both axes. For x spans 0 to 100 and 100 to 200, the comparison 100 <
    // 100 fails, so the boxes count as apart.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

TEST_F(GameFlowPopups, TheDesktopMediumAdvertisementCoversNothingOfTheQuitConfirmation) {
    GameLayer* layer = dealt({});
    ASSERT_NE(layer, nullptr);
    press(layer->mainMenu.get(), GameLayer::kPauseButton);
    press(layer->pausePopup.get(), GameLayer::kQuitButton);
    ASSERT_EQ(port.of("doMiddleAdOn").size(), 1u);

    const engine::Rect ad = desktop::HostOverlay::middleArea();
    const engine::Rect screen(0, 0, 720, 1280);
    // An upright rectangle lies inside another when two opposite corners do, so two points are
    // enough.
    EXPECT_TRUE(screen.containsPoint(ad.origin) && screen.containsPoint({ad.maxX(), ad.maxY()}));
    // The board, its text and its buttons: everything of the popup that shows.
    std::vector<const engine::Node*> shown = {layer->messagePopup.get()};
    // The list grows while it is walked, which visits the whole tree below the popup. The outer
    // loop uses an index because push_back may move the storage and would invalidate iterators. A
    // hidden child is not added, so its descendants are left out too.
    for (size_t i = 0; i < shown.size(); ++i)
        for (const engine::Node* child : shown[i]->children())
            if (child->isVisible()) shown.push_back(child);
    // Guards against an empty pass: if the popup showed next to nothing, the overlap loop below
    // would succeed without having compared anything of interest.
    ASSERT_GT(shown.size(), 3u);
    for (const engine::Node* node : shown) {
        const engine::Rect box = screenBox(node);
        // Boxes without area must be skipped before the comparison: a zero-width box at x 100
        // against a span of 50 to 150 passes both x tests of overlaps() although it covers
        // nothing.
        if (box.size.width == 0 || box.size.height == 0 || box.size.width >= 720) continue;  // menus span the screen
        EXPECT_FALSE(overlaps(box, ad)) << node->typeName() << " tag " << node->tag() << " at " << box.minX() << ","
                                        << box.minY() << " " << box.size.width << "x" << box.size.height;
    }
}

TEST_F(GameFlowPopups, BuyingHintsNeedsTwentyRubies) {
    struct Case {
        int rubies;
        bool bought;
    };
    // The cases sit on the edge of the price: 20 is just enough and leaves 0, 19 is one short, and
    // 300 leaves 280.
    for (const Case& c : {Case{20, true}, Case{19, false}, Case{300, true}}) {
        SCOPED_TRACE(c.rubies);
        ex_nRuby = c.rubies;
        // The hint button opens the purchase popup when no hints are left; with a hint in stock it
        // would fly a piece home.
        ex_nHint = 0;
        GameLayer* layer = dealt({});
        ASSERT_NE(layer, nullptr);
        press(layer->mainMenu.get(), GameLayer::kHintButton);
        ASSERT_EQ(ex_cPopup, GameLayer::kHintBuyPopup);
        press(layer->hintBuyPopup.get(), GameLayer::kBuyButton);
        if (c.bought) {
            EXPECT_EQ(ex_nRuby, c.rubies - 20);
            EXPECT_EQ(ex_nHint, 10);
            // The purchase must reach the save file as well as memory. In tvnruby.dat the rubies
            // are read at offset 0 and the hints at offset 4.
            EXPECT_EQ(saveInt("tvnruby.dat", 0), c.rubies - 20);
            EXPECT_EQ(saveInt("tvnruby.dat", 4), 10);
            EXPECT_EQ(ex_cPopup, 0);
            EXPECT_FALSE(layer->hintBuyPopup->isVisible());
            // "10" in the hint digits.
            EXPECT_FLOAT_EQ(layer->hintDigits[0]->textureRect().origin.x, layer->hintDigitX + 11);
            // Digit d is cut from the texture at hintDigitX + 11 * d, so the 1 starts 11 further
            // right and the 0 at hintDigitX itself.
            EXPECT_FLOAT_EQ(layer->hintDigits[1]->textureRect().origin.x, layer->hintDigitX);
            expectFrozen(layer, false);
        } else {
            // Too few rubies: a notice with one centred button, and nothing spent.
            EXPECT_EQ(ex_nRuby, c.rubies);
            EXPECT_EQ(ex_nHint, 0);
            // The notice replaces the purchase popup directly. ex_cPopup holds a single value, so
            // the purchase popup has to be hidden when the notice takes over.
            EXPECT_EQ(ex_cPopup, GameLayer::kNoRubyPopup);
            EXPECT_FALSE(layer->hintBuyPopup->isVisible());
            EXPECT_TRUE(layer->messagePopup->isVisible());
            EXPECT_FLOAT_EQ(layer->messagePopup->positionY(), 620);
            EXPECT_EQ(labelText(layer->messagePopup.get()), langText(7));
            EXPECT_TRUE(layer->messagePopup->getChildByTag(GameLayer::kRubyBackgroundTag)->isVisible());
            EXPECT_FALSE(button(layer->messagePopup.get(), GameLayer::kYesButton)->isVisible());
            EXPECT_FLOAT_EQ(button(layer->messagePopup.get(), GameLayer::kNoButton)->positionX(),
                            layer->messagePopup->contentSize().width / 2);
            // Alone, the button only closes the notice, and says so.
            EXPECT_EQ(buttonWords(button(layer->messagePopup.get(), GameLayer::kNoButton)),
                      gameLabel(GameLabel::Close));
            press(layer->messagePopup.get(), GameLayer::kNoButton);
            EXPECT_EQ(ex_cPopup, 0);
            EXPECT_FALSE(layer->messagePopup->isVisible());
            expectFrozen(layer, false);
            // The same popup asking whether to quit answers yes or no again.
            press(layer->mainMenu.get(), GameLayer::kPauseButton);
            press(layer->pausePopup.get(), GameLayer::kQuitButton);
            EXPECT_EQ(buttonWords(button(layer->messagePopup.get(), GameLayer::kNoButton)), gameLabel(GameLabel::No));
            EXPECT_EQ(buttonWords(button(layer->messagePopup.get(), GameLayer::kYesButton)), gameLabel(GameLabel::Yes));
        }
    }
}

TEST_F(GameFlowPopups, ClosingTheHintPurchaseChangesNothing) {
    ex_nHint = 0;
    GameLayer* layer = dealt({});
    ASSERT_NE(layer, nullptr);
    press(layer->mainMenu.get(), GameLayer::kHintButton);
    press(layer->hintBuyPopup.get(), GameLayer::kNoButton);
    EXPECT_EQ(ex_cPopup, 0);
    // This test sets no rubies, so 10 is the amount the fixture starts with.
    EXPECT_EQ(ex_nRuby, 10);
    EXPECT_EQ(ex_nHint, 0);
    expectFrozen(layer, false);
}

// The board is first made as untidy as play allows: pieces at home, one astray and turned, a
// running clock and a scrolled, moving row. Restart has to undo all of it, and the checks then go
// through the tray slot by slot.
TEST_F(GameFlowPopups, RestartPutsEveryPieceBackIntoTheTrayInANewOrderWithTheClockAtZero) {
    const Puzzle puzzle{1, 1};
    GameLayer* layer = dealt(puzzle);
    ASSERT_NE(layer, nullptr);
    std::vector<int> before;
    // A piece's tag holds two numbers: tag / 1000 is the piece's index and tag % 1000 its tray
    // slot. Tag 7003 is piece 7 in slot 3. The index stays with the piece while the slot changes,
    // so the order is compared by index.
    for (const auto& piece : layer->trayPieces) before.push_back(piece->tag() / 1000);
    layHome(layer, 3);
    // One more piece lies on the board away from home, still turned.
    layHome(layer, 1);
    // layHome puts new pieces at the end of boardPieces, so back() is the one just laid and the
    // three before it stay at home.
    layer->boardPieces.back()->setPosition(300, 500);
    layer->boardPieces.back()->setRotation(90);
    // 90 frames are 1.5 s, enough for the clock to pass one second, so a clock that was not reset
    // could not be mistaken for one counting from zero.
    frames(90);
    ASSERT_GT(layer->gameTime, 1.0f);
    // The row is scrolled and still gliding to its slots when the game restarts.
    layer->scrollX = -260;
    layer->tray_slide();

    press(layer->mainMenu.get(), GameLayer::kPauseButton);
    press(layer->pausePopup.get(), GameLayer::kRestartButton);
    // A glide that survived the restart would have 20 frames to pull pieces off their slots, so
    // the exact positions below also show that it was stopped. The clock should read 20 / 60,
    // about 0.33 s.
    frames(20);
    EXPECT_EQ(ex_cPopup, 0);
    EXPECT_FALSE(layer->pausePopup->isVisible());
    EXPECT_NEAR(layer->gameTime, 20 / 60.0f, 0.01f);
    EXPECT_FLOAT_EQ(layer->scrollX, 0);
    EXPECT_EQ(layer->topZOrder, 10);
    EXPECT_TRUE(layer->boardPieces.empty());
    ASSERT_EQ(layer->trayPieces.size(), 25u);
    std::vector<int> after;
    std::set<int> indexes;
    for (size_t j = 0; j < 25; ++j) {
        const engine::Sprite* piece = layer->trayPieces[j].get();
        EXPECT_EQ(piece->tag() % 1000, static_cast<int>(j));
        // Slots are 130 apart, a width of 110 plus a gap of 20. Slot 0 is at 75 and slot 24 at 75
        // + 3120 = 3195.
        EXPECT_FLOAT_EQ(piece->positionX(), 75 + 130.0f * j);
        EXPECT_FLOAT_EQ(piece->positionY(), 150);
        EXPECT_FLOAT_EQ(piece->scale(), layer->trayScale);
        EXPECT_EQ(piece->localZOrder(), 10);
        after.push_back(piece->tag() / 1000);
        indexes.insert(piece->tag() / 1000);
    }
    // The set drops duplicates, so 25 different indexes among 25 pieces mean that none was lost or
    // put back twice.
    EXPECT_EQ(indexes.size(), 25u);
    EXPECT_NE(after, before);
    // 25 widths and the 24 gaps between them: 2750 + 480 = 3230.
    EXPECT_FLOAT_EQ(layer->trayContentWidth, 110 * 25 + 20 * 24);
    expectFrozen(layer, false);
}

// The back key in each state of a single game or a challenge.
TEST_F(GameFlowPopups, BackKeyClosesWhatIsOpenOrPauses) {
    // For each state a new scene is brought there, the back key is pressed once, and the same
    // checks follow. With nothing open, or in the tutorial, the key pauses; otherwise it closes
    // what is open.
    enum class State { Playing, Paused, HintPurchase, NoRubies, Leave, Review, Preview, Tutorial };
    struct Case {
        const char* name;
        State state;
        int playType;
        // Zero means that no popup is left. The review request is the exception among the closing
        // cases: it gives way to the result popup, not to the game.
        signed char popupAfter;
        bool pauseShown;
    };
    const Case cases[] = {
        {"playing", State::Playing, 0, GameLayer::kPausePopup, true},
        {"playing a challenge", State::Playing, 1, GameLayer::kPausePopup, true},
        {"paused", State::Paused, 0, 0, false},
        {"hint purchase", State::HintPurchase, 0, 0, false},
        {"too few rubies", State::NoRubies, 0, 0, false},
        {"leave confirmation", State::Leave, 1, 0, false},
        {"review request", State::Review, 0, GameLayer::kResultPopup, false},
        {"preview", State::Preview, 0, 0, false},
        {"tutorial", State::Tutorial, 0, GameLayer::kPausePopup, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ex_nHint = 0;
        // The flag must be cleared before the deal, because the tutorial finger is expected to be
        // showing as soon as dealt() returns.
        if (c.state == State::Tutorial) ex_cInfo[kInfoTutorial] = 0;
        GameLayer* layer = dealt({0, 0, 0, 0, c.playType});
        ASSERT_NE(layer, nullptr);
        switch (c.state) {
            case State::Playing:
                break;
            case State::Paused:
                press(layer->mainMenu.get(), GameLayer::kPauseButton);
                break;
            case State::HintPurchase:
                press(layer->mainMenu.get(), GameLayer::kHintButton);
                break;
            case State::NoRubies:
                // The message popups are opened by direct calls, which spares the test the path
                // that leads to them, such as clearing a puzzle before the review request.
                layer->message_popup_show(GameLayer::kNoRubyPopup);
                break;
            case State::Leave:
                layer->message_popup_show(GameLayer::kLeavePopup);
                break;
            case State::Review:
                layer->message_popup_show(GameLayer::kReviewPopup);
                break;
            case State::Preview:
                press(layer->previewMenu.get(), GameLayer::kPreviewButton);
                // The fade-in is over after about 31 frames, so after 40 the back key meets a
                // fully shown picture and not one still fading.
                frames(40);
                ASSERT_TRUE(layer->fullPicture->isVisible());
                break;
            case State::Tutorial:
                ASSERT_TRUE(layer->tutorialFinger && layer->tutorialFinger->isVisible());
                break;
        }
        // Opening the state may itself have called the port. Clearing here leaves the counts below
        // to the back key alone.
        port.calls.clear();
        back();
        // Closing the preview fades the picture out, and it stays visible until the fade ends. The
        // wait lets that finish before visibility is checked.
        frames(40);
        EXPECT_EQ(ex_cPopup, c.popupAfter);
        EXPECT_EQ(layer->pausePopup->isVisible(), c.pauseShown);
        EXPECT_FALSE(layer->hintBuyPopup->isVisible());
        EXPECT_FALSE(layer->messagePopup->isVisible());
        EXPECT_EQ(layer->resultPopup->isVisible(), c.popupAfter == GameLayer::kResultPopup);
        EXPECT_FALSE(layer->fullPicture->isVisible());
        EXPECT_FALSE(layer->leaving);
        EXPECT_EQ(port.of("doMiddleAdOff").size(), c.state == State::Leave ? 1u : 0u);
        if (c.state == State::Tutorial) {
            // Both pointers must be null, so the tutorial is released and not merely hidden.
            EXPECT_FALSE(layer->tutorialFinger);
            EXPECT_FALSE(layer->tutorialGhost);
        }
        if (c.state == State::Preview) {
            EXPECT_EQ(layer->fullPicture->opacity(), 255);
            EXPECT_EQ(layer->previewMenu->localZOrder(), 2);
            expectFrozen(layer, false);
        }
    }
}

TEST_F(GameFlowPopups, ResultButtonsAndBackKeyLeaveForTheTitleOrTheSelection) {
    // Back shares the button column with the tags of the result popup, so none of those buttons
    // may use the tag -1.
    enum Way { Back = -1 };
    struct Case {
        int playType;
        int button;
        const char* next;
        signed char retry;
    };
    // The retry flag is 1 for the retry button alone. In a single game retry and next both lead to
    // the selection, so the flag is what tells them apart; a challenge goes to the title whichever
    // way it is left.
    const Case cases[] = {
        {0, GameLayer::kMenuButton, "TitleLayer", 0},
        {0, GameLayer::kRetryButton, "SelectLayer", 1},
        {0, GameLayer::kNextButton, "SelectLayer", 0},
        {0, Back, "TitleLayer", 0},
        {1, GameLayer::kMenuButton, "TitleLayer", 0},
        {1, GameLayer::kRetryButton, "TitleLayer", 1},
        {1, Back, "TitleLayer", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.playType) + "/" + std::to_string(c.button));
        GameLayer* layer = dealt({0, 0, 0, 0, c.playType});
        ASSERT_NE(layer, nullptr);
        clearPuzzle(layer);
        frames(120);
        ASSERT_EQ(ex_cPopup, GameLayer::kResultPopup);
        // The count is taken while the scene still listens. Without a number above zero here, the
        // zero expected after leaving would prove nothing.
        const size_t before = engine::EventDispatcher::instance().listenerCount();
        ASSERT_GT(before, 0u);
        if (c.button == Back)
            back();
        else
            press(layer->resultPopup.get(), c.button);
        EXPECT_TRUE(layer->leaving);
        EXPECT_EQ(ex_cRetry, c.retry);
        // Nothing reaches the scene any more, and the music has stopped.
        EXPECT_EQ(engine::EventDispatcher::instance().listenerCount(), 0u);
        EXPECT_FALSE(engine::Audio::instance().isBackgroundMusicPlaying());
        EXPECT_FALSE(layer->hintAnimation);
        frames(16);  // 0.27 s
        EXPECT_EQ(runningLayer(), "GameLayer");
        // The next scene's images decode on the workers meanwhile; its build decodes none.
        engine::TextureCache& cache = engine::TextureCache::instance();
        // Bounded by the decodes themselves, which take many times longer in sanitizer builds.
        for (int i = 0; i < 120 && cache.prefetchPending() > 0; ++i) {
            // No frame runs in this loop, so game time stands still and the scene cannot change
            // while the images are awaited. Draining the queue lets the engine thread take in what
            // the workers have finished. At up to one second a round, 120 rounds bound the wait to
            // about two minutes.
            cache.waitUntilIdle(std::chrono::seconds(1));
            engine::drainEngineThreadQueue();
        }
        ASSERT_EQ(cache.prefetchPending(), 0u) << "the next scene's images did not arrive";
        // Taken just before the four frames in which the scene changes, so an equal count
        // afterwards means that building the next scene decoded no image itself.
        const size_t decodes = cache.engineDecodeCount();
        frames(4);
        EXPECT_EQ(runningLayer(), c.next);
        EXPECT_EQ(cache.engineDecodeCount(), decodes) << c.next << " decoded an image in the frame that built it";
    }
}

TEST_F(GameFlowPopups, LeavingShowsTheFullAdvertisementOnceTheReviewWasAsked) {
    for (signed char asked : {0, 1}) {
        SCOPED_TRACE(int(asked));
        GameLayer* layer = dealt({});
        ASSERT_NE(layer, nullptr);
        ex_cInfo[kInfoReviewShown] = asked;
        // Called directly and with no frame after it, so the advertisement has to be requested
        // within the call itself. A flag of 0 must give no request and a flag of 1 exactly one.
        layer->pre_replaceScene();
        EXPECT_EQ(port.of("doFullAdOn").size(), asked == 1 ? 1u : 0u);
    }
}

TEST_F(GameFlowPopups, ReturnFromTheBackgroundPausesOnlyAnAnsweringGame) {
    GameLayer* layer = dealt({});
    ASSERT_NE(layer, nullptr);
    // During a hint flight the return only clears the flag.
    press(layer->mainMenu.get(), GameLayer::kHintButton);
    // Setting the flag by hand plays the return from the background. The next update clears it,
    // but the hint tap has just turned the input off, so no pause popup opens.
    ex_bCall = 1;
    frames(1);
    EXPECT_EQ(ex_bCall, 0);
    EXPECT_EQ(ex_cPopup, 0);
    // 90 frames are 1.5 s, longer than a flight of at most 0.3 s and an effect of 0.84 s together,
    // so the game answers again.
    frames(90);
    ASSERT_TRUE(layer->mainMenu->isEnabled());

    // With a popup open the update is stopped: the flag waits for it to close.
    press(layer->mainMenu.get(), GameLayer::kPauseButton);
    ex_bCall = 1;
    frames(5);
    EXPECT_EQ(ex_bCall, 1);
    press(layer->pausePopup.get(), GameLayer::kContinueButton);
    EXPECT_EQ(ex_cPopup, 0);
    // The first update after the popup closes finds the waiting flag while the game answers, and
    // so opens the pause popup again.
    frames(1);
    EXPECT_EQ(ex_bCall, 0);
    EXPECT_EQ(ex_cPopup, GameLayer::kPausePopup);
    EXPECT_TRUE(layer->pausePopup->isVisible());
}

}  // namespace

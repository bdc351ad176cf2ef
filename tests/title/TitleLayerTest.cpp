// The title scene built in the headless engine: the ruby display, the back key, the slide panel's
// swipes, the social bonus, the sound setting across launches, the alternating social button,
// the challenge, the consent popups and leaving the title, with real touches and keys.

#include "ShownLabel.h"
#include "TitleFixture.h"

#include "app/ConsentTexts.h"
#include "consent/GdprManager.h"
#include "engine/audio/Audio.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/TextRenderQueue.h"
#include "game/GameLayer.h"
#include "game/PieceCutAhead.h"
#include "game/PuzzlePrefetch.h"
#include "more/MoreManager.h"
#include "select/SelectLayer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

TEST_F(TitleTest, RubyDisplayIsRightAlignedAndCapped) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rubyDigits.size(), 6u);
    struct Case {
        int rubies;
        const char* shown;  // the six places, ' ' for an empty one
    };
    // Zero still shows one digit in the last place, and an amount with more than six digits is
    // shown as all nines instead of losing its leading digits.
    for (const Case& c : std::vector<Case>{{0, "     0"}, {7, "     7"}, {999999, "999999"}, {1234567, "999999"}}) {
        SCOPED_TRACE(c.rubies);
        ex_nRuby = c.rubies;
        // The display doesn't follow the global by itself; it has to be redrawn after each change.
        t->viewRubyView(t->rubyDigits);
        for (size_t k = 0; k < 6; ++k) {
            const engine::Sprite* digit = t->rubyDigits[k].get();
            EXPECT_EQ(digit->isVisible(), c.shown[k] != ' ') << k;
            if (c.shown[k] == ' ') continue;
            // The digits lie side by side on one strip, 16 apart, so a 7 is cut out 112 to the
            // right of digitRectX.
            EXPECT_FLOAT_EQ(digit->textureRect().origin.x,
                            t->digitRectX + 16.0f * static_cast<float>(c.shown[k] - '0'));
            EXPECT_FLOAT_EQ(digit->textureRect().size.width, 16);
        }
    }
}

TEST_F(TitleTest, BackKeyFollowsItsRulesInOrder) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);

    // The bare menu asks whether to leave, with the medium advertisement...
    back();
    EXPECT_TRUE(t->commonPopup->isVisible());
    EXPECT_EQ(ex_cPopup, TitleLayer::kExitPopup);
    // The recorded calls are cleared by enter() and by nothing else in this test, so the counts
    // below are running totals over all the back presses.
    EXPECT_EQ(count("doMiddleAdOn"), 1u);
    EXPECT_FALSE(t->mainMenu->isEnabled());
    // ...which the back key closes again, advertisement and all.
    back();
    EXPECT_FALSE(t->commonPopup->isVisible());
    EXPECT_EQ(ex_cPopup, 0);
    EXPECT_EQ(count("doMiddleAdOff"), 1u);
    EXPECT_TRUE(t->mainMenu->isEnabled());
    EXPECT_FALSE(t->dimLayer->isVisible());

    // The open panel closes, and the menu comes back.
    pad(t);
    ASSERT_TRUE(t->isPanelOpen());
    EXPECT_TRUE(t->dimLayer->isVisible());
    EXPECT_TRUE(t->slideMenu->isEnabled());
    back();
    // The panel slides out over several frames, and its closed state is checked after the slide
    // has ended.
    frames(40);
    EXPECT_FALSE(t->isPanelOpen());
    EXPECT_FALSE(t->dimLayer->isVisible());
    EXPECT_TRUE(t->mainMenu->isEnabled());
    EXPECT_FALSE(t->commonPopup->isVisible());

    // The social bonus returns to the settings, and the settings close.
    press(t->mainMenu.get(), TitleLayer::kSetupButton);
    EXPECT_EQ(ex_cPopup, TitleLayer::kSetupPopup);
    press(t->setupPopup.get(), TitleLayer::kSocialButton);
    // The bonus hasn't been taken yet, so the social button leads to the bonus popup first instead
    // of opening the page.
    EXPECT_TRUE(t->getItemPopup->isVisible());
    EXPECT_FALSE(t->setupPopup->isVisible());
    EXPECT_EQ(ex_cPopup, TitleLayer::kGetItemPopup);
    back();
    // One press of the back key goes back one level: from the bonus to the settings, and with the
    // next press from the settings to the menu.
    EXPECT_FALSE(t->getItemPopup->isVisible());
    EXPECT_TRUE(t->setupPopup->isVisible());
    EXPECT_EQ(ex_cPopup, TitleLayer::kSetupPopup);
    back();
    EXPECT_FALSE(t->setupPopup->isVisible());
    EXPECT_EQ(ex_cPopup, 0);
    EXPECT_TRUE(t->mainMenu->isEnabled());
    EXPECT_EQ(count("doMiddleAdOff"), 1u);  // only the exit popup takes an advertisement away
}

TEST_F(TitleTest, SwipeOfMoreThan120PointsOrATouchOutsideClosesThePanel) {
    struct Case {
        float x, dx;
        bool staysOpen;
    };
    // The limit is exclusive: 120 to the right keeps the panel and 121 closes it. A long swipe to
    // the left keeps it too. The last case doesn't move at all and closes the panel because x =
    // 100 lies outside it.
    const std::vector<Case> cases = {{400, 120, true}, {400, 121, false}, {400, -200, true}, {100, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // Each round builds a new title, so a panel that stayed open in one case doesn't reach the
        // next.
        TitleLayer* t = enter();
        ASSERT_NE(t, nullptr);
        pad(t);
        ASSERT_TRUE(t->isPanelOpen());
        swipe(c.x, 640, c.dx);
        EXPECT_EQ(t->isPanelOpen(), c.staysOpen);
        // Menu and panel take turns: the main menu is disabled and the touch listener enabled
        // exactly while the panel is open.
        EXPECT_EQ(t->mainMenu->isEnabled(), !c.staysOpen);
        EXPECT_EQ(t->touchListener->isEnabled(), c.staysOpen);
        if (!c.staysOpen) {
            // The slide has to end at exactly 967.5, beyond the right edge of the 720 wide screen,
            // with no remainder from the animation or the finger's movement.
            EXPECT_FLOAT_EQ(t->slidePanel->positionX(), 720 + 247.5f);  // parked exactly
        }
    }
}

TEST_F(TitleTest, SocialBonusIsPaidOnceAcrossTwoVisitsAndSaved) {
    ex_nYoutube = 1;  // this entry is the second: the social button shows
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(button(t->mainMenu.get(), TitleLayer::kFacebookButton), nullptr);
    const int before = ex_nRuby;

    press(t->mainMenu.get(), TitleLayer::kFacebookButton);
    EXPECT_TRUE(t->getItemPopup->isVisible());
    // Opening the popup doesn't open the page yet; that waits for OK.
    EXPECT_EQ(count("doFacebookQuorvel"), 0u);
    press(t->getItemPopup.get(), TitleLayer::kOkButton);
    EXPECT_EQ(ex_nRuby, before + 5);
    // This flag is what makes the payment a single one. It is saved along with the new ruby total,
    // so both survive a restart together.
    EXPECT_EQ(ex_cInfo[kInfoSocialBonus], 1);
    EXPECT_EQ(saveByte("tvnInfo.dat", kInfoSocialBonus), 1);
    EXPECT_EQ(saveInt("tvnruby.dat", 0), before + 5);
    EXPECT_EQ(count("doFacebookQuorvel"), 1u);
    EXPECT_EQ(ex_cPopup, TitleLayer::kSetupPopup);  // back in the settings
    // The digit checks below assume a two-digit total, so the hundreds place at index 3 must be
    // empty. A total of 15, for example, puts cell 1 at index 4 and cell 5 at index 5.
    ASSERT_LT(before + 5, 100);
    EXPECT_FALSE(t->rubyDigits[3]->isVisible());
    EXPECT_FLOAT_EQ(t->rubyDigits[4]->textureRect().origin.x,
                    t->digitRectX + 16.0f * static_cast<float>((before + 5) / 10));
    EXPECT_FLOAT_EQ(t->rubyDigits[5]->textureRect().origin.x,
                    t->digitRectX + 16.0f * static_cast<float>((before + 5) % 10));

    // The second visit, from the settings, opens the page at once and pays nothing.
    press(t->setupPopup.get(), TitleLayer::kSocialButton);
    // With the bonus flag set the popup is skipped, and the settings close as the page opens.
    EXPECT_FALSE(t->getItemPopup->isVisible());
    EXPECT_FALSE(t->setupPopup->isVisible());
    EXPECT_EQ(ex_cPopup, 0);
    EXPECT_EQ(count("doFacebookQuorvel"), 2u);
    EXPECT_EQ(ex_nRuby, before + 5);

    // A later entry that shows the social button again: straight to the page.
    ex_nYoutube = 3;
    // The entry counts ex_nYoutube up from 3 to 4, and an even count shows the social button. It
    // also clears the recorded calls, so the page count below starts from zero again.
    t = enter();
    press(t->mainMenu.get(), TitleLayer::kFacebookButton);
    EXPECT_FALSE(t->getItemPopup->isVisible());
    EXPECT_EQ(count("doFacebookQuorvel"), 1u);
    EXPECT_EQ(ex_nRuby, before + 5);
    EXPECT_EQ(saveInt("tvnruby.dat", 0), before + 5);
}

TEST_F(TitleTest, SoundOffIsStoredAndHonouredAtTheNextLaunch) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
    press(t->mainMenu.get(), TitleLayer::kSetupButton);
    ASSERT_TRUE(t->soundOnItem->isVisible());
    press(t->setupPopup.get(), TitleLayer::kSoundOnButton);
    EXPECT_FALSE(t->soundOnItem->isVisible());
    EXPECT_TRUE(t->soundOffItem->isVisible());
    EXPECT_FALSE(engine::Audio::instance().isBackgroundMusicPlaying());
    EXPECT_EQ(saveByte("tvnInfo.dat", kInfoSound), 0);

    // The next launch reads the setting back: no music, the sound-off button shown.
    stopScene();
    // The audio instance outlives the scene. It is reset so that the silence after the next entry
    // comes from the stored setting and not from the earlier switch.
    engine::Audio::instance().reset();
    // The globals are wiped before the files are read, so the 0 found below can only have come
    // from tvnInfo.dat.
    resetGameGlobals();
    setWritePath();
    loadSaveFiles();
    EXPECT_EQ(ex_cInfo[kInfoSound], 0);
    t = enter();
    EXPECT_FALSE(engine::Audio::instance().isBackgroundMusicPlaying());
    EXPECT_TRUE(t->soundOffItem->isVisible());
    EXPECT_FALSE(t->soundOnItem->isVisible());

    // Sound on again plays the title tune and is stored.
    press(t->mainMenu.get(), TitleLayer::kSetupButton);
    press(t->setupPopup.get(), TitleLayer::kSoundOffButton);
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
    EXPECT_EQ(saveByte("tvnInfo.dat", kInfoSound), 1);
}

TEST_F(TitleTest, SocialButtonAlternatesWithTheVideoChannelPerEntry) {
    // The counter isn't set here: each entry raises it by one, so three entries in a row give odd,
    // even, odd, with the video channel on the odd ones.
    for (int entry = 1; entry <= 3; ++entry) {
        SCOPED_TRACE(entry);
        TitleLayer* t = enter();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(ex_nYoutube, entry);
        const bool even = entry % 2 == 0;
        EXPECT_EQ(button(t->mainMenu.get(), TitleLayer::kFacebookButton) != nullptr, even);
        EXPECT_EQ(button(t->mainMenu.get(), TitleLayer::kYoutubeButton) != nullptr, !even);
    }
}

TEST_F(TitleTest, ABuildAfterItsImagesWerePrefetchedDecodesNoneInItsFrame) {
    struct Case {
        int language;
        int entries;  // title entries so far, which pick the social button
        bool consent;
    };
    engine::TextureCache& cache = engine::TextureCache::instance();
    // Between them the cases cover three languages, both buttons and a build with the consent
    // popups. An entry count of 0 becomes 1 and shows the video channel; 1 becomes 2 and shows the
    // social button.
    for (const Case c : {Case{1, 0, false}, Case{0, 1, true}, Case{2, 0, false}}) {
        SCOPED_TRACE(c.language);
        // Language, entry count and consent are set before the list is asked for, so that the list
        // and the build after it see the same state.
        ex_cLanguage = static_cast<signed char>(c.language);
        ex_nYoutube = c.entries;
        GdprManager::getInstance()->consentApplies = c.consent;
        // As the logo does; the title's own prefetch of the selection's images is made ahead too,
        // so that only a file missing from the list would decode on the engine thread.
        std::vector<std::string> files = TitleLayer::buildImages();
        const std::vector<std::string> selection = SelectLayer::buildImages();
        files.insert(files.end(), selection.begin(), selection.end());
        cache.prefetch(files);
        ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(10)));
        // Finished decodes are handed over in a frame, so without this one the images wouldn't be
        // in the cache when the title is built.
        frames(1);
        // The count is taken after the prefetch has arrived, so that any increase belongs to the
        // entry alone.
        const size_t decodes = cache.engineDecodeCount();
        ASSERT_NE(enter(), nullptr);
        EXPECT_EQ(cache.engineDecodeCount(), decodes) << "an image of the build is missing from buildImages()";
        stopScene();
        // The cache is emptied between rounds; otherwise an image left from one case could hide
        // that it is missing from the next one's list. The scene is stopped first, as it still
        // shows these textures.
        cache.releasePrefetch();
        cache.removeAll();
    }
}

TEST_F(TitleTest, TheFirstDrawnFrameHasTheWordsOfEveryShownLabel) {
    // Drawn as the runner draws: labels' text renders on a text queue, which each frame waits for.
    const ScopedFonts fonts;
    engine::TextRenderQueue queue(std::make_unique<engine::TtfFontRasterizer>());
    engine::setTextRenderQueue(&queue);
    engine::HeadlessSurface surface{engine::Size(720, 1280)};
    engine::SceneManager::instance().setRenderer(surface.renderer());
    ex_cAttendance = 1;  // the calendar greets the player, with words of its own
    ex_cInfo[kInfoAttendDay] = 3;
    stopScene();
    // The steps of enter() are written out here because it lets a frame pass at once, while this
    // test must wait for the text queue between starting the scene and drawing its first frame.
    engine::Scene* scene = TitleLayer::scene();
    engine::SceneManager::instance().runWithScene(scene);
    ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(10)));
    frames(1);
    std::vector<std::string> missing;
    int shown = 0;
    // A std::function instead of a plain lambda, because the check calls itself for the children.
    std::function<void(const engine::Node*)> check = [&](const engine::Node* node) {
        // A hidden node hides everything below it, so its whole subtree is left out and its labels
        // may lack a texture.
        if (!node->isVisible()) return;
        if (auto* label = dynamic_cast<const engine::Label*>(node); label && !label->string().empty()) {
            ++shown;
            if (!label->texture()) missing.push_back(label->string());
        }
        for (const engine::Node* child : node->children()) check(child);
    };
    check(scene);
    // Guards the next check, which would also pass if no label had been visited at all.
    EXPECT_GE(shown, 8);  // the menu's and the calendar's
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
    // The surface and the queue are locals of this test. The scene is stopped and both are
    // unhooked from the engine before they are destroyed, so that no later frame uses them.
    stopScene();
    engine::SceneManager::instance().setRenderer(nullptr);
    engine::setTextRenderQueue(nullptr);
}

TEST_F(TitleTest, ChallengeShowsTheBestTimeAndHandsA225PieceTurnedGameOver) {
    // 6005 seconds are 100 minutes and 5 seconds. The minutes are capped at 99 while the seconds
    // are kept.
    ex_nChallengeBestTime = 6005;  // over 99 minutes: 99:05
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    const engine::SpriteFrame* strip = engine::SpriteFrameCache::instance().spriteFrameByName("resultnum.webp");
    ASSERT_NE(strip, nullptr);
    struct Glyph {
        float x;
        int cell;
    };
    // The five characters of 99:05 stand 17 apart, starting at x = 340. Cells 0 to 9 of the strip
    // are the digits and cell 10 is the colon.
    for (const Glyph& g : std::vector<Glyph>{{340, 9}, {357, 9}, {374, 10}, {391, 0}, {408, 5}}) {
        SCOPED_TRACE(g.x);
        const engine::Sprite* found = nullptr;
        // The digits are looked up by their position on the board. The whole-number coordinates
        // make the exact comparison of floats sound.
        for (engine::Node* child : t->sharedPopup->children())
            if (child->positionX() == g.x && child->positionY() == 220) found = dynamic_cast<engine::Sprite*>(child);
        ASSERT_NE(found, nullptr);
        // The strip is part of a larger texture, so the cell offset is added to the frame's own
        // origin; a 9 begins 153 to the right of it.
        EXPECT_FLOAT_EQ(found->textureRect().origin.x, strip->rect().origin.x + 17.0f * static_cast<float>(g.cell));
    }

    // Opening draws a picture behind the cover; closing forgets it and removes the cover.
    press(t->mainMenu.get(), TitleLayer::kChallengeButton);
    EXPECT_TRUE(t->sharedPopup->isVisible());
    EXPECT_EQ(ex_cPopup, TitleLayer::kChallengePopup);
    EXPECT_NE(t->sharedPopup->getChildByTag(TitleLayer::kChallengeCoverTag), nullptr);
    press(t->sharedPopup.get(), TitleLayer::kCloseButton);
    EXPECT_FALSE(t->sharedPopup->isVisible());
    EXPECT_EQ(t->sharedPopup->getChildByTag(TitleLayer::kChallengeCoverTag), nullptr);
    EXPECT_TRUE(t->mainMenu->isEnabled());

    // Dismissed with the back key, the challenge stays built and the next opening has one cover.
    press(t->mainMenu.get(), TitleLayer::kChallengeButton);
    back();
    EXPECT_FALSE(t->sharedPopup->isVisible());
    EXPECT_EQ(ex_cPopup, 0);
    press(t->mainMenu.get(), TitleLayer::kChallengeButton);
    int covers = 0;
    for (engine::Node* child : t->sharedPopup->children()) covers += child->tag() == TitleLayer::kChallengeCoverTag;
    // The back key left the earlier cover in place, so opening again must reuse or replace it and
    // not lay a second one on top.
    EXPECT_EQ(covers, 1);

    // The start hands the drawn, open picture to the game scene at 225 turned pieces.
    const int picture = ex_nSelectIdx;
    // The picture is drawn anew for a challenge, so the test checks the set it may come from and
    // not one number.
    EXPECT_TRUE(picture == 101 || (picture >= 1 && picture <= 10)) << picture;
    press(t->sharedPopup.get(), TitleLayer::kChallengeStartButton);
    // The start must keep the picture shown behind the cover; drawing again here would give the
    // player a different puzzle.
    EXPECT_EQ(ex_nSelectIdx, picture);
    EXPECT_EQ(ex_cPlayType, 1);
    EXPECT_EQ(ex_cPicCount, 3);
    EXPECT_EQ(ex_cSpin, 1);
    EXPECT_EQ(ex_cGrid, 1);
    EXPECT_TRUE(ex_cPicType >= 0 && ex_cPicType <= 2);
    // The old title lives on until the next frame swaps the scenes. Its timer, animations and
    // listeners have to be stopped in the handler, or a tick, key or touch could still reach it.
    EXPECT_FALSE(t->isScheduled(TitleLayer::kTitleTimerKey));
    EXPECT_EQ(t->challengeStartItem->numberOfRunningActions(), 0);
    EXPECT_FALSE(t->keyListener->isRegistered());
    EXPECT_FALSE(t->touchListener->isRegistered());
    // The change of scene is merely requested at this point, so the game is found as the pending
    // scene and not yet as the running one.
    EXPECT_EQ(layerOf(engine::SceneManager::instance().pendingScene()), "GameLayer");
}

TEST_F(TitleTest, StartingTheChallengeLetsGoOfTheSelectionsImagesBeforeTheGameIsMade) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    // The title starts decoding the selection's images on the workers. They have to be finished
    // and handed over in a frame before their release can be observed.
    ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(10)));
    frames(1);
    ASSERT_NE(cache.textureForKey("bg/selectbg.webp"), nullptr) << "the title decodes the selection's images";
    press(t->mainMenu.get(), TitleLayer::kChallengeButton);
    ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(10)));
    frames(1);
    // The picture is known once the challenge has been opened, since the opening sets
    // ex_nSelectIdx.
    const std::string picture = puzzlePictureFile(ex_nSelectIdx, "");
    ASSERT_NE(cache.textureForKey(picture), nullptr);
    press(t->sharedPopup.get(), TitleLayer::kChallengeStartButton);
    // No frame has passed since the press, so the release must have happened within the button's
    // handler and before the new scene runs.
    EXPECT_EQ(cache.textureForKey("bg/selectbg.webp"), nullptr);
    EXPECT_NE(cache.textureForKey(picture), nullptr) << "the challenge's own images stay";
    EXPECT_NE(cache.textureForKey("bg/bg.webp"), nullptr) << "the title still shows";
}

TEST_F(TitleTest, AChallengeOpenLongEnoughIsCutOnTheWorkersAndOneStartedAtOnceCutsItsOwn) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    struct Case {
        const char* name;
        int framesOpen;          // frames the popup shows, each after the workers are done
        size_t cutsOnTheEngine;  // cuts the game's build frame makes on the engine thread
    };
    // After five rounds of waiting the workers have cut everything and the game makes no cut
    // itself. With no round in between the cut isn't ready, and the game makes exactly one on the
    // engine thread.
    for (const Case& c : {Case{"read long enough", 5, 0}, Case{"started at once", 0, 1}}) {
        SCOPED_TRACE(c.name);
        TitleLayer* t = enter();
        ASSERT_NE(t, nullptr);
        press(t->mainMenu.get(), TitleLayer::kChallengeButton);
        for (int i = 0; i < c.framesOpen; ++i) imagesArrive();
        // Both counters are read after the waiting and just before the start, so the differences
        // below belong to the change to the game.
        const size_t cuts = enginePieceCuts(), decodes = cache.engineDecodeCount();
        press(t->sharedPopup.get(), TitleLayer::kChallengeStartButton);
        // This frame swaps the scenes and builds the game, including any cut it has to make
        // itself.
        frames(1);
        ASSERT_EQ(layerOf(engine::SceneManager::instance().runningScene()), "GameLayer");
        auto* game = dynamic_cast<GameLayer*>(engine::SceneManager::instance().runningScene()->children()[0]);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->pieces.size(), 225u);
        EXPECT_EQ(enginePieceCuts(), cuts + c.cutsOnTheEngine);
        // Decodes are compared just for the popup that was open long enough; when started at once,
        // the picture may still have to be decoded for the build.
        if (c.framesOpen > 0) {
            EXPECT_EQ(cache.engineDecodeCount(), decodes);
        }
        // Whatever the workers still cut for it arrives and is let go.
        imagesArrive();
    }
}

TEST_F(TitleTest, ClosingTheChallengeLetsGoOfWhatWasCutForIt) {
    // Closed with its button or the back key, the next game, whatever its picture, cuts its own.
    for (const bool withTheBackKey : {false, true}) {
        SCOPED_TRACE(withTheBackKey ? "back key" : "close button");
        TitleLayer* t = enter();
        ASSERT_NE(t, nullptr);
        press(t->mainMenu.get(), TitleLayer::kChallengeButton);
        // Long enough for the cut to be complete, as in the test above, so there really is
        // something to let go of.
        for (int i = 0; i < 5; ++i) imagesArrive();
        if (withTheBackKey)
            back();
        else
            press(t->sharedPopup.get(), TitleLayer::kCloseButton);
        ASSERT_FALSE(t->sharedPopup->isVisible());
        // The same puzzle as the one cut for, had it been kept.
        ex_cPlayType = 1;
        ex_cPicCount = 3;
        ex_cPicType = 0;
        const size_t cuts = enginePieceCuts();
        // The game is entered directly and not through the start button, with settings of its own,
        // so it can gain nothing from the closed challenge.
        engine::SceneManager::instance().replaceScene(GameLayer::scene());
        frames(1);
        ASSERT_EQ(layerOf(engine::SceneManager::instance().runningScene()), "GameLayer");
        // One cut on the engine thread shows that the game found nothing ready. An unchanged count
        // would mean that the closed challenge's pieces had been kept.
        EXPECT_EQ(enginePieceCuts(), cuts + 1);
    }
}

TEST_F(TitleTest, PlayLeadsToTheSelectionWithTheMusicPlaying) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    // A value left by another mode, which the play button has to set back to 0 before the
    // selection opens.
    ex_cPlayType = 2;
    press(t->mainMenu.get(), TitleLayer::kPlayButton);
    EXPECT_EQ(ex_cPlayType, 0);
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
    EXPECT_EQ(layerOf(engine::SceneManager::instance().pendingScene()), "SelectLayer");
}

TEST_F(TitleTest, ExitYesEndsTheApplicationATenthOfASecondLater) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    press(t->mainMenu.get(), TitleLayer::kExitButton);
    // The exit question and the announcements share one popup and differ in the buttons they show:
    // three choices here, a single OK there.
    EXPECT_TRUE(t->yesItem->isVisible() && t->noItem->isVisible() && t->moreGameItem->isVisible());
    EXPECT_FALSE(t->okItem->isVisible());
    press(t->commonPopup.get(), TitleLayer::kYesButton);
    // The host is told at once, but the engine keeps running for a moment, so isEnded() is still
    // false directly after the press.
    EXPECT_EQ(count("doExit"), 1u);
    EXPECT_FALSE(engine::Audio::instance().isBackgroundMusicPlaying());
    EXPECT_FALSE(engine::SceneManager::instance().isEnded());
    // Eight frames are about 0.13 seconds, just over the tenth of a second that the end is
    // delayed.
    frames(8);
    EXPECT_TRUE(engine::SceneManager::instance().isEnded());
}

TEST_F(TitleTest, ConsentPopupsReturnToTheSettingsAndWithdrawingEndsTheGameOnce) {
    // Without consent the settings have no consent option and no consent popups exist.
    TitleLayer* t = enter();
    EXPECT_EQ(button(t->setupPopup.get(), TitleLayer::kConsentButton), nullptr);
    EXPECT_EQ(t->gdprPopup.get(), nullptr);

    // The consent popups and their button in the settings are built on entry, so the flag has to
    // be set before enter().
    GdprManager::getInstance()->consentApplies = true;
    t = enter();
    ASSERT_NE(t->gdprPopup.get(), nullptr);
    ASSERT_NE(t->gdprNoticePopup.get(), nullptr);
    // Starts from the bare main menu. An ASSERT that fails in here leaves the lambda and not the
    // test, so the steps after it would still run.
    auto openConsent = [&] {
        press(t->mainMenu.get(), TitleLayer::kSetupButton);
        press(t->setupPopup.get(), TitleLayer::kConsentButton);
        ASSERT_TRUE(t->gdprPopup->isVisible());
        ASSERT_FALSE(t->setupPopup->isVisible());
        ASSERT_EQ(ex_cPopup, TitleLayer::kConsentPopup);
    };
    // Used after each way back that isn't a withdrawal: the settings show again and the consent
    // still applies. It closes the settings at the end because openConsent() begins at the main
    // menu.
    auto expectSettings = [&] {
        EXPECT_TRUE(t->setupPopup->isVisible());
        EXPECT_FALSE(t->gdprPopup->isVisible());
        EXPECT_FALSE(t->gdprNoticePopup->isVisible());
        EXPECT_EQ(ex_cPopup, TitleLayer::kSetupPopup);
        EXPECT_TRUE(GdprManager::getInstance()->consentApplies);
        press(t->setupPopup.get(), TitleLayer::kSetupCloseButton);
    };

    openConsent();
    back();
    expectSettings();
    openConsent();
    press(t->gdprPopup.get(), TitleLayer::kConsentAgreeButton);
    expectSettings();
    openConsent();
    press(t->gdprPopup.get(), TitleLayer::kConsentDisagreeButton);
    EXPECT_TRUE(t->gdprNoticePopup->isVisible());
    EXPECT_EQ(ex_cPopup, TitleLayer::kConsentNoticePopup);
    // From the notice, the back key returns straight to the settings and not to the consent popup
    // before it.
    back();
    expectSettings();
    openConsent();
    press(t->gdprPopup.get(), TitleLayer::kConsentDisagreeButton);
    press(t->gdprNoticePopup.get(), TitleLayer::kNoticeNoButton);
    expectSettings();
    EXPECT_EQ(count("doExit"), 0u);

    // Withdrawing: the consent is dropped and the game ends 0.3 s later; a second press does nothing.
    openConsent();
    press(t->gdprPopup.get(), TitleLayer::kConsentDisagreeButton);
    // Kept in a variable because the same item is passed to the handler a second time below.
    engine::MenuItem* yes = button(t->gdprNoticePopup.get(), TitleLayer::kNoticeYesButton);
    ASSERT_NE(yes, nullptr);
    tap(yes);
    EXPECT_EQ(t->exitPending, 1);
    EXPECT_FALSE(GdprManager::getInstance()->consentApplies);
    EXPECT_EQ(count("doExit"), 1u);
    // Set back to true so that a second withdrawal would be noticed: it would turn the flag off
    // again and add another doExit.
    GdprManager::getInstance()->consentApplies = true;
    // The handler is called directly, past the menu, so that it is the pending exit that has to
    // turn the second press away.
    t->cb_TitleGdprNoticePopupBtn_Touched(yes);
    EXPECT_EQ(count("doExit"), 1u);
    EXPECT_TRUE(GdprManager::getInstance()->consentApplies);
    // Twelve frames are 0.2 seconds, still before the end. The eight after them make about 0.33
    // and pass the 0.3 second mark.
    frames(12);
    EXPECT_FALSE(engine::SceneManager::instance().isEnded());
    frames(8);
    EXPECT_TRUE(engine::SceneManager::instance().isEnded());
}

TEST_F(TitleTest, MoreGamesFallBackToTheHomepageWithoutACatalogue) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    // The fallback is taken while the catalogue isn't available, so the test first makes sure that
    // this is the case.
    ASSERT_FALSE(MoreManager::getInstance()->isMoreViewOk());
    // Three different buttons lead to the other games: two in the main menu and one in the exit
    // question. Each must make its own homepage call, which gives three in total.
    press(t->mainMenu.get(), TitleLayer::kMoreButton);
    press(t->mainMenu.get(), TitleLayer::kBottomMoreButton);
    press(t->mainMenu.get(), TitleLayer::kExitButton);
    press(t->commonPopup.get(), TitleLayer::kMoreGameButton);
    EXPECT_EQ(count("doHomepageCall"), 3u);
    // Opening the homepage leaves the title running, so no change of scene may be waiting.
    EXPECT_EQ(engine::SceneManager::instance().pendingScene(), nullptr);
    EXPECT_TRUE(t->commonPopup->isVisible());  // the exit question stays, with its advertisement
    EXPECT_EQ(count("doMiddleAdOff"), 0u);
}

TEST_F(TitleTest, ConsentPopupsShowTheirWordsInTheRunningLanguage) {
    const ScopedFonts fonts;
    const signed char saved = ex_cLanguage;
    for (int language : {1, 3, 11}) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        ex_cLanguage = static_cast<signed char>(language);
        // Applied before enter(), because the title's labels get their words while the scene is
        // being built.
        applyTextLanguage();
        GdprManager::getInstance()->consentApplies = true;
        TitleLayer* t = enter();
        ASSERT_NE(t, nullptr);
        // The words sit on the images of the board (title, paragraph) or on the buttons.
        auto image = [](const engine::Node* board, const char* src) -> const engine::Node* {
            // Searches the direct children by image file. A missing image gives null, which
            // expectWords() reports together with the words it was looking for.
            for (const engine::Node* child : board->children())
                if (child->sourceName() == src) return child;
            return nullptr;
        };
        auto expectWords = [](const engine::Node* node, const std::string& words) {
            ASSERT_NE(node, nullptr) << words;
            const engine::Label* label = labelReading(node, words);
            ASSERT_NE(label, nullptr) << words;
            // A label can be visible itself and still sit under a hidden parent, so the whole
            // chain above it is checked.
            EXPECT_TRUE(shownWithParents(label)) << words;
        };
        press(t->mainMenu.get(), TitleLayer::kSetupButton);
        press(t->setupPopup.get(), TitleLayer::kConsentButton);
        const engine::Node* board = t->gdprPopup.get();
        expectWords(image(board, "gdpr/title_gdpr.webp"), consentText(kConsentTitleText));
        expectWords(image(board, "gdpr/content_gdpr.webp"), consentText(kConsentBodyText));
        expectWords(button(board, TitleLayer::kConsentDetailButton), consentText(kLearnMoreText));
        expectShownLabel(button(board, TitleLayer::kConsentDisagreeButton), GameLabel::Disagree, "disagree");

        press(t->gdprPopup.get(), TitleLayer::kConsentDisagreeButton);
        board = t->gdprNoticePopup.get();
        expectWords(image(board, "gdpr/title_notice.webp"), consentText(kNoticeTitleText));
        expectWords(image(board, "gdpr/content_notice.webp"), consentText(kNoticeBodyText));
        // The detail button has the same tag in both popups, so it is looked up on the board that
        // is showing now.
        expectWords(button(board, TitleLayer::kConsentDetailButton), consentText(kLearnMoreText));
        expectShownLabel(button(board, TitleLayer::kNoticeYesButton), GameLabel::Yes, "yes");
        expectShownLabel(button(board, TitleLayer::kNoticeNoButton), GameLabel::No, "no");
    }
    // The language is shared with the tests that follow. The number alone isn't enough: the texts
    // have to be applied again to match it.
    ex_cLanguage = saved;
    applyTextLanguage();
}

TEST_F(TitleTest, MenuAndSettingsShowTheirWordsInTheRunningLanguage) {
    const ScopedFonts fonts;
    const signed char saved = ex_cLanguage;
    // English, then scripts whose words run long or need their own faces.
    for (int language : {1, 0, 2, 11, 14, 13}) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        ex_cLanguage = static_cast<signed char>(language);
        applyTextLanguage();
        GdprManager::getInstance()->consentApplies = true;
        // The sound button has two faces, one of them hidden. With the sound on, the sound-on face
        // is the visible one that the settings table below expects.
        ex_cInfo[kInfoSound] = 1;
        TitleLayer* t = enter();
        ASSERT_NE(t, nullptr);
        const struct {
            int tag;
            GameLabel label;
        } menu[] = {{TitleLayer::kPlayButton, GameLabel::Play},
                    {TitleLayer::kChallengeButton, GameLabel::Challenge},
                    {TitleLayer::kMultiButton, GameLabel::OnlineMatch},
                    {TitleLayer::kAchieveButton, GameLabel::Achievements},
                    {TitleLayer::kLeaderButton, GameLabel::Leaderboard}};
        for (const auto& m : menu) expectShownLabel(button(t->mainMenu.get(), m.tag), m.label, "main menu");

        press(t->mainMenu.get(), TitleLayer::kSetupButton);
        ASSERT_TRUE(t->setupPopup->isVisible());
        // The title isn't part of a button, so the whole popup is searched for its words.
        expectShownLabel(t->setupPopup.get(), GameLabel::Settings, "settings title");
        const struct {
            int tag;
            GameLabel label;
        } settings[] = {{TitleLayer::kSoundOnButton, GameLabel::SoundOn},
                        {TitleLayer::kReviewButton, GameLabel::RateGame},
                        {TitleLayer::kRewardButton, GameLabel::FreeRubies},
                        {TitleLayer::kSocialButton, GameLabel::FacebookPage},
                        {TitleLayer::kConsentButton, GameLabel::PrivacyOptions}};
        for (const auto& s : settings) expectShownLabel(button(t->setupPopup.get(), s.tag), s.label, "settings");
        // The hidden sound face has its own words, shown when the sound is switched.
        engine::MenuItem* soundOn = button(t->setupPopup.get(), TitleLayer::kSoundOnButton);
        press(t->setupPopup.get(), TitleLayer::kSoundOnButton);
        EXPECT_FALSE(soundOn->isVisible());
        expectShownLabel(button(t->setupPopup.get(), TitleLayer::kSoundOffButton), GameLabel::SoundOff, "sound off");
    }
    ex_cLanguage = saved;
    applyTextLanguage();
}

// The built puzzle scene: where its backgrounds, status row, buttons, digits and popups stand,
// what the options change, and what the scene does every frame before any piece is touched.

#include "GameSceneFixture.h"

#include "engine/render/SpriteFrame.h"

#include <algorithm>

namespace {

// The layer's direct child showing the file or frame, or nullptr.
engine::Node* childShowing(GameLayer* layer, const std::string& source) {
    // Only direct children are searched, and the first match wins. Images inside a popup or a menu
    // are not found this way, and of two children with the same source the one added to the list
    // first is returned.
    for (engine::Node* child : layer->children())
        if (child->sourceName() == source) return child;
    return nullptr;
}

engine::Node* itemWithTag(engine::Menu* menu, int tag) {
    for (engine::Node* child : menu->children())
        if (child->tag() == tag) return child;
    return nullptr;
}

using GameLayerBuild = GameSceneTest;

TEST_F(GameLayerBuild, BoardAndStatusRowStandInTheirPlacesAndLayers) {
    GameLayer* layer = start({});
    ASSERT_NE(layer, nullptr);
    struct Expected {
        const char* source;
        float x, y;
        int z;
    };
    // The z-values form the stack the scene relies on: backgrounds at 0 and 1, the guide and the
    // status icons at 2, then the pieces, with the dimmer at 32002 just below the popups and the
    // whole picture at 32003.
    const Expected sprites[] = {
        {"bg/ingamebg.webp", 360, 640, 0},        {"bg/imagebg.webp", 360, 640, 1},
        {"ingame/topbar.webp", 360, 1100, 1},     {"3x3/9pic1_1.webp", 360, 640, 2},
        {"ingame/piece9.webp", 55, 1100, 2},      {"ingame/timebg.webp", 220, 1100, 2},
        {"popup/setupbg2.webp", 360, 640, 32003}, {"popupbg_1.webp", 360, 640, 32003},
        {"popupbg_3.webp", 360, 640, 32003},      {"popupbg_4.webp", 360, 620, 32003},
        {"pop_back.webp", 360, 640, 32002},       {"picture/101.webp", 360, 640, 32003},
    };
    for (const Expected& e : sprites) {
        SCOPED_TRACE(e.source);
        engine::Node* node = childShowing(layer, e.source);
        ASSERT_NE(node, nullptr);
        EXPECT_FLOAT_EQ(node->positionX(), e.x);
        EXPECT_FLOAT_EQ(node->positionY(), e.y);
        EXPECT_EQ(node->localZOrder(), e.z);
        // Everything above the pieces waits hidden: popups, the dimmer and the whole picture.
        EXPECT_EQ(node->isVisible(), e.z < 32000);
    }
    EXPECT_EQ(layer->fullPicture->tag(), GameLayer::kFullPictureTag);
    EXPECT_FLOAT_EQ(layer->dimmer->scale(), 22.5f);
    // 204 of 255 is 80 percent, so the scene still shows faintly behind an open popup.
    EXPECT_EQ(layer->dimmer->opacity(), 204);

    struct Button {
        engine::Menu* menu;
        int tag;
        float x;
    };
    // The preview button stands in a menu of its own, apart from the hint and pause buttons, so
    // code that switches the buttons on or off has to handle both menus.
    const Button buttons[] = {{layer->previewMenu.get(), GameLayer::kPreviewButton, 448},
                              {layer->mainMenu.get(), GameLayer::kHintButton, 534},
                              {layer->mainMenu.get(), GameLayer::kPauseButton, 648.5f}};
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.tag);
        EXPECT_EQ(b.menu->localZOrder(), 2);
        engine::Node* item = itemWithTag(b.menu, b.tag);
        ASSERT_NE(item, nullptr);
        EXPECT_FLOAT_EQ(item->positionX(), b.x);
        EXPECT_FLOAT_EQ(item->positionY(), 1100);
        EXPECT_GT(item->contentSize().width, 0);
    }

    // Clock mm:ss and the hint count, each digit a cell of its strip.
    ASSERT_EQ(layer->timeDigits.size(), 4u);
    // Digits of a pair are 16 apart, the width of one cell; the step from 214 to 246 is twice that
    // and leaves room between minutes and seconds.
    const float timeX[4] = {198, 214, 246, 262};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(layer->timeDigits[i]->positionX(), timeX[i]);
        EXPECT_FLOAT_EQ(layer->timeDigits[i]->positionY(), 1099);
        EXPECT_EQ(layer->timeDigits[i]->localZOrder(), 3);
        EXPECT_FLOAT_EQ(layer->timeDigits[i]->textureRect().size.width, 16);
    }
    ASSERT_EQ(layer->hintDigits.size(), 2u);
    EXPECT_FLOAT_EQ(layer->hintDigits[0]->positionX(), 559);
    EXPECT_FLOAT_EQ(layer->hintDigits[1]->positionX(), 570);
    EXPECT_FLOAT_EQ(layer->hintDigits[1]->positionY(), 1085);
    // Two hints at the start: cells 0 and 2 of the strip.
    EXPECT_FLOAT_EQ(layer->hintDigits[0]->textureRect().origin.x, layer->hintDigitX);
    // A hint cell is 11 wide, so the digit 2 starts 2 x 11 = 22 into the strip.
    EXPECT_FLOAT_EQ(layer->hintDigits[1]->textureRect().origin.x, layer->hintDigitX + 22);

    ASSERT_TRUE(layer->hintAnimation);
    EXPECT_EQ(layer->hintAnimation->frames().size(), 6u);
    // Six frames of 0.07 s make one run of the effect last 0.42 s.
    EXPECT_FLOAT_EQ(layer->hintAnimation->delayPerUnit(), 0.07f);
    EXPECT_FALSE(layer->hintEffect->isVisible());
    EXPECT_FLOAT_EQ(layer->hintEffect->scale(), 2.0f);
    EXPECT_FLOAT_EQ(layer->trayRect.origin.x, 10);
    EXPECT_FLOAT_EQ(layer->trayRect.size.height, 175);
}

TEST_F(GameLayerBuild, OptionsAndPlayTypeChangeWhatIsBuilt) {
    struct Case {
        Puzzle puzzle;
        const char* guide;  // nullptr: no guide
        const char* countIcon;
        bool ring;
        size_t resultButtons;
        bool challengeNotice;
    };
    // The puzzle's numbers are level, shape, spin, grid and play type. Spin 1 adds the ring, grid
    // 1 leaves the guide out, and play type 1 takes away one of the three result buttons and adds
    // the challenge notice. The last case turns everything on at once.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, "3x3/9pic1_1.webp", "ingame/piece9.webp", false, 3, false},
        {{2, 2, 1, 0, 0}, "10x10/100pic3_1.webp", "ingame/piece100.webp", true, 3, false},
        {{1, 1, 0, 1, 0}, nullptr, "ingame/piece25.webp", false, 3, false},
        {{3, 0, 1, 1, 1}, nullptr, "ingame/piece225.webp", true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countIcon);
        GameLayer* layer = start(c.puzzle);
        ASSERT_NE(layer, nullptr);
        // Looks for any child whose source begins with the level's picture folder, so a guide of
        // the wrong shape is noticed too when none should be there.
        bool anyGuide = false;
        for (engine::Node* child : layer->children())
            anyGuide = anyGuide || child->sourceName().starts_with(g_szPicType[c.puzzle.level]);
        EXPECT_EQ(anyGuide, c.guide != nullptr);
        if (c.guide) {
            engine::Node* guide = childShowing(layer, c.guide);
            ASSERT_NE(guide, nullptr);
            // The guide has to lie under the pieces, or it would cover them on the board.
            EXPECT_LT(guide->localZOrder(), GameLayer::kPieceZ);
        }
        EXPECT_NE(childShowing(layer, c.countIcon), nullptr);
        EXPECT_EQ(static_cast<bool>(layer->spinHandle), c.ring);
        if (layer->spinHandle) {
            EXPECT_FALSE(layer->spinHandle->isVisible());
            EXPECT_EQ(layer->spinHandle->localZOrder(), GameLayer::kEffectZ);
        }
        EXPECT_EQ(layer->dealPerFrame, std::vector<int>({1, 1, 5, 10})[static_cast<size_t>(c.puzzle.level)]);

        // The result popup may spread its buttons over several menus, so the items of all its
        // menus are added up.
        size_t buttons = 0;
        for (engine::Node* child : layer->resultPopup->children())
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) buttons += menu->children().size();
        EXPECT_EQ(buttons, c.resultButtons);
        EXPECT_EQ(layer->resultPopup->getChildByTag(GameLayer::kChallengeRewardTag) != nullptr, c.challengeNotice);
        EXPECT_EQ(layer->resultTimeDigits.size(), 4u);
        EXPECT_EQ(layer->bestTimeDigits.size(), c.puzzle.playType == 1 ? 4u : 0u);
        // Stars belong to play type 0 with the matching option on. The last case has both options
        // on and still gets neither star, because its play type is 1.
        EXPECT_EQ(static_cast<bool>(layer->spinStar), c.puzzle.playType == 0 && c.puzzle.spin == 1);
        EXPECT_EQ(static_cast<bool>(layer->gridStar), c.puzzle.playType == 0 && c.puzzle.grid == 1);
    }
}

TEST_F(GameLayerBuild, SoundButtonOfThePausePopupFollowsTheSetting) {
    for (signed char sound : {1, 0}) {
        ex_cInfo[kInfoSound] = sound;
        GameLayer* layer = start({});
        ASSERT_NE(layer, nullptr);
        // The item visible while the setting is 1 carries the tag kSoundOffButton, so the member's
        // name and its tag read as opposites; keep that in mind when handling the tag.
        EXPECT_EQ(layer->soundOnItem->tag(), GameLayer::kSoundOffButton);
        EXPECT_EQ(layer->soundOnItem->isVisible(), sound == 1);
        EXPECT_EQ(layer->soundOffItem->isVisible(), sound == 0);
    }
}

TEST_F(GameLayerBuild, StartClearsTheHandOversAndTheClockRunsThroughTheDeal) {
    // The three globals outlive a scene, so they start out nonzero here to show that building the
    // layer resets them.
    ex_bCall = 1;
    ex_cRetry = 1;
    ex_cPopup = 17;
    GameLayer* layer = start({});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(ex_bCall, 0);
    EXPECT_EQ(ex_cRetry, 0);
    EXPECT_EQ(ex_cPopup, 0);
    EXPECT_TRUE(layer->returnToTitle);
    EXPECT_EQ(layer->topZOrder, 10);

    // 3690 frames at 60 a second. Nothing waits for the deal first, so the time spent dealing
    // counts as playing time.
    frames(61 * 60 + 30);  // 61.5 s
    // The time is a sum of thousands of small float steps, hence the tolerance.
    EXPECT_NEAR(layer->gameTime, 61.5f, 0.05f);
    const int expected[4] = {0, 1, 0, 1};  // 01:01
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(layer->timeDigits[i]->textureRect().origin.x, layer->timeDigitX + 16 * expected[i]) << i;
}

TEST_F(GameLayerBuild, ReturnFromTheBackgroundPausesOnlyWhenTheMenusAreFree) {
    struct Case {
        const char* when;
        int framesBefore;
        bool pauses;
    };
    // The tutorial is done, so the menus come on as soon as the tray is full.
    const Case cases[] = {{"waiting for the deal", 5, false}, {"dealing", 40, false}, {"after the deal", 180, true}};
    // The drops begin after about 30 frames: 5 frames end before them, 40 fall within the deal,
    // and 180, or three seconds, lie well after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // With fewer than 4 tutorials shown, the finger would keep the menus off after the deal
        // and the third case could not pause.
        ex_cInfo[kInfoTutorial] = 4;
        GameLayer* layer = start({});
        ASSERT_NE(layer, nullptr);
        frames(c.framesBefore);
        ex_bCall = 1;
        frames(1);
        // The request is used up by the next frame even when no pause follows, so a return during
        // the deal does not open the popup later.
        EXPECT_EQ(ex_bCall, 0);
        EXPECT_EQ(layer->pausePopup->isVisible(), c.pauses);
        EXPECT_EQ(layer->dimmer->isVisible(), c.pauses);
        EXPECT_EQ(ex_cPopup, c.pauses ? GameLayer::kPausePopup : 0);
        if (c.pauses) {
            // The open popup stops the clock and the menus.
            const float time = layer->gameTime;
            frames(30);
            EXPECT_FLOAT_EQ(layer->gameTime, time);
            EXPECT_FALSE(layer->mainMenu->isEnabled());
            EXPECT_FALSE(layer->touchListener->isEnabled());
            // Closing the popup is enough to resume: one frame later the clock has moved on and
            // the menu answers again.
            layer->popup_invisible(layer->pausePopup.get());
            frames(1);
            EXPECT_GT(layer->gameTime, time);
            EXPECT_TRUE(layer->mainMenu->isEnabled());
        }
    }
}

}  // namespace

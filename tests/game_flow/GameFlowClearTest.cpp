// The clear in a real scene: what a single game and a challenge write to the save files and
// report to the host, the picture fading in, the review request of the first good clear, the
// result popup with its time, best time and stamps, and the fireworks until the scene is left.

#include "FlowFixture.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Label.h"
#include "game/DigitCells.h"

namespace {

using GameFlowClear = FlowTest;

// The same index serves ex_cGameRubyInfo, ex_cStarInfo, the two files written from them and the
// star array sent to the host, so one constant checks memory, disk and report.
constexpr int kByte101 = 240;  // the bonus and star byte of picture 101 at level 0

// Looks at direct children only and hands back plain pointers that own nothing. A firework removes
// itself when it finishes, so a result must not be dereferenced after further frames have run.
std::vector<engine::ParticleSystem*> fireworks(GameLayer* layer) {
    std::vector<engine::ParticleSystem*> found;
    for (engine::Node* child : layer->children())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) found.push_back(p);
    return found;
}

// Counts direct children whose text matches exactly. Visibility is not looked at, so a hidden
// label counts as well.
int labels(const engine::Node* node, const std::string& text) {
    int found = 0;
    for (engine::Node* child : node->children())
        if (auto* label = dynamic_cast<engine::Label*>(child); label && label->string() == text) ++found;
    return found;
}

// Each row seeds memory and files, deals, clears and then compares the globals, the files and the
// recorded host call. A failed ASSERT leaves the whole test, so the rows after it do not run.
TEST_F(GameFlowClear, SingleClearWritesRubiesBonusAndStarsAndReportsThem) {
    struct Case {
        const char* name;
        int spin, grid;
        signed char bonus, stars;  // before
        signed char changed;       // ex_bChanged before the clear
        int rubies;                // after, from 10
        signed char bonusAfter, starsAfter;
        int totalStars;  // from 0
        bool reported;
    };
    // The bonus byte is a set of bits: 1 for the plain clear, 2 for rotation, 4 for the grid
    // option, paying 1, 2 and 2 rubies the first time. With both options that is 10 + 1 + 2 + 2 =
    // 15 and byte 7. In the last row 3 already holds the plain and rotation bits, so only the grid
    // bit is new: 10 + 2 = 12, byte 7, and the stars go from 2 to 3, adding one to the total.
    const Case cases[] = {
        {"first plain clear", 0, 0, 0, 0, 0, 11, 1, 1, 1, true},
        {"first clear with both options", 1, 1, 0, 0, 0, 15, 7, 3, 3, true},
        {"second plain clear", 0, 0, 1, 1, 0, 10, 1, 1, 0, false},
        {"second clear, rubies changed since the last report", 0, 0, 1, 1, 1, 10, 1, 1, 0, true},
        {"rotation before, no guide now", 0, 1, 3, 2, 0, 12, 7, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ex_cGameRubyInfo[kByte101] = c.bonus;
        ex_cStarInfo[kByte101] = c.stars;
        ex_nStar = 0;
        ex_nRuby = 10;
        // The seeds go to disk too, because a clear that earns nothing is expected to leave 10, 1
        // and 1 there, while the row before it ended with 15, 7 and 3.
        rubyhintWrite();
        gamerubyinfoWrite();
        starinfoWrite();
        GameLayer* layer = dealt({0, 0, c.spin, c.grid});
        ASSERT_NE(layer, nullptr);
        // Set after the deal, so the clear sees the row's value whatever starting the scene did to
        // the flag.
        ex_bChanged = c.changed;
        clearPuzzle(layer);
        EXPECT_EQ(ex_nRuby, c.rubies);
        EXPECT_EQ(ex_nStar, c.totalStars);
        EXPECT_EQ(ex_cGameRubyInfo[kByte101], c.bonusAfter);
        EXPECT_EQ(ex_cStarInfo[kByte101], c.starsAfter);
        // The read flushes the queued writes first, so no frames have to pass between the clear
        // and this check.
        EXPECT_EQ(saveInt("tvnruby.dat", 0), c.rubies);
        EXPECT_EQ(saveByte("tvngameruby.dat", kByte101), c.bonusAfter);
        EXPECT_EQ(saveByte("tvngame.dat", kByte101), c.starsAfter);
        const auto reports = port.of("doSinglePlayResult");
        // A report is due when the clear earned something or ex_bChanged was already set; the
        // fourth row earns nothing and still reports. Asserting the size also protects the
        // reports[0] accesses below.
        ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(reports[0].args[0].number, c.totalStars);
            EXPECT_EQ(reports[0].args[1].number, c.rubies);
            EXPECT_EQ(reports[0].args[2].number, 2);
            ASSERT_EQ(reports[0].args[3].array.size(), 1240u);
            EXPECT_EQ(static_cast<signed char>(reports[0].args[3].array[kByte101]), c.starsAfter);
            // Sending the report resets the flag, so the same change is not reported again by a
            // later clear that earns nothing.
            EXPECT_EQ(ex_bChanged, 0);
        }
        // The clock stops with the clear.
        const float time = layer->gameTime;
        frames(10);
        EXPECT_FLOAT_EQ(layer->gameTime, time);
    }
}

// Covers the edges of the challenge rules: times are cut to whole seconds, only a strictly lower
// time replaces the best, and the 30 rubies are paid once, for a time of up to and including 3000
// s.
TEST_F(GameFlowClear, ChallengeClearKeepsTheBestTimeAndPaysTheTimeBonusOnce) {
    struct Case {
        float gameTime;
        int best;
        signed char bonusTaken;
        int bestAfter, rubies;
        bool notice, plus30;
        const char* report;
    };
    // 2999.6 is cut to 2999 and beats 3000, while exactly 3000 leaves the best alone but still
    // earns the bonus, 10 + 30 = 40. The third row is over the limit and has the bonus taken
    // already. The fourth sets a new best of 75 but is paid nothing, since the bonus was taken.
    // With ex_bChanged at 0, the paid rows use the second report and the unpaid ones the first.
    const Case cases[] = {
        {2999.6f, 3000, 0, 2999, 40, false, true, "doChallengePlayResult2"},
        {3000.0f, 3000, 0, 3000, 40, true, true, "doChallengePlayResult2"},
        {3100.0f, 3000, 1, 3000, 10, true, false, "doChallengePlayResult1"},
        {75.5f, 3000, 1, 75, 10, false, false, "doChallengePlayResult1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameTime);
        ex_nChallengeBestTime = c.best;
        ex_cInfo[kInfoChallengeBonus] = c.bonusTaken;
        ex_nRuby = 10;
        // Each case starts from its own files.
        cleartimeWrite();
        rubyhintWrite();
        infoWrite();
        GameLayer* layer = dealt({3, 0, 1, 1, 1});
        ASSERT_NE(layer, nullptr);
        // The notice has to exist before the clear; otherwise finding it gone afterwards would
        // prove nothing about the rows that set a new best.
        ASSERT_NE(layer->resultPopup->getChildByTag(GameLayer::kChallengeRewardTag), nullptr);
        ex_bChanged = 0;
        // Put in place after the deal and with no frame before the clear, so the clock cannot run
        // on past a value chosen to sit right at the limit.
        layer->gameTime = c.gameTime;
        clearPuzzle(layer);
        EXPECT_EQ(ex_nChallengeBestTime, c.bestAfter);
        EXPECT_EQ(saveInt("tvntime.dat", 0), c.bestAfter);
        EXPECT_EQ(ex_nRuby, c.rubies);
        EXPECT_EQ(saveInt("tvnruby.dat", 0), c.rubies);
        // The byte is 1 in every row: the first two have it set by the clear, the others start
        // with it and must keep it.
        EXPECT_EQ(saveByte("tvnInfo.dat", kInfoChallengeBonus), 1);
        EXPECT_EQ(layer->resultPopup->getChildByTag(GameLayer::kChallengeRewardTag) != nullptr, c.notice);
        EXPECT_EQ(labels(layer->resultPopup.get(), "+30"), c.plus30 ? 1 : 0);
        const auto reports = port.of(c.report);
        ASSERT_EQ(reports.size(), 1u);
        // The cut to seconds comes before the scaling, so 2999.6 is reported as 2999000 and not
        // 2999600.
        EXPECT_EQ(reports[0].args[0].number, static_cast<int>(c.gameTime) * 1000);
        EXPECT_TRUE(port.of("doSinglePlayResult").empty());

        // The result shows the clear time and the best time.
        frames(70);
        // The popup opens about 60 frames after the clear, when the fade ends; the 70 frames just
        // run leave a margin.
        ASSERT_EQ(ex_cPopup, GameLayer::kResultPopup);
        const std::array<int, 4> best = clockDigits(c.bestAfter);
        const std::array<int, 4> time = clockDigits(c.gameTime);
        for (size_t i = 0; i < 4; ++i) {
            // A digit is shown by moving the texture window along a strip of cells 17 wide, so a 5
            // starts 85 to the right of the 0.
            EXPECT_FLOAT_EQ(layer->bestTimeDigits[i]->textureRect().origin.x, layer->resultDigitX + 17 * best[i]) << i;
            EXPECT_FLOAT_EQ(layer->resultTimeDigits[i]->textureRect().origin.x, layer->resultDigitX + 17 * time[i])
                << i;
        }
    }
}

TEST_F(GameFlowClear, PictureFadesInThenTheResultStampsItsStars) {
    struct Case {
        int spin, grid;
        float spinDelay, gridDelay;  // < 0: no such stamp
        float keyAfter;              // the back key answers again after this long
    };
    // The option stamps take turns 0.2 s apart, so the grid stamp starts at 0.2 s alone but at 0.4
    // s behind the rotation stamp. The key returns at 0.1 s in the plain row; with options it
    // waits for the first option stamp, 0.2 + 0.1 = 0.3 s, even when a second one is still to
    // come.
    const Case cases[] = {
        {0, 0, -1, -1, 0.1f}, {1, 0, 0.2f, -1, 0.3f}, {0, 1, -1, 0.2f, 0.3f}, {1, 1, 0.2f, 0.4f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.spin) + std::to_string(c.grid));
        ex_cGameRubyInfo[kByte101] = 0;
        GameLayer* layer = dealt({0, 0, c.spin, c.grid});
        ASSERT_NE(layer, nullptr);
        frames(125);  // 00:02 and a bit on the clock
        // Taken before the clear, which stops the clock: this is the time the result must show.
        const float startedAt = layer->gameTime;
        const engine::Vec2 resultFrom = layer->resultStar->position();
        struct Stamp {
            GameLayer::SpritePtr star;
            engine::Vec2 from, by;
            float delay;
            int startFrame = -1;
        };
        // Positions are noted before the clear because the stamps move by an offset from where
        // they wait. A star for an option that is off is null and gets no entry.
        std::vector<Stamp> stamps;
        EXPECT_EQ(static_cast<bool>(layer->spinStar), c.spin == 1);
        EXPECT_EQ(static_cast<bool>(layer->gridStar), c.grid == 1);
        stamps.push_back({layer->resultStar, resultFrom, {100, -100}, 0});
        if (layer->spinStar) stamps.push_back({layer->spinStar, layer->spinStar->position(), {0, -100}, c.spinDelay});
        if (layer->gridStar)
            stamps.push_back({layer->gridStar, layer->gridStar->position(), {-100, -100}, c.gridDelay});
        for (const Stamp& s : stamps) EXPECT_FLOAT_EQ(s.star->scale(), 4.0f);
        clearPuzzle(layer);
        EXPECT_FALSE(layer->touchListener->isEnabled());
        EXPECT_FALSE(layer->keyListener->isEnabled());
        EXPECT_FALSE(layer->mainMenu->isEnabled());
        EXPECT_FALSE(layer->previewMenu->isEnabled());
        EXPECT_TRUE(layer->fullPicture->isVisible());
        EXPECT_EQ(layer->fullPicture->localZOrder(), 32001);
        EXPECT_EQ(layer->fullPicture->opacity(), 0);
        // One frame short of the 60-frame fade: the picture is nearly opaque, yet no popup may be
        // open.
        frames(59);
        EXPECT_EQ(ex_cPopup, 0);
        EXPECT_GT(layer->fullPicture->opacity(), 200);

        // The result opens as the fade ends; the back key waits for the first stamp.
        frames(2);
        ASSERT_EQ(ex_cPopup, GameLayer::kResultPopup);
        EXPECT_TRUE(layer->resultPopup->isVisible());
        EXPECT_TRUE(layer->dimmer->isVisible());
        EXPECT_FALSE(layer->keyListener->isEnabled());
        const std::array<int, 4> time = clockDigits(startedAt);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(layer->resultTimeDigits[i]->textureRect().origin.x, layer->resultDigitX + 17 * time[i]);
        // Each stamp starts shrinking after its delay; the back key answers from the first one done.
        int keyFrame = -1;
        // State is sampled before each step, so frame 0 is the scene as the popup was found open.
        // One second is enough for the latest stamp, which starts at 0.4 s.
        for (int frame = 0; frame < 60; ++frame) {
            for (Stamp& stamp : stamps)
                if (stamp.startFrame < 0 && stamp.star->scale() < 4.0f) stamp.startFrame = frame;
            if (keyFrame < 0 && layer->keyListener->isEnabled()) keyFrame = frame;
            frames(1);
        }
        // For example 0.3 s is frame 18. The two frames of tolerance cover the opening, which
        // falls somewhere within the last two frames stepped above.
        EXPECT_NEAR(keyFrame, c.keyAfter * 60, 2);
        for (const Stamp& stamp : stamps) {
            EXPECT_NEAR(stamp.startFrame, stamp.delay * 60, 2);
            EXPECT_EQ(stamp.star->position(), stamp.from + stamp.by);
            EXPECT_FLOAT_EQ(stamp.star->scale(), 1.0f);
        }
        // Ruby marks show what this level's first clear with each option pays.
        EXPECT_EQ(labels(layer->resultPopup.get(), "+1"), 1);
        // Each option switched on adds one "+2" mark, so the rows expect 0, 1, 1 and 2. The bonus
        // byte was zeroed before the deal, so every payment is still open.
        EXPECT_EQ(labels(layer->resultPopup.get(), "+2"), c.spin + c.grid);
    }
}

TEST_F(GameFlowClear, FireworksFollowOneAnotherUntilTheSceneIsLeft) {
    GameLayer* layer = dealt({});
    ASSERT_NE(layer, nullptr);
    clearPuzzle(layer);
    frames(61);
    const auto first = fireworks(layer);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->localZOrder(), 32004);
    EXPECT_EQ(first[0]->sourceName(), "effect/result.plist");
    EXPECT_TRUE(first[0]->isAutoRemoveOnFinish());
    // Coloured sparks blended normally: added light would wash them out over a bright picture.
    EXPECT_FALSE(first[0]->isBlendAdditive());
    // A burnt-out firework leaves the scene, and a later one may take its address: a firework
    // is new when its address or its place is new.
    int launched = 1;
    // The stored pointers are only compared, never followed, so entries for fireworks already
    // removed do no harm.
    std::vector<std::pair<const engine::Node*, engine::Vec2>> seen{{first[0], first[0]->position()}};
    for (int frame = 0; frame < 600; ++frame) {
        frames(1);
        for (engine::ParticleSystem* p : fireworks(layer)) {
            const std::pair<const engine::Node*, engine::Vec2> id{p, p->position()};
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            seen.push_back(id);
            ++launched;
            // Launch places are half-open ranges: x from 210 up to but not including 510, y from
            // 600 up to but not including 900.
            EXPECT_GE(p->positionX(), 210);
            EXPECT_LT(p->positionX(), 510);
            EXPECT_GE(p->positionY(), 600);
            EXPECT_LT(p->positionY(), 900);
        }
    }
    // Ten seconds at one every 0.5 to 1.4 s; burnt-out ones leave the scene.
    EXPECT_GE(launched, 8);
    // The bounds count the first firework: 10 / 1.4 gives 7 more at the slowest pace, so 8, and 10
    // / 0.5 gives 20 more at the fastest, so 21.
    EXPECT_LE(launched, 21);
    EXPECT_LE(fireworks(layer).size(), 4u);

    press(layer->resultPopup.get(), GameLayer::kMenuButton);
    // Counted after the press, so from here the number may only fall as burning ones finish.
    const size_t burning = fireworks(layer).size();
    frames(15);
    EXPECT_LE(fireworks(layer).size(), burning) << "no firework starts once the scene is being left";
}

// Both answers must lead to the result popup without fireworks; only "yes" calls the host.
TEST_F(GameFlowClear, FirstClearAboveFourStarsAsksForAReviewOnceInsteadOfTheFireworks) {
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "yes" : "no");
        ex_cInfo[kInfoReviewShown] = 0;
        ex_nStar = 4;
        // With the bonus and star bytes at zero this clear earns a star and lifts the total from 4
        // to 5. A repeat clear would leave it at 4.
        ex_cGameRubyInfo[kByte101] = 0;
        ex_cStarInfo[kByte101] = 0;
        GameLayer* layer = dealt({});
        ASSERT_NE(layer, nullptr);
        clearPuzzle(layer);
        frames(61);
        EXPECT_EQ(ex_nStar, 5);
        ASSERT_EQ(ex_cPopup, GameLayer::kReviewPopup);
        // The flag is on disk while the question is still open, so being asked counts, whatever
        // the answer.
        EXPECT_EQ(saveByte("tvnInfo.dat", kInfoReviewShown), 1);
        EXPECT_TRUE(layer->messagePopup->isVisible());
        EXPECT_FLOAT_EQ(layer->messagePopup->positionY(), 620);
        auto* label = dynamic_cast<engine::Label*>(layer->messagePopup->getChildByTag(GameLayer::kMessageLabelTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), langText(0));
        EXPECT_FLOAT_EQ(label->positionY(), layer->messagePopup->contentSize().height / 2 + 50);
        EXPECT_FALSE(layer->messagePopup->getChildByTag(GameLayer::kRubyBackgroundTag)->isVisible());
        EXPECT_TRUE(button(layer->messagePopup.get(), GameLayer::kYesButton)->isVisible());
        // Unlike the result popup, which holds the back key until a stamp is done, this one
        // accepts it at once.
        EXPECT_TRUE(layer->keyListener->isEnabled());

        press(layer->messagePopup.get(), answer ? GameLayer::kYesButton : GameLayer::kNoButton);
        EXPECT_EQ(port.of("doGameCall").size(), answer ? 1u : 0u);
        if (answer) {
            EXPECT_EQ(port.of("doGameCall")[0].args[0].utf8, "com.quorvel.tilvanor");
        }
        EXPECT_EQ(ex_cPopup, GameLayer::kResultPopup);
        EXPECT_FALSE(layer->messagePopup->isVisible());
        EXPECT_TRUE(layer->resultPopup->isVisible());
        frames(120);
        // Two seconds is longer than the widest gap of 1.4 s between launches, so an empty list
        // means that none were started.
        EXPECT_TRUE(fireworks(layer).empty());

        // Asked once: the next clear goes straight to the result.
        layer = dealt({});
        ASSERT_NE(layer, nullptr);
        // Nothing is reset for this second clear: the flag stays 1 and the total is already 5.
        clearPuzzle(layer);
        frames(61);
        EXPECT_EQ(ex_cPopup, GameLayer::kResultPopup);
    }
}

}  // namespace

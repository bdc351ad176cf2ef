// What greets the player on the title and what its timer applies: the attendance calendar and its
// ninth-day reward, the announced rewarded-advertisement rubies, the merge of a restored star
// table, the sign-in request and a retried challenge, in the built scene.

#include "TitleFixture.h"

#include <cstring>
#include <filesystem>

namespace {

// Every record of 61..159 open except the listed ones.
void lockOnly(const std::vector<int>& records) {
    // A record takes four bytes of the star table and its lock state is the first, so record 61 is
    // read at byte 244. All records are opened first and the listed ones locked afterwards; the
    // other order would open them again.
    for (int r = 61; r <= 159; ++r) ex_cStarInfo[r * 4] = 0;
    for (int r : records) ex_cStarInfo[r * 4] = kStarLocked;
}

// The cast is unchecked, so the node under this tag has to be a Label. The callers read string()
// from the result at once, without a null check.
const engine::Label* messageLabel(const TitleLayer* t) {
    return static_cast<const engine::Label*>(t->commonPopup->getChildByTag(TitleLayer::kMessageLabelTag));
}

}  // namespace

TEST_F(TitleTest, CalendarShowsTheStampsAndTheNewestBlinks) {
    struct Case {
        int counter;
        int stamps;
    };
    // Up to eight the counter is the number of stamps, and an out-of-range 42 is shown as a first
    // day with one stamp. Nine is left out because it takes the reward path, which has its own
    // tests.
    for (const Case& c : std::vector<Case>{{1, 1}, {5, 5}, {8, 8}, {0, 0}, {42, 1}}) {
        SCOPED_TRACE(c.counter);
        // Entering the title uses the flag up, as the check for 0 below shows, so each round has
        // to set it again before enter().
        ex_cAttendance = 1;
        ex_cInfo[kInfoAttendDay] = static_cast<signed char>(c.counter);
        TitleLayer* t = enter();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(ex_cAttendance, 0);
        EXPECT_TRUE(t->sharedPopup->isVisible());
        EXPECT_TRUE(t->dimLayer->isVisible());
        EXPECT_FALSE(t->mainMenu->isEnabled());
        EXPECT_EQ(t->challengeStartItem.get(), nullptr);  // the calendar has the board
        for (int day = 1; day <= 9; ++day)
            EXPECT_EQ(t->sharedPopup->getChildByTag(day) != nullptr, day <= c.stamps) << day;
        // The newest stamp blinks; with no stamp the calendar itself does.
        const engine::Node* blinking = t->sharedPopup->getChildByTag(c.stamps);
        // In the round without stamps the lookup above asks for tag 0, so this also checks that
        // the calendar is found under that tag.
        ASSERT_NE(blinking, nullptr);
        EXPECT_EQ(blinking->numberOfRunningActions(), 1);
        EXPECT_EQ(t->attendReward, 0);

        // OK closes it and the board holds the challenge again.
        press(t->sharedPopup.get(), TitleLayer::kOkButton);
        EXPECT_FALSE(t->sharedPopup->isVisible());
        EXPECT_TRUE(t->mainMenu->isEnabled());
        // The start item was null while the calendar was up, so a non-null one here shows that
        // closing rebuilt the challenge on the shared board.
        EXPECT_NE(t->challengeStartItem.get(), nullptr);
    }
}

TEST_F(TitleTest, NinthDayRewardIsSavedBeforeTheAnimationAndKeptWhenTheBackKeyLeaves) {
    struct Case {
        const char* name;
        std::vector<int> locked;
        int picture;  // 0: rubies
    };
    // At most one record is left locked per case, so the reward is certain. Picture numbers run 41
    // ahead of records: record 159 gives picture 200 and record 61 gives picture 102.
    const std::vector<Case> cases = {{"one locked picture: that one", {159}, 200},
                                     {"the first tab-1 record", {61}, 102},
                                     {"none locked: rubies", {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lockOnly(c.locked);
        ex_cAttendance = 1;
        ex_cInfo[kInfoAttendDay] = 9;
        // Read before enter(), because the reward is already credited during the entry.
        const int rubies = ex_nRuby;
        TitleLayer* t = enter();
        ASSERT_NE(t, nullptr);
        // The counter starts over in memory and on disk within the entry, so leaving at any later
        // moment can't earn the ninth day twice.
        EXPECT_EQ(ex_cInfo[kInfoAttendDay], 0);
        EXPECT_EQ(saveByte("tvnInfo.dat", kInfoAttendDay), 0);
        if (c.picture) {
            const int record = c.picture - 41;
            // 2 stands for a picture and 1 for rubies. For picture 200 the record is 159, so the
            // offset into the star table is 636.
            EXPECT_EQ(t->attendReward, 2);
            EXPECT_EQ(t->attendRewardOffset, record * 4);
            EXPECT_EQ(ex_cStarInfo[record * 4], 0);
            EXPECT_EQ(saveByte("tvngame.dat", static_cast<size_t>(record * 4)), 0);
            const auto* picture =
                dynamic_cast<engine::Sprite*>(t->sharedPopup->getChildByTag(TitleLayer::kRewardPictureTag));
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->sourceName(), "picture/" + std::to_string(c.picture) + ".webp");
            // The picture is built with the calendar but stays hidden while the stamp is still
            // coming in.
            EXPECT_FALSE(picture->isVisible());
        } else {
            EXPECT_EQ(t->attendReward, 1);
            EXPECT_EQ(ex_nRuby, rubies + 10);
            EXPECT_EQ(saveInt("tvnruby.dat", 0), rubies + 10);
        }
        // The back key during the fade-in skips the display; the reward stays.
        frames(6);
        back();
        EXPECT_FALSE(t->sharedPopup->isVisible());
        EXPECT_TRUE(t->mainMenu->isEnabled());
        EXPECT_NE(t->challengeStartItem.get(), nullptr);
        // A second's worth of frames gives any step left over from the animation time to run. The
        // ruby node must be gone and the total unchanged, so nothing is shown or paid after the
        // back key.
        frames(60);
        EXPECT_EQ(t->sharedPopup->getChildByTag(TitleLayer::kRewardRubyTag), nullptr);
        EXPECT_EQ(ex_nRuby, c.picture ? rubies : rubies + 10);
        // The next round starts like a new launch. The save files are loaded last, since a reset
        // after them would wipe out what they brought.
        resetGameGlobals();
        setWritePath();
        loadSaveFiles();
    }
}

TEST_F(TitleTest, NinthDayShowsTheRewardOnceTheStampIsIn) {
    ex_cAttendance = 1;
    ex_cInfo[kInfoAttendDay] = 9;
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->attendReward, 1);  // the load-time table: all of 61..159 locked
    const engine::Node* ruby = t->sharedPopup->getChildByTag(TitleLayer::kRewardRubyTag);
    ASSERT_NE(ruby, nullptr);
    EXPECT_FALSE(ruby->isVisible());
    // Six frames were still inside the fade-in in the test above; thirty are enough for the stamp
    // to finish and the reward to appear.
    frames(30);
    EXPECT_TRUE(ruby->isVisible());
    for (int tag = 21; tag <= 23; ++tag) EXPECT_TRUE(t->sharedPopup->getChildByTag(tag)->isVisible()) << tag;
    EXPECT_EQ(t->sharedPopup->getChildByTag(TitleLayer::kCalendarTag), nullptr);  // the full calendar instead
    EXPECT_FALSE(t->sharedPopup->getChildByTag(9)->isVisible());
    // Index 4 of the six places is the tens digit. Each digit is 16 wide on the strip, so a 2
    // starts 32 to the right of digitRectX.
    EXPECT_FLOAT_EQ(t->rubyDigits[4]->textureRect().origin.x, t->digitRectX + 16 * 2);  // 20
}

TEST_F(TitleTest, RewardedRubiesAreAnnounced) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    struct Case {
        int reward;
        const char* text;  // nullptr: no popup
    };
    for (const Case& c : std::vector<Case>{{0, nullptr}, {10, "Reward: 10"}, {-1, "No Reward."}}) {
        SCOPED_TRACE(c.reward);
        ex_nRewardRuby = c.reward;
        // The title's timer ticks ten times a second, which is every six frames, so seven frames
        // are sure to contain a tick.
        frames(7);
        // The tick clears the amount whether or not it shows a popup, so one reward is announced
        // once.
        EXPECT_EQ(ex_nRewardRuby, 0);
        EXPECT_EQ(t->commonPopup->isVisible(), c.text != nullptr);
        if (!c.text) continue;
        EXPECT_EQ(ex_cPopup, TitleLayer::kRewardPopup);
        EXPECT_EQ(messageLabel(t)->string(), c.text);
        EXPECT_TRUE(t->commonPopup->getChildByTag(TitleLayer::kRubyBackgroundTag)->isVisible());
        EXPECT_TRUE(t->okItem->isVisible());
        EXPECT_FALSE(t->yesItem->isVisible() || t->noItem->isVisible() || t->moreGameItem->isVisible());
        // Closed before the next round, which reuses the same title and expects to start without a
        // popup.
        press(t->commonPopup.get(), TitleLayer::kOkButton);
        EXPECT_FALSE(t->commonPopup->isVisible());
    }
}

TEST_F(TitleTest, RestoredStarTableIsMergedAndWrittenOnlyWhenSomethingChanged) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    frames(7);  // the first tick reports what the fixture's save files changed
    port.calls.clear();
    const std::filesystem::path table = m_dir / "tvngame.dat";
    // With the restored table an exact copy of the current one, the merge finds no difference. The
    // file is removed next, so its mere existence will tell whether anything was written.
    std::memcpy(ex_cSavedStarInfo, ex_cStarInfo, kStarInfoSize);
    std::filesystem::remove(table);
    ex_cSaveFlag = 1;
    frames(7);
    EXPECT_EQ(ex_cSaveFlag, 0);
    EXPECT_FALSE(std::filesystem::exists(table)) << "nothing changed, nothing written";

    ex_cSavedStarInfo[61 * 4] = 2;  // picture 102, locked here, open there
    ex_cSaveFlag = 1;
    frames(7);
    EXPECT_EQ(ex_cStarInfo[61 * 4], 2);
    EXPECT_EQ(saveByte("tvngame.dat", 61 * 4), 2);
    EXPECT_EQ(ex_bChanged, 0);  // the host sent it, so it is not reported back
    EXPECT_EQ(count("doInfoChange"), 0u);

    // Progress changed here is reported on the next tick.
    ex_bChanged = 1;
    frames(7);
    EXPECT_EQ(count("doInfoChange"), 1u);
    EXPECT_EQ(ex_bChanged, 0);
}

TEST_F(TitleTest, SigninRequestOnTheTenthLaunchOnceAndNotWhenSignedIn) {
    struct Case {
        signed char launches, popupsDone, login;
        bool asked;
    };
    // Just the tenth launch with the popups not yet done is due. The last case is due as well, but
    // the player is already signed in, so nothing is asked.
    const std::vector<Case> cases = {
        {10, 0, 0, true}, {10, 1, 0, false}, {9, 0, 0, false}, {100, 0, 0, false}, {10, 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.launches) << " " << int(c.popupsDone) << " " << int(c.login));
        ex_cInfo[kInfoLaunchCount] = c.launches;
        ex_cInfo[kInfoPopupsDone] = c.popupsDone;
        ex_cLogin = c.login;
        TitleLayer* t = enter();
        ASSERT_NE(t, nullptr);
        // The entry itself asks nothing; the request comes with the timer's first tick.
        EXPECT_FALSE(t->commonPopup->isVisible());
        frames(7);
        EXPECT_EQ(t->commonPopup->isVisible(), c.asked);
        const bool due = c.launches == 10 && c.popupsDone == 0;
        // A due request moves the counter from 10 to 100 even when the player is signed in and no
        // popup appears, so it can't come up again. Counters that weren't due stay as they were.
        EXPECT_EQ(ex_cInfo[kInfoLaunchCount], due ? 100 : c.launches);
        if (due) {
            EXPECT_EQ(saveByte("tvnInfo.dat", kInfoLaunchCount), 100);
        }
        if (!c.asked) continue;
        EXPECT_EQ(ex_cPopup, TitleLayer::kSigninPopup);
        EXPECT_EQ(messageLabel(t)->string(), langText(17));
        press(t->commonPopup.get(), TitleLayer::kYesButton);
        EXPECT_FALSE(t->commonPopup->isVisible());
        EXPECT_EQ(count("doMultiPlayLogin"), 1u);
        // The same Yes button ends the game when the exit question is up, so this checks that the
        // press was handled as the answer to the sign-in request.
        EXPECT_EQ(count("doExit"), 0u);
    }
}

TEST_F(TitleTest, RetriedChallengeOpensOnEntry) {
    ex_cRetry = 1;
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    // Cleared on entry, so the next title doesn't open the challenge by itself again.
    EXPECT_EQ(ex_cRetry, 0);
    EXPECT_TRUE(t->sharedPopup->isVisible());
    EXPECT_EQ(ex_cPopup, TitleLayer::kChallengePopup);
    EXPECT_NE(t->sharedPopup->getChildByTag(TitleLayer::kChallengeCoverTag), nullptr);
}

TEST_F(TitleTest, EffectsStopAfterThreeMinutes) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    // The particle systems are told apart by their type name, and each comparison adds 0 or 1 to
    // the count.
    auto particles = [&] {
        int n = 0;
        for (engine::Node* child : t->children()) n += std::string(child->typeName()) == "ParticleSystem";
        return n;
    };
    frames(60 * 60);
    EXPECT_GT(particles(), 0);
    // With the first minute this makes 185 seconds, just past the limit. The tick counter stands
    // still at 1800, which is 180 seconds at ten ticks each.
    frames(60 * 125);
    EXPECT_EQ(t->effectTicks, 1800);
    frames(60 * 10);  // the last ones finish and remove themselves
    EXPECT_EQ(particles(), 0);
}

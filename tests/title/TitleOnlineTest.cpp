// The title's wait for an online match and the host messages it answers, in the built scene.

#include "TitleFixture.h"

#include "bridge/HostSetters.h"
#include "bridge/MessageQueue.h"
#include "game/GameLayer.h"
#include "game/PieceCutAhead.h"

#include <cstring>

namespace {

void queue(signed char code, signed char param = 0) {
    appendMessage(_MSGDATA{code, param, {0, 0}});
}

}  // namespace

TEST_F(TitleTest, MatchWaitPollsTheHostAndEndsOnItsMessages) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    queue(111);  // stale, dropped when the wait starts
    press(t->mainMenu.get(), TitleLayer::kMultiButton);
    EXPECT_TRUE(t->waitLabel->isVisible() && t->waitProgress->isVisible() && t->dimLayer->isVisible());
    EXPECT_FALSE(t->mainMenu->isEnabled() || t->padMenu->isEnabled());
    EXPECT_EQ(count("doMultiQuickStart"), 1u);
    EXPECT_EQ(count("doBannerAdOff"), 1u);
    EXPECT_EQ(getMessageCount(), 0);

    // The host is polled on the 201st tick.
    frames(6 * 200);
    EXPECT_EQ(count("doConnectTimeOut"), 0u);
    frames(12);
    EXPECT_EQ(count("doConnectTimeOut"), 1u);

    // Two queued messages are handled on two ticks: the opponent left, then the connection failed.
    queue(111);
    queue(100);
    frames(6);
    EXPECT_EQ(count("doToastMessage"), 1u);
    EXPECT_TRUE(t->waitLabel->isVisible());
    frames(6);
    ASSERT_EQ(count("doToastMessage"), 2u);
    EXPECT_EQ(port.of("doToastMessage")[1].args[0].utf8, langText(15));
    EXPECT_FALSE(t->waitLabel->isVisible() || t->dimLayer->isVisible());
    EXPECT_TRUE(t->mainMenu->isEnabled() && t->padMenu->isEnabled());
    EXPECT_EQ(count("doBannerAdOn"), 1u);

    // Outside the wait a failed connection shows nothing.
    queue(100);
    frames(6);
    EXPECT_EQ(count("doToastMessage"), 2u);
}

TEST_F(TitleTest, SigninStateAndMatchStartFromTheHost) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    queue(103, 1);
    frames(6);
    EXPECT_EQ(ex_cLogin, 1);
    EXPECT_TRUE(t->logoutItem->isVisible());
    EXPECT_FALSE(t->loginItem->isVisible());

    // A match set up by the host starts the wait; signing out ends it.
    queue(119);
    frames(6);
    EXPECT_TRUE(t->waitLabel->isVisible());
    EXPECT_EQ(count("doMultiQuickStart"), 0u);
    queue(103, 0);
    frames(6);
    EXPECT_EQ(ex_cLogin, 0);
    EXPECT_TRUE(t->loginItem->isVisible());
    EXPECT_FALSE(t->waitLabel->isVisible());
    EXPECT_TRUE(t->mainMenu->isEnabled() && t->padMenu->isEnabled());

    // The match begins: a 25-piece game without turns or guide. A match set up by the host keeps
    // what the host queued after it.
    queue(119);
    setMultiPlayOppInfo("KR", 150);
    frames(6);
    EXPECT_TRUE(t->waitLabel->isVisible());
    // The race's images decode on the workers first, and the workers cut the pieces from their
    // pixels: the frame that builds the race decodes and cuts nothing.
    auto& cache = engine::TextureCache::instance();
    for (int i = 0; i < 7 && !t->matchStarting; ++i) frames(1);
    ASSERT_TRUE(t->matchStarting);
    const size_t engineDecodes = cache.engineDecodeCount();
    const size_t engineCuts = enginePieceCuts();
    // The race replaces the title once they are in: held here so that the title can still be asked.
    const engine::RefPtr<TitleLayer> title(t);
    imagesArrive();
    EXPECT_EQ(ex_cPlayType, 2);
    EXPECT_EQ(ex_cPicCount, 1);
    EXPECT_EQ(ex_cSpin, 0);
    EXPECT_EQ(ex_cGrid, 0);
    EXPECT_FALSE(title->isScheduled(TitleLayer::kTitleTimerKey));
    EXPECT_EQ(layerOf(engine::SceneManager::instance().runningScene()), "GameLayer");
    EXPECT_EQ(cache.engineDecodeCount(), engineDecodes);
    EXPECT_EQ(enginePieceCuts(), engineCuts);
    auto* race = dynamic_cast<GameLayer*>(engine::SceneManager::instance().runningScene()->children().front());
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->pieces.size(), 25u);
}

namespace {

// Runs the title timer by hand, one tick at a time, so that a test counts ticks exactly.
void stopTimer(TitleLayer* t) {
    t->unschedule(TitleLayer::kTitleTimerKey);
}

}  // namespace

TEST_F(TitleTest, MatchWaitPollsTheHostEvery201TicksUntilItEnds) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    stopTimer(t);
    for (int tick = 0; tick < 300; ++tick) t->cb_TitleTimer(0.1f);
    EXPECT_EQ(count("doConnectTimeOut"), 0u) << "polled while not waiting";

    press(t->mainMenu.get(), TitleLayer::kMultiButton);
    ASSERT_TRUE(t->waitLabel->isVisible());
    std::vector<int> polledAt;
    for (int tick = 1; tick <= 3 * 201; ++tick) {
        const size_t before = count("doConnectTimeOut");
        t->cb_TitleTimer(0.1f);
        if (count("doConnectTimeOut") > before) polledAt.push_back(tick);
    }
    EXPECT_EQ(polledAt, (std::vector<int>{201, 402, 603}));

    // The host's answer ends the wait, and the polling with it.
    queue(98);
    t->cb_TitleTimer(0.1f);
    ASSERT_FALSE(t->waitLabel->isVisible());
    for (int tick = 0; tick < 300; ++tick) t->cb_TitleTimer(0.1f);
    EXPECT_EQ(count("doConnectTimeOut"), 3u);
}

TEST_F(TitleTest, HostMessagesWhileWaitingAndOnTheBareMenu) {
    struct Case {
        const char* name;
        signed char code;
        bool waiting;      // the title waits for a match when the message comes
        int toast;         // row of the language text table shown as a toast, -1 none
        bool waitingThen;  // the title still (or now) waits
    };
    const std::vector<Case> cases = {
        {"service error ends the wait quietly", 98, true, -1, false},
        {"service error on the menu", 98, false, -1, false},
        {"connection failed ends the wait", 100, true, 15, false},
        {"connection failed on the menu", 100, false, -1, false},
        {"network error ends the wait", 101, true, 16, false},
        {"network error on the menu", 101, false, -1, false},
        {"the opponent left, the wait goes on", 111, true, 13, true},
        {"the opponent left, on the menu", 111, false, 13, false},
        {"a count is not the title's: dropped", 109, true, -1, true},
        {"a match set up while waiting changes nothing", 119, true, -1, true},
        {"a match set up from the menu starts the wait", 119, false, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleLayer* t = enter();
        ASSERT_NE(t, nullptr);
        stopTimer(t);
        if (c.waiting) press(t->mainMenu.get(), TitleLayer::kMultiButton);
        ASSERT_EQ(t->waitLabel->isVisible(), c.waiting);
        port.calls.clear();

        queue(c.code);
        t->cb_TitleTimer(0.1f);
        EXPECT_EQ(getMessageCount(), 0);
        const auto toasts = port.of("doToastMessage");
        ASSERT_EQ(toasts.size(), c.toast < 0 ? 0u : 1u);
        if (c.toast >= 0) {
            EXPECT_EQ(toasts[0].args[0].utf8, langText(c.toast));
        }
        EXPECT_EQ(t->waitLabel->isVisible(), c.waitingThen);
        EXPECT_EQ(t->waitProgress->isVisible(), c.waitingThen);
        EXPECT_EQ(t->dimLayer->isVisible(), c.waitingThen);
        EXPECT_EQ(t->mainMenu->isEnabled(), !c.waitingThen);
        EXPECT_EQ(t->padMenu->isEnabled(), !c.waitingThen);
        // Only a wait that ends brings the banner back; only the title's own button asks for a match.
        EXPECT_EQ(count("doBannerAdOn"), c.waiting && !c.waitingThen ? 1u : 0u);
        EXPECT_EQ(count("doBannerAdOff"), !c.waiting && c.waitingThen ? 1u : 0u);
        EXPECT_EQ(count("doMultiQuickStart"), 0u);
    }
}

TEST_F(TitleTest, AWaitEndingWithThePanelOpenGivesThePanelItsTouchesBack) {
    struct Case {
        const char* name;
        signed char code, param;
    };
    for (const Case& c : std::vector<Case>{{"service error", 98, 0}, {"signed out", 103, 0}}) {
        SCOPED_TRACE(c.name);
        TitleLayer* t = enter();
        ASSERT_NE(t, nullptr);
        pad(t);
        ASSERT_TRUE(t->isPanelOpen());
        stopTimer(t);
        queue(119);  // the host sets up a match while the panel is open
        t->cb_TitleTimer(0.1f);
        ASSERT_TRUE(t->waitLabel->isVisible());
        EXPECT_FALSE(t->slideMenu->isEnabled() || t->touchListener->isEnabled());

        queue(c.code, c.param);
        t->cb_TitleTimer(0.1f);
        EXPECT_FALSE(t->waitLabel->isVisible());
        EXPECT_TRUE(t->isPanelOpen());
        EXPECT_TRUE(t->slideMenu->isEnabled() && t->touchListener->isEnabled());
        EXPECT_FALSE(t->mainMenu->isEnabled());
        EXPECT_TRUE(t->loginItem->isVisible());
        EXPECT_FALSE(t->logoutItem->isVisible());
    }
}

TEST_F(TitleTest, AWaitStartedFromThePanelThatFailsAtOnceLeavesTheClosedPanelUntouchable) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    pad(t);
    press(t->slideMenu.get(), TitleLayer::kSlideMultiButton);
    EXPECT_EQ(count("doMultiQuickStart"), 1u);
    queue(100);  // the host fails to connect while the panel is still closing
    frames(40);
    EXPECT_FALSE(t->isPanelOpen());
    EXPECT_FALSE(t->waitLabel->isVisible());
    EXPECT_EQ(count("doToastMessage"), 1u);
    EXPECT_TRUE(t->mainMenu->isEnabled() && t->padMenu->isEnabled());
    EXPECT_FALSE(t->touchListener->isEnabled()) << "the closed panel must not take the title's touches";
    EXPECT_FALSE(t->slideMenu->isEnabled());
    EXPECT_FALSE(t->dimLayer->isVisible());
}

TEST_F(TitleTest, AMatchSetUpByTheHostDropsAStaleOpponentCountryButKeepsTheFoundOne) {
    struct Case {
        const char* name;
        bool found;  // the host found the opponent before the title took the set-up message
    };
    for (const Case& c : {Case{"nobody found yet", false}, Case{"found at once", true}}) {
        SCOPED_TRACE(c.name);
        std::strcpy(ex_szPlayer2Flag, "DE");  // the last match's opponent
        TitleLayer* t = enter();
        ASSERT_NE(t, nullptr);
        stopTimer(t);
        queue(119);
        if (c.found) setMultiPlayOppInfo("KR", 150);
        t->cb_TitleTimer(0.1f);
        ASSERT_TRUE(t->waitLabel->isVisible());
        EXPECT_STREQ(ex_szPlayer2Flag, c.found ? "KR" : "");
        if (!c.found) continue;
        t->cb_TitleTimer(0.1f);
        imagesArrive();
        EXPECT_EQ(layerOf(engine::SceneManager::instance().runningScene()), "GameLayer");
        EXPECT_STREQ(ex_szPlayer2Flag, "KR");
        EXPECT_EQ(ex_nSelectIdx, 150);
    }
}

TEST_F(TitleTest, AMatchFoundWhileTheExitQuestionIsOpenTakesItsAdvertisementAway) {
    TitleLayer* t = enter();
    ASSERT_NE(t, nullptr);
    // Started from the panel, the wait leaves the menu usable once the panel has closed.
    pad(t);
    press(t->slideMenu.get(), TitleLayer::kSlideMultiButton);
    frames(40);
    ASSERT_TRUE(t->waitLabel->isVisible());
    back();
    ASSERT_EQ(ex_cPopup, TitleLayer::kExitPopup);
    ASSERT_EQ(count("doMiddleAdOn"), 1u);
    stopTimer(t);
    queue(99);
    t->cb_TitleTimer(0.1f);
    imagesArrive();
    EXPECT_EQ(layerOf(engine::SceneManager::instance().runningScene()), "GameLayer");
    EXPECT_EQ(count("doMiddleAdOff"), 1u);
}

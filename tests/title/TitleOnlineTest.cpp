// The title's wait for an online match and the host messages it answers, in the built scene.

#include "TitleFixture.h"

#include "bridge/MessageQueue.h"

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

    // The match begins: a 25-piece game without turns or guide.
    queue(119);
    frames(6);
    queue(99);
    for (int i = 0; i < 7 && !engine::SceneManager::instance().pendingScene(); ++i) frames(1);
    EXPECT_EQ(ex_cPlayType, 2);
    EXPECT_EQ(ex_cPicCount, 1);
    EXPECT_EQ(ex_cSpin, 0);
    EXPECT_EQ(ex_cGrid, 0);
    EXPECT_FALSE(t->isScheduled(TitleLayer::kTitleTimerKey));
    EXPECT_EQ(layerOf(engine::SceneManager::instance().pendingScene()), "GameLayer");
}

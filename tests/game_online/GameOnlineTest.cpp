// The online race in a real scene, driven by the host's messages as the desktop host or a phone
// would deliver them: the layout, the player's own counts and the clear, the opponent's counts,
// the alarm and the lost result, the opponent giving up, errors and the way back to the title,
// the return from the background, the back key and the rematch.

#include "FlowFixture.h"

#include "bridge/HostSetters.h"
#include "bridge/MessageQueue.h"
#include "engine/audio/Audio.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Label.h"
#include "game/OnlineGauge.h"
#include "game/PieceCutAhead.h"

#include <chrono>
#include <cstring>

namespace {

class GameOnline : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        ex_cInfo[kInfoSound] = 1;
        std::strcpy(ex_szPlayer1Flag, "US");
        std::strcpy(ex_szPlayer2Flag, "KR");
    }

    // An online match on picture 101 with its tray dealt.
    GameLayer* match() {
        GameLayer* layer = dealt({1, 0, 0, 0, 2, 101});
        engine::Audio::instance().clearRecord();
        return layer;
    }

    static void message(int code, int value = 0) {
        appendMessage(_MSGDATA{static_cast<signed char>(code), static_cast<signed char>(value), {0, 0}});
    }

    static int effects(const std::string& name) {
        int n = 0;
        for (const auto& e : engine::Audio::instance().record())
            n += e.kind == engine::AudioEvent::Kind::PlayEffect && e.name == name;
        return n;
    }

    static std::string popupText(const GameLayer* layer) {
        auto* label = dynamic_cast<engine::Label*>(layer->hintBuyPopup->getChildByTag(GameLayer::kMessageLabelTag));
        return label ? label->string() : "";
    }

    static bool shown(const GameLayer* layer, int tag) {
        const engine::Node* n = layer->resultPopup->getChildByTag(tag);
        return n && n->isVisible();
    }

    // Places `count` pieces home, each as a completed move.
    static void placeMoves(GameLayer* layer, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            layHome(layer, 1);
            layer->cb_piece_movedone();
        }
    }

    static std::string runningLayer() {
        engine::Scene* scene = engine::SceneManager::instance().runningScene();
        return scene && !scene->children().empty() ? scene->children()[0]->typeName() : "";
    }
};

TEST_F(GameOnline, BuildsTheRaceLayoutWithBothGaugesAtZero) {
    std::strcpy(ex_szPlayer2Flag, "../");
    GameLayer* layer = match();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->matchRunning);
    EXPECT_EQ(layer->mainMenu, nullptr);
    EXPECT_TRUE(layer->timeDigits.empty());
    for (int side = 0; side < 2; ++side) {
        EXPECT_FALSE(layer->gaugeBars[side]->isVisible());
        EXPECT_FLOAT_EQ(layer->gaugeHeads[side]->positionX(), 41.5f);
        EXPECT_FLOAT_EQ(layer->playerFlags[side]->positionX(), 101.5f);
    }
    // A country that is not a plain code never names a file: the neutral flag shows.
    EXPECT_EQ(layer->playerFlags[0]->sourceName(), "flag/US.webp");
    EXPECT_EQ(layer->playerFlags[1]->sourceName(), "flag/none.webp");
    EXPECT_FALSE(layer->matchLabel->isVisible());
    EXPECT_FALSE(layer->matchProgress->isVisible());
}

TEST_F(GameOnline, EveryMoveGoesToTheOpponentAndTheLastWinsWithARubyAndANewRecord) {
    GameLayer* layer = match();
    ASSERT_NE(layer, nullptr);
    ex_nRuby = 10;
    frames(60 * 30);  // half a minute of play
    placeMoves(layer, 24);
    EXPECT_TRUE(layer->matchRunning);
    EXPECT_FLOAT_EQ(layer->gaugeHeads[0]->positionX(), gaugePlacement(360, 24).headX);
    placeMoves(layer, 1);
    const int seconds = static_cast<int>(layer->gameTime);  // the deal's time and the half minute
    ASSERT_GE(seconds, 30);
    const auto counts = port.of("doMultiMatchCnt");
    ASSERT_EQ(counts.size(), 25u);
    for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i].args[0].number, static_cast<int>(i) + 1);
    // The opponent hears of the 25th piece before the result is reported.
    size_t lastCount = 0, result = 0;
    for (size_t i = 0; i < port.calls.size(); ++i) {
        if (port.calls[i].method == "doMultiMatchCnt") lastCount = i;
        if (port.calls[i].method == "doMultiPlayResult") result = i;
    }
    EXPECT_LT(lastCount, result);
    EXPECT_FALSE(layer->matchRunning);
    EXPECT_EQ(layer->playerWon, 1);
    EXPECT_EQ(ex_nRuby, 11);
    EXPECT_EQ(saveInt("tvnruby.dat", 0), 11);

    frames(65);  // the picture fades in
    EXPECT_EQ(ex_cPopup, GameLayer::kResultPopup);
    EXPECT_TRUE(shown(layer, 4) && shown(layer, 6) && shown(layer, 7));
    EXPECT_FALSE(shown(layer, 5));
    EXPECT_EQ(ex_nNetworkBestTime, seconds);
    EXPECT_EQ(saveInt("tvntime.dat", 4), seconds);
    EXPECT_EQ(layer->newRecord, 1);
    ASSERT_NE(layer->resultPopup->getChildByTag(8), nullptr);

    // The new-record mark blinks: about a second on, a second off.
    layer->blinkTicks = 0;
    frames(59);
    EXPECT_TRUE(layer->newRecordMark->isVisible());
    frames(1);
    EXPECT_FALSE(layer->newRecordMark->isVisible());
    frames(60);
    EXPECT_TRUE(layer->newRecordMark->isVisible());

    // The opponent's 25 arriving afterwards does not turn the win into a loss.
    message(109, 25);
    frames(1);
    EXPECT_TRUE(shown(layer, 4));
    EXPECT_FALSE(shown(layer, 5));
}

TEST_F(GameOnline, TheOpponentsCountsMoveTheirGaugeSoundTheAlarmAndEndTheMatch) {
    GameLayer* layer = match();
    ASSERT_NE(layer, nullptr);
    placeMoves(layer, 24);
    // Two messages queued before a frame are taken one a frame.
    message(109, 19);
    message(109, 20);
    frames(1);
    EXPECT_FLOAT_EQ(layer->gaugeHeads[1]->positionX(), gaugePlacement(360, 19).headX);
    EXPECT_EQ(effects("snd/net_alarm.ogg"), 0);
    frames(1);
    EXPECT_FLOAT_EQ(layer->gaugeHeads[1]->positionX(), gaugePlacement(360, 20).headX);
    EXPECT_FLOAT_EQ(layer->playerFlags[1]->positionX(), gaugePlacement(360, 20).flagX);
    EXPECT_EQ(effects("snd/net_alarm.ogg"), 1);
    message(109, 21);
    frames(1);
    EXPECT_EQ(effects("snd/net_alarm.ogg"), 1);

    // The opponent finishes while the player has 24: lost.
    message(109, 25);
    frames(1);
    EXPECT_FALSE(layer->matchRunning);
    EXPECT_EQ(ex_cPopup, GameLayer::kResultPopup);
    EXPECT_TRUE(shown(layer, 5));
    EXPECT_FALSE(shown(layer, 4) || shown(layer, 6) || shown(layer, 7));
    EXPECT_EQ(effects("snd/net_lose.ogg"), 1);
    // A lost match is no best time, however quick.
    EXPECT_EQ(ex_nNetworkBestTime, 10000);
    EXPECT_EQ(layer->newRecord, 0);
    EXPECT_FALSE(layer->newRecordMark->isVisible());
    EXPECT_FALSE(layer->touchListener->isEnabled());
    EXPECT_EQ(port.of("doMultiPlayResult").size(), 0u);

    // Ten idle seconds later the scene returns to the title, ending the match with the host.
    frames(60 * 10 + 30);
    EXPECT_EQ(runningLayer(), "TitleLayer");
    EXPECT_EQ(port.of("doMultiPlayEnd").size(), 1u);
}

TEST_F(GameOnline, AnOpponentGivingUpPaysARubyAndTheMatchGoesOn) {
    GameLayer* layer = match();
    ASSERT_NE(layer, nullptr);
    ex_nRuby = 10;
    message(109, 100);
    frames(1);
    EXPECT_EQ(ex_nRuby, 11);
    EXPECT_EQ(saveInt("tvnruby.dat", 0), 11);
    EXPECT_EQ(port.of("doMultiPlayResult").size(), 1u);
    EXPECT_TRUE(layer->matchRunning);
    EXPECT_EQ(ex_cPopup, 0);
    // Counts outside 0..25 other than 100 change nothing.
    message(109, 26);
    frames(1);
    EXPECT_FALSE(layer->gaugeBars[1]->isVisible());
    EXPECT_EQ(ex_nRuby, 11);
}

TEST_F(GameOnline, ErrorsShowTheirTextWithOkAndLeaveForTheTitleTenSecondsLater) {
    const struct {
        int code;
        int text;
    } cases[] = {{100, 14}, {101, 14}, {111, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        GameLayer* layer = match();
        ASSERT_NE(layer, nullptr);
        port.calls.clear();
        message(c.code);
        frames(1);
        EXPECT_EQ(ex_cPopup, GameLayer::kMatchErrorPopup);
        EXPECT_FALSE(layer->matchRunning);
        EXPECT_TRUE(layer->hintBuyPopup->isVisible());
        EXPECT_EQ(popupText(layer), langText(c.text));
        EXPECT_TRUE(layer->matchItems[GameLayer::kOkButton]->isVisible());
        EXPECT_FALSE(layer->matchItems[GameLayer::kYesButton]->isVisible());
        EXPECT_FALSE(layer->touchListener->isEnabled());
        frames(60 * 9);
        EXPECT_EQ(runningLayer(), "GameLayer");
        frames(60 * 1 + 30);
        EXPECT_EQ(runningLayer(), "TitleLayer");
        EXPECT_EQ(port.of("doMultiPlayEnd").size(), 1u);
    }
    // "ok" leaves at once.
    GameLayer* layer = match();
    ASSERT_NE(layer, nullptr);
    port.calls.clear();
    message(111);
    frames(1);
    press(layer->hintBuyPopup.get(), GameLayer::kOkButton);
    frames(30);
    EXPECT_EQ(runningLayer(), "TitleLayer");
    EXPECT_EQ(port.of("doMultiPlayEnd").size(), 1u);
}

TEST_F(GameOnline, AnErrorWhileTheWinningPictureFadesInSuppressesTheResult) {
    GameLayer* layer = match();
    ASSERT_NE(layer, nullptr);
    placeMoves(layer, 25);
    message(111);
    frames(70);
    EXPECT_EQ(ex_cPopup, GameLayer::kMatchErrorPopup);
    EXPECT_FALSE(layer->resultPopup->isVisible());
}

TEST_F(GameOnline, ReturningFromTheBackgroundStopsTheClockBeforeTheFramesMessage) {
    GameLayer* layer = match();
    ASSERT_NE(layer, nullptr);
    message(109, 3);
    ex_bCall = 1;
    const float clock = layer->gameTime;
    frames(1);
    // That frame only stopped the match; the message waits for the next one.
    EXPECT_FALSE(layer->matchRunning);
    EXPECT_FLOAT_EQ(layer->gameTime, clock);
    EXPECT_FALSE(layer->gaugeBars[1]->isVisible());
    frames(1);
    EXPECT_TRUE(layer->gaugeBars[1]->isVisible());
    EXPECT_FLOAT_EQ(layer->gameTime, clock);
    frames(60 * 10 + 30);
    EXPECT_EQ(runningLayer(), "TitleLayer");
}

TEST_F(GameOnline, TheBackKeyAsksBeforeGivingUp) {
    GameLayer* layer = match();
    ASSERT_NE(layer, nullptr);
    back();
    EXPECT_EQ(ex_cPopup, GameLayer::kLeavePopup);
    EXPECT_EQ(popupText(layer), langText(1));
    EXPECT_TRUE(layer->matchItems[GameLayer::kYesButton]->isVisible());
    EXPECT_TRUE(layer->matchItems[GameLayer::kNoButton]->isVisible());
    EXPECT_FALSE(layer->matchItems[GameLayer::kOkButton]->isVisible());
    // The clock never stops in a match, not even while asking.
    const float clock = layer->gameTime;
    frames(30);
    EXPECT_NEAR(layer->gameTime, clock + 0.5f, 0.01f);
    press(layer->hintBuyPopup.get(), GameLayer::kNoButton);
    EXPECT_EQ(ex_cPopup, 0);
    EXPECT_FALSE(layer->hintBuyPopup->isVisible());
    EXPECT_TRUE(layer->matchRunning);
    EXPECT_TRUE(layer->touchListener->isEnabled());
    EXPECT_TRUE(port.of("doMultiMatchCnt").empty());

    back();
    press(layer->hintBuyPopup.get(), GameLayer::kYesButton);
    const auto counts = port.of("doMultiMatchCnt");
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0].args[0].number, 100);
    EXPECT_EQ(port.of("doMultiPlayEnd").size(), 1u);
    frames(30);
    EXPECT_EQ(runningLayer(), "TitleLayer");
}

TEST_F(GameOnline, ARematchAnsweredBy115StartsANewMatchOnTheNewPicture) {
    GameLayer* layer = match();
    ASSERT_NE(layer, nullptr);
    // Piece 0 in tray slot 3 carries the whole picture's tag.
    for (const GameLayer::SpritePtr& p : layer->trayPieces)
        if (p->tag() / 1000 == 0) p->setTag(3);
    placeMoves(layer, 24);
    message(109, 25);
    frames(1);
    ASSERT_EQ(ex_cPopup, GameLayer::kResultPopup);
    frames(60 * 4);
    press(layer->resultPopup.get(), GameLayer::kRetryButton);
    EXPECT_EQ(port.of("doMultiPlayStart").size(), 1u);
    EXPECT_EQ(ex_cPopup, 0);
    EXPECT_FALSE(layer->resultPopup->isVisible());
    EXPECT_EQ(layer->resultPopup->getChildByTag(8), nullptr);
    EXPECT_TRUE(layer->trayPieces.empty() && layer->boardPieces.empty());
    EXPECT_EQ(layer->fullPicture, nullptr);
    for (engine::Node* child : layer->children()) EXPECT_NE(child->tag(), 3) << child->typeName();
    EXPECT_TRUE(layer->matchLabel->isVisible());
    EXPECT_TRUE(layer->matchProgress->isVisible());
    frames(60 * 5);
    EXPECT_NEAR(layer->matchProgress->percentage(), 50, 1);

    // The new picture decodes and its pieces are cut on the workers, not in a frame: the match
    // begins once they are in, and what the opponent sends meanwhile waits for it.
    auto& cache = engine::TextureCache::instance();
    const size_t engineDecodes = cache.engineDecodeCount();
    const size_t engineCuts = enginePieceCuts();
    setMultiPlaySelectId(150);
    message(109, 3);
    frames(1);
    EXPECT_TRUE(layer->rematchLoading);
    EXPECT_FALSE(layer->matchRunning);
    for (int i = 0; i < 10 && layer->rematchLoading; ++i) {
        ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(10)));
        frames(1);
    }
    ASSERT_FALSE(layer->rematchLoading);
    EXPECT_EQ(cache.engineDecodeCount(), engineDecodes);
    EXPECT_EQ(enginePieceCuts(), engineCuts);
    EXPECT_EQ(layer->pieces.size(), 25u);
    EXPECT_TRUE(layer->matchRunning);
    EXPECT_FALSE(layer->matchLabel->isVisible());
    EXPECT_FALSE(layer->matchProgress->isVisible());
    EXPECT_FALSE(layer->dimmer->isVisible());
    // It began at the start of the last frame, whose update ran its clock and took the count.
    EXPECT_LE(layer->gameTime, 1.0f / 60.0f + 1e-4f);
    EXPECT_FALSE(layer->gaugeBars[0]->isVisible());
    EXPECT_TRUE(layer->gaugeBars[1]->isVisible()) << "the opponent's first count of the new match";
    ASSERT_NE(layer->fullPicture, nullptr);
    EXPECT_EQ(layer->fullPicture->sourceName(), "picture/150.webp");
    untilDealt(layer);
    EXPECT_EQ(layer->trayPieces.size(), 25u);
    // Ten seconds on, the new match still runs.
    frames(60 * 10);
    EXPECT_EQ(runningLayer(), "GameLayer");
}

TEST_F(GameOnline, ARematchNeverAnsweredReturnsToTheTitle) {
    GameLayer* layer = match();
    ASSERT_NE(layer, nullptr);
    placeMoves(layer, 25);
    frames(70);
    ASSERT_EQ(ex_cPopup, GameLayer::kResultPopup);
    press(layer->resultPopup.get(), GameLayer::kRetryButton);
    // The idle time runs on from the result: ten seconds after it opened the wait ends.
    frames(60 * 9);
    EXPECT_EQ(runningLayer(), "GameLayer");
    frames(60 * 1 + 30);
    EXPECT_EQ(runningLayer(), "TitleLayer");
    EXPECT_EQ(port.of("doMultiPlayEnd").size(), 1u);
}

}  // namespace

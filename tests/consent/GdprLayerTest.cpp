/*
 * Runs the consent scene frame by frame and checks when its board or spinner appears, what its
 * buttons and the back key do, and which layer follows. The manager decides before the scene
 * exists: a test makes a new process, lets checkGdprOn() judge the country, and only then starts
 * the scene. An address check runs on another thread and reaches the manager through the engine
 * thread's queue, so the tests drain that queue themselves. Timing is counted in frames of 1/60 s,
 * including the one that start() runs.
 */
#include "ConsentFixture.h"

#include "LoopbackHttpServer.h"
#include "ShownLabel.h"
#include "app/ConsentTexts.h"
#include "consent/GdprLayer.h"
#include "engine/audio/Audio.h"
#include "engine/core/EngineThread.h"
#include "engine/network/HttpClient.h"
#include "engine/render/TextureCache.h"

#include <atomic>
#include <chrono>
#include <thread>

using testsupport::HttpExchange;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

// Adds the two ways into the scene: consentScene() for a known country, and start() alone for a
// test that has prepared the manager itself.
class GdprLayerTest : public ConsentTest {
protected:
    // The order matters: the client stops first so that it adds nothing more, then the hand-overs
    // already queued run while the fixture is still whole. Left in the queue, they could run
    // inside a later test.
    void TearDown() override {
        engine::HttpClient::instance().shutdown();
        engine::drainEngineThreadQueue();
        ConsentTest::TearDown();
    }

    // A launch in `country` that runs the consent scene; the running layer.
    GdprLayer* consentScene(std::optional<std::string> country) {
        GdprManager* gdpr = process(std::move(country));
        gdpr->checkGdprOn();
        return start();
    }
    // The scene from no cached image, its board's images decoded on the workers by its first tick,
    // as in the headless runner, which waits for them before each frame.
    GdprLayer* start() {
        engine::TextureCache::instance().removeAll();
        engine::SceneManager::instance().runWithScene(GdprLayer::scene());
        frames(1);
        EXPECT_TRUE(engine::TextureCache::instance().waitUntilIdle(std::chrono::seconds(10)));
        // Null when the manager's decision led to another layer.
        return dynamic_cast<GdprLayer*>(runningLayerNode());
    }
};

TEST_F(GdprLayerTest, TheBoardAppearsOnTheFirstTickWithoutASpinner) {
    GdprLayer* layer = consentScene(std::string("FR"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->gdprSpinner, nullptr);
    EXPECT_EQ(layer->gdprMenu, nullptr);
    // Taken once the workers are idle, so an image that had to be decoded on the engine thread
    // while the board is built would raise the count.
    const size_t engineDecodes = engine::TextureCache::instance().engineDecodeCount();
    // With the frame from start() this makes 3 frames, the scene's first tick.
    frames(2);  // 0.05 s
    ASSERT_NE(layer->gdprMenu, nullptr);
    EXPECT_EQ(engine::TextureCache::instance().engineDecodeCount(), engineDecodes);
    EXPECT_NE(layer->gdprKeyListener, nullptr);
    for (int tag : {GdprLayer::kAgreeTag, GdprLayer::kCloseTag, GdprLayer::kLearnMoreTag})
        EXPECT_NE(findButton(layer->gdprMenu.get(), tag), nullptr) << tag;
    // The board is centred and its agree button sits at (338.5, 120) on it.
    engine::MenuItem* agree = findButton(layer, GdprLayer::kAgreeTag);
    const engine::Vec2 at =
        agree->convertToWorldSpace({agree->contentSize().width / 2, agree->contentSize().height / 2});
    // The button's own offset cancels half the board's width: 360 - 338.5 + 338.5 = 360. Upwards
    // it is 640 - 340 + 120 = 420.
    EXPECT_NEAR(at.x, 360 - 677 / 2.0 + 338.5, 0.01);
    EXPECT_NEAR(at.y, 640 - 680 / 2.0 + 120, 0.01);

    // Learn more opens the detail page and the board stays.
    tap(findButton(layer, GdprLayer::kLearnMoreTag));
    EXPECT_EQ(host.of("gdpr_openUrl").size(), 1u);
    EXPECT_EQ(runningLayer(), "GdprLayer");

    // The pointer found earlier is still good because Learn more left the board in place.
    tap(agree);
    frames(1);
    EXPECT_EQ(runningLayer(), "LogoLayer");
    EXPECT_TRUE(GdprManager::getInstance()->consentApplies);
    EXPECT_EQ(stored(GdprManager::kAgreeKey), "true");
    EXPECT_EQ(stored(GdprManager::kCheckOnKey), "false");
}

TEST_F(GdprLayerTest, CloseAndBackEndTheApplicationWithNothingRecorded) {
    for (bool useBackKey : {false, true}) {
        SCOPED_TRACE(useBackKey ? "back key" : "close button");
        // Each round has its own settings file: process() keeps stored settings, so one shared
        // file would carry a value from the first round into the second.
        engine::Settings::instance().open(path(useBackKey ? "back.xml" : "close.xml"));
        GdprLayer* layer = consentScene(std::string("FR"));
        frames(3);
        ASSERT_NE(layer->gdprMenu, nullptr);
        // Drops the sounds of the start, so the unloads counted below belong to the closing.
        engine::Audio::instance().clearRecord();
        if (useBackKey)
            back();
        else
            tap(findButton(layer, GdprLayer::kCloseTag));
        // process() emptied the host's call list at the start of the round, so the count starts at
        // 0 for each way of closing.
        EXPECT_EQ(host.of("doExit").size(), 1u);
        EXPECT_FALSE(layer->gdprMenu->isEnabled());
        EXPECT_EQ(layer->gdprKeyListener, nullptr);
        int unloads = 0;
        for (const engine::AudioEvent& e : engine::Audio::instance().record())
            unloads += e.kind == engine::AudioEvent::Kind::Unload;
        EXPECT_GT(unloads, 0) << "the sound effects were not released";
        back();  // a second back key does nothing more
        EXPECT_EQ(host.of("doExit").size(), 1u);
        // The end is due after 0.1 s, which is 6 frames: 5 are still too few, and the 2 that
        // follow pass it with one to spare.
        frames(5);
        EXPECT_FALSE(engine::SceneManager::instance().isEnded());
        frames(2);  // 0.1 s
        EXPECT_TRUE(engine::SceneManager::instance().isEnded());
        EXPECT_EQ(stored(GdprManager::kAgreeKey), "(absent)");
        EXPECT_EQ(stored(GdprManager::kCheckOnKey), "(absent)");
    }
}

TEST_F(GdprLayerTest, ASpinnerTurnsWhileTheAddressCheckRuns) {
    struct Case {
        const char* answer;
        const char* next;  // the layer that runs once the answer is in
    };
    const Case cases[] = {{"Y", "GdprLayer"}, {"n", "LogoLayer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Declared before the server, so it is destroyed after it: the handler reads this flag
        // from the server's side for as long as a request is held.
        std::atomic<bool> release{false};
        LoopbackHttpServer server{[&](const HttpExchange&) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return HttpReply::text(c.answer);
        }};
        // Here the country is the text "null", an answer from the host, and not an empty optional.
        GdprManager* gdpr = process(std::string("null"));
        gdpr->checkIp(server.url("/"));
        gdpr->checkGdprOn();
        // Not consentScene(), which would make a new process and so leave the pending check with
        // the old manager.
        GdprLayer* layer = start();
        ASSERT_NE(layer->gdprSpinner, nullptr);
        // 59 frames and the one from start() make 60, one second. A tick every 3 frames gives 20
        // ticks, and 60 degrees over 20 ticks is 3 degrees each.
        frames(59);  // 20 ticks in the first second
        EXPECT_EQ(layer->spinAngle, 60);
        EXPECT_FLOAT_EQ(layer->gdprSpinner->rotation(), 60);
        EXPECT_EQ(layer->gdprMenu, nullptr);

        release = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // No frame runs in this loop, so the queue is drained by hand to deliver the answer; the
        // deadline turns a lost answer into a failure instead of a hang.
        while (gdpr->ipCheckPending && std::chrono::steady_clock::now() < deadline) {
            engine::drainEngineThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(gdpr->ipCheckPending);
        // One more than the 3 frames of a tick, so the layer has seen the answer wherever it stood
        // between two ticks.
        frames(4);
        EXPECT_EQ(runningLayer(), c.next);
        // Only in this case is the layer still the running one; after "n" its scene has been
        // replaced and the pointer must not be used.
        if (std::string(c.next) == "GdprLayer") {
            EXPECT_EQ(layer->gdprSpinner, nullptr);
            EXPECT_NE(layer->gdprMenu, nullptr);
        }
    }
}

TEST_F(GdprLayerTest, TheBoardShowsItsWordsInTheRunningLanguage) {
    const signed char saved = ex_cLanguage;
    for (int language : {1, 0, 2, 11, 14}) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        // The language has to be in force before the scene is built, since the board's labels get
        // their words then.
        ex_cLanguage = static_cast<signed char>(language);
        applyTextLanguage();
        GdprLayer* layer = consentScene(std::string("DE"));
        ASSERT_NE(layer, nullptr);
        frames(2);
        ASSERT_NE(layer->gdprMenu, nullptr);
        expectShownLabel(findButton(layer, GdprLayer::kAgreeTag), GameLabel::IAgree, "agree");
        // The title, the paragraph and the detail caption sit on their images, which keep their
        // places on the board.
        const struct {
            const engine::Node* image;
            ConsentText text;
            engine::Vec2 at;
        } words[] = {{findShowing(layer, "gdpr/title_gdpr.webp"), kConsentTitleText, {338.5f, 605}},
                     {findShowing(layer, "gdpr/content_gdpr.webp"), kConsentBodyText, {338.5f, 430}},
                     {findButton(layer, GdprLayer::kLearnMoreTag), kLearnMoreText, {562, 290}}};
        // A search that found nothing left a null image in the table, which is checked before its
        // position is read.
        for (const auto& w : words) {
            SCOPED_TRACE(consentText(w.text));
            const engine::Node* image = w.image;
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->position(), w.at);
            // Looks for the text of the running language on the image itself, so words left in
            // another language or placed elsewhere on the board are not found.
            const engine::Label* label = labelReading(image, consentText(w.text));
            ASSERT_NE(label, nullptr) << consentText(w.text);
            EXPECT_TRUE(shownWithParents(label));
        }
    }
    ex_cLanguage = saved;
    applyTextLanguage();
}

/*
 * Runs the consent manager through simulated launches, against a settings file in the test
 * directory and a real HTTP server on the loopback address. A test gets its manager from
 * process(), which takes the country the host reports, calls it, and then reads its flags and the
 * stored settings. Two clocks are in play: HTTP answers need real time and are awaited with
 * pumpUntil(), while the watchdog runs on virtual time moved by frames(). Keeping them apart lets
 * a test decide whether the answer or the timeout comes first.
 */
#include "ConsentFixture.h"

#include "LoopbackHttpServer.h"
#include "engine/core/EngineThread.h"
#include "engine/network/HttpClient.h"

#include <atomic>
#include <chrono>
#include <thread>

using testsupport::HttpExchange;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

namespace {

// Runs the engine thread's hand-over queue, without moving virtual time, until `done` holds or
// 10 s of real time pass: the HTTP answers come over a real socket.
template <typename Pred>
bool pumpUntil(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the first drain, so one that already holds returns at once,
    // and it is tested again after each drain.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::drainEngineThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Passed to pumpUntil() as a predicate to wait for the client to finish, and called directly to
// show that a request was dropped at once.
bool httpIdle() {
    return engine::HttpClient::instance().pendingCount() == 0;
}

}  // namespace

class GdprManagerTest : public ConsentTest {
protected:
    // The client is shut down before the drain, so callbacks it has queued by then still run while
    // the fixture stands. The base teardown comes last for the same reason.
    void TearDown() override {
        engine::HttpClient::instance().shutdown();
        engine::drainEngineThreadQueue();
        ConsentTest::TearDown();
    }
};

// In the French journey, launch 1 asks and the player agrees. Launch 2 does not ask, yet consent
// still applies from the stored answer. Withdrawing there makes launch 3 ask again. In the other
// journeys the first launch settles the matter, so a later "FR" or "DE" changes nothing.
TEST_F(GdprManagerTest, StoredAnswersCarryTheDecisionAcrossLaunches) {
    enum class Then { Nothing, Agree, Withdraw };
    struct Step {
        std::optional<std::string> country;
        bool asked;    // checkGdprOn at this launch
        bool applies;  // consentApplies after it
        Then then;     // what the player does at this launch
    };
    struct Journey {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Journey> journeys = {
        {"France: asked, agrees, not asked, withdraws, asked again",
         {{"FR", true, true, Then::Agree}, {"FR", false, true, Then::Withdraw}, {"FR", true, true, Then::Nothing}}},
        {"Japan first: never asked, not even later in France",
         {{"JP", false, false, Then::Nothing}, {"FR", false, false, Then::Nothing}}},
        {"no country from the host, then Germany",
         {{std::nullopt, false, false, Then::Nothing}, {"de", false, false, Then::Nothing}}},
        {"a country reported as Null", {{"Null", false, false, Then::Nothing}, {"DE", false, false, Then::Nothing}}},
    };
    for (const Journey& j : journeys) {
        SCOPED_TRACE(j.name);
        // The pointer difference is the journey's index, giving settings-0.xml, settings-1.xml and
        // so on. The file is opened outside the launch loop: launches of one journey share it, and
        // journeys do not see each other's answers.
        engine::Settings::instance().open(
            path(std::string("settings-") + std::to_string(&j - journeys.data()) + ".xml"));
        for (size_t i = 0; i < j.steps.size(); ++i) {
            const Step& s = j.steps[i];
            SCOPED_TRACE("launch " + std::to_string(i + 1));
            GdprManager* gdpr = process(s.country);
            EXPECT_EQ(gdpr->getCountry(), s.country.value_or(""));
            // This call comes before the flag checks because the table describes the flags as they
            // stand after it.
            EXPECT_EQ(gdpr->checkGdprOn(), s.asked);
            EXPECT_EQ(gdpr->showConsentScreen, s.asked);
            EXPECT_EQ(gdpr->consentApplies, s.applies);
            if (s.then == Then::Agree) {
                // Agreeing stores the answer and turns the question off, which is why the next
                // launch does not ask.
                gdpr->setAgree();
                EXPECT_EQ(stored(GdprManager::kAgreeKey), "true");
                EXPECT_EQ(stored(GdprManager::kCheckOnKey), "false");
            } else if (s.then == Then::Withdraw) {
                // Withdrawing clears the flag at once and stores the opposite pair, so the next
                // launch asks again.
                gdpr->setDisAgree();
                EXPECT_FALSE(gdpr->consentApplies);
                EXPECT_EQ(stored(GdprManager::kAgreeKey), "false");
                EXPECT_EQ(stored(GdprManager::kCheckOnKey), "true");
            }
        }
    }
}

TEST_F(GdprManagerTest, TheAddressCheckDecidesByTheAnswersFirstLetter) {
    // The server in this block lives just long enough to be given a port. Once it is gone nothing
    // answers there, which gives the table a connection that fails.
    uint16_t deadPort = 0;
    {
        LoopbackHttpServer gone{[](const HttpExchange&) { return HttpReply::text(""); }};
        deadPort = gone.port();
    }
    LoopbackHttpServer server{[](const HttpExchange& e) {
        if (e.path == "/yes") return HttpReply::text("Y");
        if (e.path == "/no") return HttpReply::text("n");
        // The explicit length keeps both bytes; built from the literal alone, the string would end
        // at the zero and be empty.
        if (e.path == "/nul") return HttpReply::text(std::string("\0Y", 2));
        return HttpReply::withStatus(500);
    }};
    struct Case {
        std::string url;
        bool applies;
    };
    const std::vector<Case> cases = {
        {server.url("/yes"), true},     {server.url("/no"), false},
        {server.url("/nul"), false},  // the body is text up to its first zero
        {server.url("/broken"), false}, {"http://127.0.0.1:" + std::to_string(deadPort) + "/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new file for each case means the stored question starts out absent, which the "Y" case
        // relies on below.
        engine::Settings::instance().open(path("settings-" + std::to_string(&c - cases.data()) + ".xml"));
        // The host names no country here, so it is the server's answer that decides.
        GdprManager* gdpr = process(std::string("null"));
        gdpr->checkIp(c.url);
        // The check is pending as soon as checkIp() returns; its result is handed over later, when
        // the queue is drained.
        EXPECT_TRUE(gdpr->ipCheckPending);
        ASSERT_TRUE(pumpUntil([&] { return !gdpr->ipCheckPending; }));
        // pumpUntil() does not move virtual time, so the watchdog cannot have ended the check.
        EXPECT_FALSE(gdpr->ipCheckTimedOut);
        EXPECT_EQ(gdpr->consentApplies, c.applies);
        EXPECT_EQ(gdpr->showConsentScreen, c.applies);
        // Not concerned is settled for good; a "Y" leaves the stored question open.
        EXPECT_EQ(stored(GdprManager::kCheckOnKey), c.applies ? "(absent)" : "false");
    }
    // Every check was an empty POST.
    for (const HttpExchange& e : server.received()) {
        // The request to the dead port never reached this server and is not in this list.
        EXPECT_EQ(e.method, "POST");
        EXPECT_EQ(e.body, "");
    }
}

TEST_F(GdprManagerTest, AnAnswerAfterTheThreeSecondWatchdogChangesNothing) {
    // Atomic because the test thread sets it while the server's handler polls it.
    std::atomic<bool> release{false};
    LoopbackHttpServer server{[&](const HttpExchange&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return HttpReply::text("Y");
    }};
    GdprManager* gdpr = process(std::string("FR"));
    gdpr->checkIp(server.url("/"));
    // The request must have reached the server before virtual time moves, so that the answer is
    // really outstanding when the watchdog fires.
    ASSERT_TRUE(pumpUntil([&] { return server.received().size() == 1; }));

    // At 60 frames a second the 3 s watchdog is due on frame 180, so after 179 frames the check is
    // still pending.
    frames(179);
    EXPECT_TRUE(gdpr->ipCheckPending);
    EXPECT_FALSE(gdpr->ipCheckTimedOut);
    frames(1);  // 3 s
    EXPECT_FALSE(gdpr->ipCheckPending);
    EXPECT_TRUE(gdpr->ipCheckTimedOut);
    EXPECT_FALSE(gdpr->consentApplies);
    // A timeout is stored like an answer of not concerned.
    EXPECT_EQ(stored(GdprManager::kCheckOnKey), "false");
    EXPECT_EQ(stored(GdprManager::kAgreeKey), "false");

    // The held "Y" now goes out. Waiting for the client to become idle ensures it was dealt with
    // before the flags are read again.
    release = true;
    ASSERT_TRUE(pumpUntil(httpIdle));
    EXPECT_FALSE(gdpr->consentApplies);
    EXPECT_FALSE(gdpr->showConsentScreen);
    EXPECT_TRUE(gdpr->ipCheckTimedOut);
    // The watchdog is gone.
    EXPECT_FALSE(engine::Scheduler::instance().isScheduled(gdpr, "onGdprCheckIpTimer"));
}

TEST_F(GdprManagerTest, AManagerReleasedDuringItsCheckIsNeverCalledBack) {
    std::atomic<bool> release{false};
    LoopbackHttpServer server{[&](const HttpExchange&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return HttpReply::text("Y");
    }};
    GdprManager* gdpr = process(std::string("FR"));
    gdpr->checkIp(server.url("/"));
    ASSERT_TRUE(pumpUntil([&] { return server.received().size() == 1; }));
    GdprManager::purgeGdprManager();
    engine::drainAutoreleasePool();
    // The server is still holding its answer, so an idle client means the request was dropped with
    // the manager, not completed.
    EXPECT_TRUE(httpIdle());
    release = true;
    frames(240);  // past the watchdog's time, which went with the manager
    // Nothing is expected to happen, so there is no condition to wait for. About 100 ms of real
    // time gives a stray answer the chance to show up.
    for (int i = 0; i < 20; ++i) {
        engine::drainEngineThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A watchdog that still fired would have stored "false" here.
    EXPECT_EQ(stored(GdprManager::kCheckOnKey), "(absent)");
}

TEST_F(GdprManagerTest, TheDetailPageOpensOnTheConsentInformationHost) {
    GdprManager* gdpr = process(std::string("FR"));
    gdpr->goDetailView();
    engine::Settings::instance().setString(GdprManager::kInfoHostKey, "consent.example.org");
    gdpr->goDetailView();
    // The slash and question mark make this no plain host name, so the third call opens nothing
    // and two openings remain.
    engine::Settings::instance().setString(GdprManager::kInfoHostKey, "evil.example/phish?");
    gdpr->goDetailView();
    const auto opened = host.of("gdpr_openUrl");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].className, "com/quorvel/util/GdprManager");
    EXPECT_EQ(opened[0].args.at(0).utf8,
              std::string("http://") + GdprManager::kDefaultInfoHost + ":33364/GdprServer/aosdesc.html");
    EXPECT_EQ(opened[1].args.at(0).utf8, "http://consent.example.org:33364/GdprServer/aosdesc.html");
}

// The desktop host's online service against a real broker with the repository's configuration
// and a real match maker: sign-in, pairing in the lobby and in rooms, counts both ways, rematch,
// leaving, a killed opponent, a stopped broker, a third client forging counts, and two match
// makers sharing the lobby.

#include "TestBroker.h"

#include "desktop/online/MosquittoLibrary.h"
#include "desktop/online/MqttClient.h"
#include "desktop/online/OnlineProtocol.h"
#include "desktop/online/OnlineService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using onlinetest::TestBroker;

// Every service of a test, pumped (as the engine's frames do) while a test waits.
std::vector<online::OnlineService*>& services() {
    static std::vector<online::OnlineService*> all;
    return all;
}

void pumpAll() {
    for (online::OnlineService* s : services()) s->pump();
}

// What a service hands to the game, in order: {code, value}; 99 carries the picture as value
// and the country in `countries`; 115 the picture.
class Recorder {
public:
    online::OnlineService::Sink sink() {
        online::OnlineService::Sink s;
        s.message = [this](int code, int value) { push(code, value, ""); };
        s.opponent = [this](const std::string& country, int picture) { push(99, picture, country); };
        s.rematch = [this](int picture) { push(115, picture, ""); };
        return s;
    }
    // Waits up to `timeout` for a record with the code; its value, or -1. Pumps every service,
    // or only `only` when one is given (the others then hold what their clients received).
    int waitFor(int code, std::chrono::milliseconds timeout = 5000ms, online::OnlineService* only = nullptr) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        do {
            if (only)
                only->pump();
            else
                pumpAll();
            std::lock_guard<std::mutex> lock(m_mutex);
            for (size_t i = m_taken; i < m_records.size(); ++i)
                if (m_records[i].code == code) {
                    m_lastCountry = m_records[i].country;
                    m_taken = i + 1;
                    return m_records[i].value;
                }
        } while (std::chrono::steady_clock::now() < end && (std::this_thread::sleep_for(5ms), true));
        return -1;
    }
    std::vector<int> codes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<int> out;
        for (const Record& r : m_records) out.push_back(r.code);
        return out;
    }
    std::vector<int> valuesOf(int code) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<int> out;
        for (const Record& r : m_records)
            if (r.code == code) out.push_back(r.value);
        return out;
    }
    std::string lastCountry() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastCountry;
    }

private:
    struct Record {
        int code, value;
        std::string country;
    };
    void push(int code, int value, const std::string& country) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back({code, value, country});
    }
    std::mutex m_mutex;
    std::vector<Record> m_records;
    size_t m_taken = 0;
    std::string m_lastCountry;
};

class OnlineServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(broker.ok()) << "no broker: see " << broker.dir();
        maker = broker.startMatchMaker();
    }

    void TearDown() override { services().clear(); }

    std::unique_ptr<online::OnlineService> player(Recorder& r, const std::string& country = "US",
                                                  const std::string& room = "-") {
        auto s = std::make_unique<online::OnlineService>("127.0.0.1", broker.port(), room, country, r.sink());
        services().push_back(s.get());
        return s;
    }

    // Pumps the services (as the engine's frames do) while waiting a little.
    static void settle(std::chrono::milliseconds t = 300ms) {
        const auto end = std::chrono::steady_clock::now() + t;
        while (std::chrono::steady_clock::now() < end) {
            pumpAll();
            std::this_thread::sleep_for(5ms);
        }
    }

    TestBroker broker;
    onlinetest::ChildProcess maker;
};

TEST_F(OnlineServiceTest, TwoPlayersRaceCountsBothWaysRematchAndLeave) {
    Recorder ra, rb;
    auto a = player(ra, "US");
    auto b = player(rb, "KR");
    a->login();
    EXPECT_EQ(ra.waitFor(103), 1);
    a->quickStart();
    b->quickStart();  // signs in first
    EXPECT_EQ(rb.waitFor(103), 1);
    const int picture = ra.waitFor(99);
    EXPECT_EQ(ra.lastCountry(), "KR");
    EXPECT_EQ(rb.waitFor(99), picture);
    EXPECT_EQ(rb.lastCountry(), "US");
    EXPECT_GE(picture, 101);
    EXPECT_LE(picture, 200);

    for (int n = 1; n <= 25; ++n) a->matchCount(n);
    b->matchCount(7);
    for (int n = 1; n <= 25; ++n) ASSERT_EQ(rb.waitFor(109), n);
    EXPECT_EQ(ra.waitFor(109), 7);

    // Both ask: the same new picture on both sides.
    a->playStart();
    settle();
    EXPECT_EQ(ra.waitFor(115, 200ms), -1);
    b->playStart();
    const int next = rb.waitFor(115);
    EXPECT_GE(next, 101);
    EXPECT_EQ(ra.waitFor(115), next);

    // Giving up, then leaving.
    b->matchCount(100);
    EXPECT_EQ(ra.waitFor(109), 100);
    b->playEnd();
    EXPECT_GE(ra.waitFor(111), 0);
    a->logout();
    EXPECT_EQ(ra.waitFor(103), 0);
}

// Counts sent the instant one side sees the match, while the other side has not even looked at
// its own notice yet, and the other's sent the instant it does: none may be lost either way.
TEST_F(OnlineServiceTest, CountsSentTheMomentAMatchStartsAllArrive) {
    Recorder ra, rb;
    auto a = player(ra, "US");
    auto b = player(rb, "KR");
    a->quickStart();
    ASSERT_EQ(ra.waitFor(103, 5000ms, a.get()), 1);
    b->quickStart();
    // b joins the lobby in the very pump that signs it in, so its match notice is not yet read.
    ASSERT_EQ(rb.waitFor(103, 5000ms, b.get()), 1);
    ASSERT_GE(ra.waitFor(99, 5000ms, a.get()), 101);
    for (int n = 1; n <= 25; ++n) a->matchCount(n);
    ASSERT_GE(rb.waitFor(99, 5000ms, b.get()), 101);
    for (int n = 1; n <= 25; ++n) b->matchCount(n);
    for (int n = 1; n <= 25; ++n) ASSERT_EQ(rb.waitFor(109), n);
    for (int n = 1; n <= 25; ++n) ASSERT_EQ(ra.waitFor(109), n);
}

TEST_F(OnlineServiceTest, FriendsMeetInTheirRoomAndALonePlayerTimesOut) {
    Recorder ra, rb, rc;
    auto a = player(ra, "US", "friends");
    auto b = player(rb, "FR", "friends");
    auto c = player(rc, "DE");
    c->quickStart();
    EXPECT_EQ(rc.waitFor(103), 1);
    a->selectPlayers();
    EXPECT_GE(ra.waitFor(119), 0);
    settle(1500ms);  // c and a wait long enough to be handed on between match makers
    b->selectPlayers();
    EXPECT_EQ(ra.waitFor(99), rb.waitFor(99));
    EXPECT_EQ(rb.lastCountry(), "US");
    settle();
    EXPECT_EQ(rc.waitFor(99, 100ms), -1);
    c->connectTimeOut();
    EXPECT_GE(rc.waitFor(98), 0);
}

TEST_F(OnlineServiceTest, AKilledOpponentIsNoticedAndAStoppedBrokerIsALostConnection) {
    Recorder ra;
    auto a = player(ra);
    onlinetest::ChildProcess bot = broker.startBot(0.05);
    a->quickStart();
    ASSERT_GE(ra.waitFor(99), 101);
    EXPECT_EQ(ra.waitFor(109), 1);
    bot.kill();
    EXPECT_GE(ra.waitFor(111), 0);
    // The broker keeps the last will: one who subscribes only after the death still hears of it,
    // as a player does whose opponent died while the match notice was on its way.
    {
        std::ifstream said((broker.dir() / "bot.txt").string());
        std::string word, botId;
        while (said >> word && botId.empty())
            if (online::validClientId(word)) botId = word;
        ASSERT_FALSE(botId.empty());
        std::mutex mutex;
        std::condition_variable changed;
        std::string heard;
        online::MqttClient::Handlers h;
        h.message = [&](const std::string&, const std::string& payload) {
            std::lock_guard<std::mutex> lock(mutex);
            heard = payload;
            changed.notify_all();
        };
        online::MqttClient late(online::newClientId("tv"), h);
        std::string error;
        ASSERT_TRUE(late.connectAndWait("127.0.0.1", broker.port(), 5, error)) << error;
        late.subscribe(online::goneTopic(botId));
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, 5s, [&] { return !heard.empty(); });
        EXPECT_EQ(heard, online::kGonePayload);
    }

    Recorder rb;
    auto b = player(rb);
    auto c = player(ra);
    b->quickStart();
    c->quickStart();
    ASSERT_GE(rb.waitFor(99), 101);
    broker.stop();
    EXPECT_GE(rb.waitFor(100), 0);
    EXPECT_GE(ra.waitFor(100), 0);
}

// Signing in loads libmosquitto at first use and connects: neither on the thread that asked (the
// engine's, in the game), which hears of the sign-in through pump() as before.
TEST_F(OnlineServiceTest, SigningInLoadsTheLibraryAndConnectsOffTheCallersThread) {
    const bool openedBefore = online::MosquittoLibrary::openingThread() != std::thread::id();
    Recorder r;
    auto a = player(r);
    a->quickStart();
    EXPECT_TRUE(r.codes().empty());
    EXPECT_EQ(r.waitFor(103), 1);
    EXPECT_TRUE(a->signedIn());
    // Each test runs in a process of its own under ctest; run together, an earlier test may have
    // loaded the library already.
    if (!openedBefore) {
        EXPECT_NE(online::MosquittoLibrary::openingThread(), std::thread::id());
        EXPECT_NE(online::MosquittoLibrary::openingThread(), std::this_thread::get_id());
    }
    // The sign-in reached the lobby too: a bot-less lobby pairs it with the next player.
    Recorder rb;
    auto b = player(rb);
    b->quickStart();
    EXPECT_GE(r.waitFor(99), 101);
    EXPECT_GE(rb.waitFor(99), 101);
}

// A sign-in given up while its connection is still being made (signed out, or timed out and
// started again) leaves no client behind: what that client later reports reaches nobody.
TEST_F(OnlineServiceTest, ASignInGivenUpWhileItStartsLeavesNothingBehind) {
    Recorder r;
    auto a = player(r);
    a->login();
    a->logout();
    settle(500ms);
    EXPECT_EQ(r.codes(), std::vector<int>{103});
    EXPECT_EQ(r.valuesOf(103), std::vector<int>{0});
    EXPECT_FALSE(a->signedIn());
    // Signing in again works, and only the new client answers.
    a->login();
    EXPECT_EQ(r.waitFor(103), 0);
    EXPECT_EQ(r.waitFor(103), 1);
    settle(300ms);
    EXPECT_EQ(r.valuesOf(103), (std::vector<int>{0, 1}));
    EXPECT_TRUE(a->signedIn());
}

TEST_F(OnlineServiceTest, NoBrokerIsAConnectionFailure) {
    Recorder r;
    online::OnlineService s("127.0.0.1", onlinetest::freePort(), "-", "US", r.sink());
    services().push_back(&s);
    s.login();
    for (int i = 0; i < 50 && r.codes().empty(); ++i) {
        s.pump();
        settle(20ms);
    }
    EXPECT_EQ(r.codes(), std::vector<int>{100});
}

TEST_F(OnlineServiceTest, AThirdClientsForgedCountsAndAnOpponentsBadCountsReachNobody) {
    Recorder ra;
    auto a = player(ra);
    // The opponent is a plain client that speaks the protocol by hand.
    std::mutex mutex;
    std::condition_variable changed;
    std::string inbox;
    const std::string bId = online::newClientId("tv");
    online::MqttClient::Handlers hb;
    hb.message = [&](const std::string&, const std::string& payload) {
        std::lock_guard<std::mutex> lock(mutex);
        inbox = payload;
        changed.notify_all();
    };
    online::MqttClient b(bId, hb);
    std::string error;
    ASSERT_TRUE(b.connectAndWait("127.0.0.1", broker.port(), 5, error)) << error;
    ASSERT_TRUE(b.subscribe(online::playFilter(bId)));
    ASSERT_TRUE(b.subscribe(online::inboxTopic(bId)));
    settle(100ms);
    a->quickStart();
    ASSERT_EQ(ra.waitFor(103), 1);
    settle(100ms);
    b.publish(online::lobbyTopic(bId), online::formatJoin({"GB", "-", online::randomHex(8)}));
    std::optional<online::Match> match;
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, 5s, [&] { return !inbox.empty(); });
        match = online::parseMatch(inbox);
    }
    ASSERT_TRUE(match);
    ASSERT_GE(ra.waitFor(99), 101);
    const std::string aId = match->opponent;
    const std::string bPlay = online::playTopic(bId, aId, match->id);

    // A third client: the broker lets it publish only under its own id and read nothing
    // addressed to others, and a's service reads only its opponent's messages of this match.
    std::vector<std::string> overheard;
    online::MqttClient::Handlers hc;
    hc.message = [&](const std::string& topic, const std::string&) {
        std::lock_guard<std::mutex> lock(mutex);
        overheard.push_back(topic);
    };
    online::MqttClient c(online::newClientId("tv"), hc);
    ASSERT_TRUE(c.connectAndWait("127.0.0.1", broker.port(), 5, error)) << error;
    c.subscribe("tv/play/#");
    c.subscribe(bPlay);
    c.subscribe(online::playTopic(aId, bId, match->id));
    settle(100ms);
    c.publish(bPlay, online::formatCount(24));
    c.publish(online::playTopic(c.clientId(), aId, match->id), online::formatCount(23));
    // The opponent's count of another match is not one of this match.
    b.publish(online::playTopic(bId, aId, online::randomHex(16)), online::formatCount(22));
    c.publish(online::inboxTopic(aId), online::formatMatch({match->id, c.clientId(), "XX", 150, match->ticket}));
    c.publish(online::goneTopic(bId), "gone");
    // The opponent's own malformed counts are dropped too.
    for (const char* bad : {"count 26", "count 7x", "count -1", "count", "hello"}) b.publish(bPlay, bad);
    b.publish(bPlay, online::formatCount(5));
    EXPECT_EQ(ra.waitFor(109), 5);
    settle();
    a->matchCount(6);
    settle();
    EXPECT_EQ(ra.valuesOf(109), std::vector<int>{5});
    for (int code : ra.codes()) EXPECT_TRUE(code == 103 || code == 99 || code == 109) << code;
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(inbox, online::formatCount(6));  // b heard a's count; c heard nothing
    EXPECT_TRUE(overheard.empty()) << overheard.front();
}

TEST_F(OnlineServiceTest, TwoMatchMakersShareTheLobby) {
    onlinetest::ChildProcess second = broker.startMatchMaker();
    settle(300ms);
    std::vector<std::unique_ptr<Recorder>> records;
    std::vector<std::unique_ptr<online::OnlineService>> players;
    for (int i = 0; i < 6; ++i) {
        records.push_back(std::make_unique<Recorder>());
        players.push_back(player(*records.back()));
        players.back()->quickStart();
        // One at a time, so that waits land at both match makers.
        EXPECT_EQ(records.back()->waitFor(103), 1);
        settle(100ms);
    }
    // Two lone players held by the two match makers may be handed on a few times before they meet.
    for (auto& r : records) EXPECT_GE(r->waitFor(99, 30000ms), 101);
}

}  // namespace

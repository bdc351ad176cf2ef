#include "desktop/online/OnlineService.h"

#include "desktop/online/OnlineProtocol.h"

#include <cstdio>

namespace online {

namespace {

// Host message codes.
constexpr int kServiceFailed = 98;
constexpr int kConnectionFailed = 100;
constexpr int kServiceError = 101;
constexpr int kSignedIn = 103;
constexpr int kOpponentCount = 109;
constexpr int kOpponentLeft = 111;
constexpr int kSettingUp = 119;

void note(const std::string& line) {
    std::fprintf(stderr, "online: %s\n", line.c_str());
}

}  // namespace

OnlineService::OnlineService(std::string host, int port, std::string room, std::string country, Sink sink)
    : m_host(std::move(host)),
      m_port(port),
      m_room(validRoom(room) && !room.empty() ? room : "-"),
      m_country(validCountry(country) ? country : "-"),
      m_sink(std::move(sink)) {}

OnlineService::~OnlineService() {
    if (m_link == Link::On) {
        leaveLobbyLocked();
        endMatchLocked(true);
    }
    // A sign-in still under way ends first; then the clients go, before the queue their threads
    // may still be writing to (a client handed over but not yet taken is in it).
    for (auto& [id, starter] : m_starters) starter.join();
    std::vector<Event> left;
    {
        std::lock_guard<std::mutex> lock(m_inboxMutex);
        left.swap(m_inbox);
    }
    for (Event& e : left) e.made.reset();
    m_early.clear();
    m_client.reset();
    m_retired.clear();
}

std::unique_ptr<MqttClient> OnlineService::makeClient(const std::string& id) {
    // The client's thread only queues what happened; pump() acts on it on the engine thread,
    // so no lock of this service is ever held while the client's library holds its own.
    MqttClient::Handlers handlers;
    handlers.connected = [this, id](bool accepted) { post({Event::Kind::Connected, id, accepted, {}, {}, {}}); };
    handlers.disconnected = [this, id](bool asked) { post({Event::Kind::Disconnected, id, asked, {}, {}, {}}); };
    handlers.message = [this, id](const std::string& topic, const std::string& payload) {
        post({Event::Kind::Message, id, false, topic, payload, {}});
    };
    auto client = std::make_unique<MqttClient>(id, std::move(handlers));
    client->setWill(goneTopic(id), kGonePayload, kWillKeptSeconds);
    return client;
}

void OnlineService::post(Event event) {
    std::lock_guard<std::mutex> lock(m_inboxMutex);
    m_inbox.push_back(std::move(event));
}

void OnlineService::retire(std::unique_ptr<MqttClient> client) {
    if (client) m_retired.push_back(std::move(client));
}

void OnlineService::login() {
    if (m_link == Link::On) {
        m_sink.message(kSignedIn, 1);
        return;
    }
    if (m_link == Link::Off) connectLocked();
}

void OnlineService::connectLocked() {
    retire(std::move(m_client));
    m_early.clear();
    m_connecting = newClientId("tv");
    m_link = Link::Connecting;
    m_connectDeadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kConnectSeconds));
    // Loading the library maps it and the TLS libraries it brings, and a broker's name may take a
    // look-up: none of that on the caller's (the engine's) thread. The thread only reads the
    // service's constant address and posts its result.
    const std::string id = m_connecting;
    m_starters.emplace(id, std::thread([this, id] {
                           std::unique_ptr<MqttClient> client = makeClient(id);
                           std::string error;
                           const bool started = client->connectAsync(m_host, m_port, error);
                           post({Event::Kind::Started, id, started, {}, error, std::move(client)});
                       }));
}

void OnlineService::connectFailed() {
    m_connecting.clear();
    m_early.clear();
    retire(std::move(m_client));
    m_link = Link::Off;
    m_joinWhenOn = false;
    m_sink.message(kConnectionFailed, 0);
}

void OnlineService::onStarted(Event& event) {
    if (auto starter = m_starters.find(event.client); starter != m_starters.end()) {
        // It has posted its last word: the join only waits for its return.
        starter->second.join();
        m_starters.erase(starter);
    }
    if (event.client != m_connecting || m_link != Link::Connecting) {
        // A sign-in that was given up (signed out, timed out, or started again) meanwhile.
        retire(std::move(event.made));
        return;
    }
    if (!event.flag) {
        note(event.payload);
        retire(std::move(event.made));
        connectFailed();
        return;
    }
    m_connecting.clear();
    m_client = std::move(event.made);
    // The client's thread may have reported before the client was handed over.
    std::vector<Event> early;
    early.swap(m_early);
    for (const Event& e : early)
        if (m_client) handle(e);
}

void OnlineService::logout() {
    if (m_link == Link::On) {
        leaveLobbyLocked();
        endMatchLocked(true);
    }
    if (m_client) m_client->disconnect();
    retire(std::move(m_client));
    m_connecting.clear();
    m_early.clear();
    m_link = Link::Off;
    m_joinWhenOn = false;
    m_sink.message(kSignedIn, 0);
}

void OnlineService::quickStart() {
    endMatchLocked(true);
    if (m_link == Link::On) {
        joinLocked();
        return;
    }
    m_joinWhenOn = true;
    if (m_link == Link::Off) connectLocked();
}

void OnlineService::selectPlayers() {
    m_sink.message(kSettingUp, 0);
    quickStart();
}

void OnlineService::joinLocked() {
    leaveLobbyLocked();
    m_ticket = randomHex(8);
    m_client->publish(lobbyTopic(m_client->clientId()), formatJoin({m_country, m_room, m_ticket}));
}

void OnlineService::leaveLobbyLocked() {
    m_backlog.clear();
    if (m_ticket.empty() || !m_client) return;
    m_client->publish(goneTopic(m_client->clientId()), formatLeft(m_ticket));
    m_ticket.clear();
}

void OnlineService::connectTimeOut() {
    if (!m_match.empty()) return;
    if (m_ticket.empty() && !m_joinWhenOn) return;
    // Nobody was found in time: the wait ends.
    leaveLobbyLocked();
    m_joinWhenOn = false;
    m_sink.message(kServiceFailed, 0);
}

void OnlineService::matchCount(int count) {
    if (m_match.empty() || m_link != Link::On) return;
    if (!validCount(count)) {
        dropOnce("an own count of " + std::to_string(count));
        return;
    }
    m_client->publish(playTopic(m_client->clientId(), m_opponent, m_match), formatCount(count));
}

void OnlineService::playStart() {
    if (m_match.empty() || m_link != Link::On) return;
    m_myNonce = randomHex(8);
    m_client->publish(playTopic(m_client->clientId(), m_opponent, m_match), formatRematch(m_myNonce));
    if (!m_theirNonce.empty()) {
        const int picture = rematchPicture(m_myNonce, m_theirNonce);
        m_myNonce.clear();
        m_theirNonce.clear();
        m_sink.rematch(picture);
    }
}

void OnlineService::playEnd() {
    endMatchLocked(true);
}

void OnlineService::endMatchLocked(bool tellOpponent) {
    if (m_match.empty()) return;
    if (m_client && m_link == Link::On) {
        if (tellOpponent) m_client->publish(playTopic(m_client->clientId(), m_opponent, m_match), formatEnd());
        m_client->unsubscribe(goneTopic(m_opponent));
    }
    m_match.clear();
    m_opponent.clear();
    m_myNonce.clear();
    m_theirNonce.clear();
}

void OnlineService::pump() {
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> lock(m_inboxMutex);
        events.swap(m_inbox);
    }
    for (Event& e : events) {
        if (e.kind == Event::Kind::Started) {
            onStarted(e);
            continue;
        }
        // The client being made reported before it was handed over: kept for then.
        if (!m_connecting.empty() && e.client == m_connecting) {
            m_early.push_back(std::move(e));
            continue;
        }
        // What a client that was let go of still reported is stale.
        if (!m_client || e.client != m_client->clientId()) continue;
        handle(e);
    }
    if (m_link == Link::Connecting && std::chrono::steady_clock::now() > m_connectDeadline) {
        note("no answer from the broker at " + m_host + ":" + std::to_string(m_port));
        connectFailed();
    }
    // Their threads end here, outside every lock of ours.
    m_retired.clear();
}

void OnlineService::handle(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Started:
            break;
        case Event::Kind::Connected:
            onConnected(e.flag);
            break;
        case Event::Kind::Disconnected:
            onDisconnected(e.flag);
            break;
        case Event::Kind::Message:
            onMessage(e.topic, e.payload);
            break;
    }
}

void OnlineService::onConnected(bool accepted) {
    if (m_link != Link::Connecting || !m_client) return;
    if (!accepted) {
        note("the broker at " + m_host + ":" + std::to_string(m_port) + " refused the sign-in");
        connectFailed();
        return;
    }
    m_link = Link::On;
    // Both before the lobby hears of this player: the broker handles one client's requests in
    // order, so the subscriptions exist before any match maker or opponent knows its id.
    m_client->subscribe(playFilter(m_client->clientId()));
    m_client->subscribe(inboxTopic(m_client->clientId()));
    m_sink.message(kSignedIn, 1);
    if (m_joinWhenOn) {
        m_joinWhenOn = false;
        joinLocked();
    }
}

void OnlineService::onDisconnected(bool asked) {
    if (asked || m_link == Link::Off) return;
    note("lost the broker at " + m_host + ":" + std::to_string(m_port));
    m_link = Link::Off;
    m_ticket.clear();
    m_backlog.clear();
    m_match.clear();
    m_opponent.clear();
    m_joinWhenOn = false;
    retire(std::move(m_client));
    m_sink.message(kConnectionFailed, 0);
}

void OnlineService::onMessage(const std::string& topic, const std::string& payload) {
    if (!m_client || m_link != Link::On) return;
    const std::string& me = m_client->clientId();
    if (topic == inboxTopic(me)) {
        const std::optional<Match> match = parseMatch(payload);
        if (!match) {
            dropOnce("a malformed message from the match maker");
            m_sink.message(kServiceError, 0);
            return;
        }
        if (match->ticket != m_ticket || !m_match.empty()) {
            // A match for a wait that already ended: the opponent hears that nobody comes.
            m_client->publish(playTopic(me, match->opponent, match->id), formatEnd());
            dropOnce("a match for a wait that had ended");
            return;
        }
        m_ticket.clear();
        m_match = match->id;
        m_opponent = match->opponent;
        m_client->subscribe(goneTopic(m_opponent));
        m_sink.opponent(match->country == "-" ? std::string() : match->country, match->picture);
        // What the opponent sent before this notice came, in its order; an end among it closes
        // the match, and nothing after it counts.
        for (const Play& early : m_backlog.take(m_opponent, m_match)) {
            if (m_match.empty()) break;
            onPlay(early);
        }
        return;
    }
    if (const std::optional<PlayAddress> address = parsePlayTopic(topic); address && address->to == me) {
        const std::optional<Play> play = parsePlay(payload);
        if (!play) {
            dropOnce("an opponent's message that is not a count 0..25 or 100, a rematch or an end");
            return;
        }
        if (!m_match.empty()) {
            if (address->from == m_opponent && address->match == m_match)
                onPlay(*play);
            else
                dropOnce("a message of another match or from a client who is not the opponent");
        } else if (!m_ticket.empty()) {
            // Waiting: it may be from the opponent whose match notice is still on its way.
            if (!m_backlog.hold(address->from, address->match, *play))
                dropOnce("more early messages than a match can send");
        } else {
            dropOnce("a message while in no match and not waiting for one");
        }
        return;
    }
    if (!m_match.empty() && topic == goneTopic(m_opponent)) {
        endMatchLocked(false);
        m_sink.message(kOpponentLeft, 0);
        return;
    }
    dropOnce("a message on a topic of no match of ours");
}

void OnlineService::onPlay(const Play& play) {
    switch (play.kind) {
        case Play::Kind::Count:
            m_sink.message(kOpponentCount, play.count);
            break;
        case Play::Kind::Rematch:
            m_theirNonce = play.nonce;
            if (!m_myNonce.empty()) {
                const int picture = rematchPicture(m_myNonce, m_theirNonce);
                m_myNonce.clear();
                m_theirNonce.clear();
                m_sink.rematch(picture);
            }
            break;
        case Play::Kind::End:
            endMatchLocked(false);
            m_sink.message(kOpponentLeft, 0);
            break;
    }
}

void OnlineService::dropOnce(const std::string& what) {
    if (m_dropped.insert(what).second) note("dropped " + what + " (logged once)");
}

}  // namespace online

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
    std::unique_ptr<MqttClient> client, retired;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_link == Link::On) {
            leaveLobbyLocked();
            endMatchLocked(true);
        }
        client = std::move(m_client);
        retired = std::move(m_retired);
        m_link = Link::Off;
    }
    // Destroyed outside the lock: their threads may be waiting for it in a callback.
}

bool OnlineService::signedIn() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_link == Link::On;
}

void OnlineService::login() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_link == Link::On) {
        m_sink.message(kSignedIn, 1);
        return;
    }
    if (m_link == Link::Off) connectLocked();
}

void OnlineService::connectLocked() {
    const std::string id = newClientId("tv");
    MqttClient::Handlers handlers;
    handlers.connected = [this](bool accepted) { onConnected(accepted); };
    handlers.disconnected = [this](bool asked) { onDisconnected(asked); };
    handlers.message = [this](const std::string& topic, const std::string& payload) { onMessage(topic, payload); };
    if (m_client) m_retired = std::move(m_client);
    m_client = std::make_unique<MqttClient>(id, std::move(handlers));
    m_client->setWill(goneTopic(id), kGonePayload);
    std::string error;
    if (!m_client->connectAsync(m_host, m_port, error)) {
        note(error);
        m_retired = std::move(m_client);
        m_link = Link::Off;
        m_joinWhenOn = false;
        m_sink.message(kConnectionFailed, 0);
        return;
    }
    m_link = Link::Connecting;
    m_connectDeadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kConnectSeconds));
}

void OnlineService::logout() {
    std::unique_ptr<MqttClient> client;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_link == Link::On) {
            leaveLobbyLocked();
            endMatchLocked(true);
        }
        client = std::move(m_client);
        m_link = Link::Off;
        m_joinWhenOn = false;
    }
    if (client) client->disconnect();
    m_sink.message(kSignedIn, 0);
}

void OnlineService::quickStart() {
    std::lock_guard<std::mutex> lock(m_mutex);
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
    if (m_ticket.empty() || !m_client) return;
    m_client->publish(goneTopic(m_client->clientId()), formatLeft(m_ticket));
    m_ticket.clear();
}

void OnlineService::connectTimeOut() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_match.empty()) return;
    if (m_ticket.empty() && !m_joinWhenOn) return;
    // Nobody was found in time: the wait ends.
    leaveLobbyLocked();
    m_joinWhenOn = false;
    m_sink.message(kServiceFailed, 0);
}

void OnlineService::matchCount(int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_match.empty() || m_link != Link::On) return;
    if (!validCount(count)) {
        dropOnce("an own count of " + std::to_string(count));
        return;
    }
    m_client->publish(playTopic(m_client->clientId(), m_match), formatCount(count));
}

void OnlineService::playStart() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_match.empty() || m_link != Link::On) return;
    m_myNonce = randomHex(8);
    m_client->publish(playTopic(m_client->clientId(), m_match), formatRematch(m_myNonce));
    if (!m_theirNonce.empty()) {
        const int picture = rematchPicture(m_myNonce, m_theirNonce);
        m_myNonce.clear();
        m_theirNonce.clear();
        m_sink.rematch(picture);
    }
}

void OnlineService::playEnd() {
    std::lock_guard<std::mutex> lock(m_mutex);
    endMatchLocked(true);
}

void OnlineService::endMatchLocked(bool tellOpponent) {
    if (m_match.empty()) return;
    if (m_client && m_link == Link::On) {
        if (tellOpponent) m_client->publish(playTopic(m_client->clientId(), m_match), formatEnd());
        m_client->unsubscribe(playTopic(m_opponent, m_match));
        m_client->unsubscribe(goneTopic(m_opponent));
    }
    m_match.clear();
    m_opponent.clear();
    m_myNonce.clear();
    m_theirNonce.clear();
}

void OnlineService::pump() {
    std::unique_ptr<MqttClient> retired;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_link == Link::Connecting && std::chrono::steady_clock::now() > m_connectDeadline) {
            note("no answer from the broker at " + m_host + ":" + std::to_string(m_port));
            m_retired = std::move(m_client);
            m_link = Link::Off;
            m_joinWhenOn = false;
            m_sink.message(kConnectionFailed, 0);
        }
        retired = std::move(m_retired);
    }
    if (retired) retired->disconnect();
}

void OnlineService::onConnected(bool accepted) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_link != Link::Connecting || !m_client) return;
    if (!accepted) {
        note("the broker at " + m_host + ":" + std::to_string(m_port) + " refused the sign-in");
        m_retired = std::move(m_client);
        m_link = Link::Off;
        m_joinWhenOn = false;
        m_sink.message(kConnectionFailed, 0);
        return;
    }
    m_link = Link::On;
    m_client->subscribe(inboxTopic(m_client->clientId()));
    m_sink.message(kSignedIn, 1);
    if (m_joinWhenOn) {
        m_joinWhenOn = false;
        joinLocked();
    }
}

void OnlineService::onDisconnected(bool asked) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (asked || m_link == Link::Off) return;
    note("lost the broker at " + m_host + ":" + std::to_string(m_port));
    m_link = Link::Off;
    m_ticket.clear();
    m_match.clear();
    m_opponent.clear();
    m_joinWhenOn = false;
    m_retired = std::move(m_client);
    m_sink.message(kConnectionFailed, 0);
}

void OnlineService::onMessage(const std::string& topic, const std::string& payload) {
    std::lock_guard<std::mutex> lock(m_mutex);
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
            m_client->publish(playTopic(me, match->id), formatEnd());
            dropOnce("a match for a wait that had ended");
            return;
        }
        m_ticket.clear();
        m_match = match->id;
        m_opponent = match->opponent;
        m_client->subscribe(playTopic(m_opponent, m_match));
        m_client->subscribe(goneTopic(m_opponent));
        m_sink.opponent(match->country == "-" ? std::string() : match->country, match->picture);
        return;
    }
    if (!m_match.empty() && topic == playTopic(m_opponent, m_match)) {
        const std::optional<Play> play = parsePlay(payload);
        if (!play) {
            dropOnce("an opponent's message that is not a count 0..25 or 100, a rematch or an end");
            return;
        }
        switch (play->kind) {
            case Play::Kind::Count:
                m_sink.message(kOpponentCount, play->count);
                break;
            case Play::Kind::Rematch:
                m_theirNonce = play->nonce;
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
        return;
    }
    if (!m_match.empty() && topic == goneTopic(m_opponent)) {
        endMatchLocked(false);
        m_sink.message(kOpponentLeft, 0);
        return;
    }
    dropOnce("a message on a topic of no match of ours");
}

void OnlineService::dropOnce(const std::string& what) {
    if (m_dropped.insert(what).second) note("dropped " + what + " (logged once)");
}

}  // namespace online

/*
 * Turns broker messages into waits and waits into matches. onMessage() runs on the MQTT client's
 * thread and feeds the MatchBook, and a found opponent goes to pair(), which writes to both
 * inboxes. tick(), on the owner's thread, takes out lone waits and publishes them to the shared
 * queue, from which a match maker, possibly this one, takes them up again. Both threads meet at
 * m_mutex, which is released before publishing.
 */
#include "desktop/online/MatchMaker.h"

#include "desktop/online/OnlineProtocol.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace online {

namespace {

// A steady clock, so setting the system time neither cuts short nor stretches a hold. Its values
// mean nothing in another process, which is why a handed-on wait carries no times.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Both ends are included: bounds of 3 and 7 would give 3 + (0..4). Each thread has its own device,
// so no lock is needed.
int drawPicture() {
    static thread_local std::random_device device;
    return kFirstPicture + static_cast<int>(device() % static_cast<unsigned>(kLastPicture - kFirstPicture + 1));
}

}  // namespace

MatchMaker::MatchMaker(std::string host, int port, std::string password)
    : m_host(std::move(host)), m_port(port), m_password(std::move(password)) {}

MatchMaker::~MatchMaker() {
    stop();
}

bool MatchMaker::start(std::string& error) {
    MqttClient::Handlers handlers;
    handlers.message = [this](const std::string& topic, const std::string& payload) { onMessage(topic, payload); };
    handlers.disconnected = [](bool asked) {
        if (!asked) std::fprintf(stderr, "tilvanor-match: lost the broker\n");
    };
    m_client = std::make_unique<MqttClient>(newClientId("tvm"), std::move(handlers));
    // Must come before connecting, because the login travels in the connect request.
    m_client->setLogin(kMatchUser, m_password);
    if (!m_client->connectAndWait(m_host, m_port, 5.0, error)) return false;
    // The broker gives each message of a shared subscription to one member of the group.
    // Departures are subscribed to without the prefix, so every match maker hears of them,
    // whichever one holds the wait.
    const std::string share = std::string("$share/") + kShareGroup + "/";
    if (!m_client->subscribe(share + "tv/lobby/+") || !m_client->subscribe(share + "tv/queue/+") ||
        !m_client->subscribe("tv/gone/+")) {
        error = "cannot subscribe to the lobby";
        return false;
    }
    return true;
}

void MatchMaker::stop() {
    if (m_client) m_client->disconnect();
}

bool MatchMaker::running() const {
    return m_client && m_client->isConnected();
}

size_t MatchMaker::waiting() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_book.size();
}

void MatchMaker::tick() {
    std::vector<Waiter> lonely;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        lonely = m_book.takeLonely(nowMs(), kHoldMs);
    }
    // The waits have already left the book, so the lock need not be held while publishing.
    for (const Waiter& w : lonely)
        m_client->publish(queueTopic(m_client->clientId()), formatWait({w.player, w.country, w.room, w.ticket}));
}

void MatchMaker::onMessage(const std::string& topic, const std::string& payload) {
    Waiter waiter;
    if (const auto player = topicPlayer(topic, "lobby")) {
        const std::optional<Join> join = parseJoin(payload);
        if (!join) return logDropOnce("a lobby message '" + payload.substr(0, 60) + "'");
        waiter = {*player, join->country, join->room, join->ticket};
    } else if (topicPlayer(topic, "queue")) {
        const std::optional<Wait> wait = parseWait(payload);
        if (!wait) return logDropOnce("a handed-on wait '" + payload.substr(0, 60) + "'");
        waiter = {wait->player, wait->country, wait->room, wait->ticket};
    } else if (const auto gone = topicPlayer(topic, "gone")) {
        const std::optional<Gone> g = parseGone(payload);
        if (!g) return logDropOnce("a leave message '" + payload.substr(0, 60) + "'");
        std::lock_guard<std::mutex> lock(m_mutex);
        // Without a ticket the player is gone altogether; with one, only that wait ends, and a
        // newer wait of the same player stays.
        if (g->ticket.empty())
            m_book.playerGone(*gone, nowMs());
        else
            m_book.ticketLeft(g->ticket, nowMs());
        return;
    } else {
        return logDropOnce("a message on " + topic.substr(0, 80));
    }
    std::optional<Waiter> opponent;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Each wait gets a hold of its own, drawn as it arrives. Two match makers whose lone
        // players come back to them after the same hold would hand them on in step, and the
        // broker's turn-taking would send each back where it came from, round after round; a
        // hold drawn afresh at every tick is no better, since the first short draw ends it.
        waiter.holdMs = kHoldMs / 2 + static_cast<int64_t>(m_random() % static_cast<uint32_t>(kHoldMs));
        // The hold is now 500 + (0..999) ms, so it is never 0, which would make takeLonely() use
        // its own.
        opponent = m_book.add(waiter, nowMs());
    }
    if (opponent) pair(*opponent, waiter);
}

void MatchMaker::pair(const Waiter& a, const Waiter& b) {
    const std::string id = randomHex(16);
    const int picture = drawPicture();
    // Both notices share the id and picture, while each carries the other player's name and the
    // receiver's own ticket, which tells it which of its waits was answered.
    m_client->publish(inboxTopic(a.player), formatMatch({id, b.player, b.country, picture, a.ticket}));
    m_client->publish(inboxTopic(b.player), formatMatch({id, a.player, a.country, picture, b.ticket}));
    ++m_matches;
}

// Takes m_mutex itself, so calling it with the lock held would deadlock; onMessage() calls it
// before locking.
void MatchMaker::logDropOnce(const std::string& what) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_droppedLogged) return;
    m_droppedLogged = true;
    std::fprintf(stderr, "tilvanor-match: dropped %s (further drops are not logged)\n", what.c_str());
}

}  // namespace online

/*
 * Plays matches over MQTT as an automatic opponent. It joins the lobby with a ticket, accepts the
 * match that answers that ticket, publishes a rising piece count at a jittered pace, and asks for
 * a rematch between rounds. Incoming messages change the match state in onMessage, while the
 * worker thread in run does the timed publishing. Both work under m_mutex, and helpers ending in
 * Locked, like joinLobby, expect the caller to hold it.
 */
#include "desktop/online/Bot.h"

#include "desktop/online/OnlineProtocol.h"

#include <cstdio>
#include <random>

namespace online {

namespace {

using Clock = std::chrono::steady_clock;
// A finished round waits this long before the bot asks for a rematch.
constexpr auto kRematchDelay = std::chrono::seconds(1);

}  // namespace

Bot::Bot(Options options) : m_options(std::move(options)) {}

Bot::~Bot() {
    stop();
}

const std::string& Bot::clientId() const {
    // The function returns a reference, so before start has made a client it needs an empty string
    // that outlives the call.
    static const std::string none;
    return m_client ? m_client->clientId() : none;
}

bool Bot::start(std::string& error) {
    MqttClient::Handlers handlers;
    handlers.message = [this](const std::string& topic, const std::string& payload) { onMessage(topic, payload); };
    const std::string id = newClientId("tvb");
    m_client = std::make_unique<MqttClient>(id, std::move(handlers));
    // MQTT sends the will as part of connecting, so it has to be set first. The broker publishes
    // it if the connection is lost, which tells an opponent subscribed to that topic.
    m_client->setWill(goneTopic(id), kGonePayload, kWillKeptSeconds);
    if (!m_client->connectAndWait(m_options.host, m_options.port, 5.0, error)) return false;
    // Before the lobby hears of the bot, so that nothing addressed to it can come too early.
    if (!m_client->subscribe(playFilter(id)) || !m_client->subscribe(inboxTopic(id))) {
        error = "cannot subscribe to its inbox and to what is addressed to it";
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        joinLobby();
    }
    m_worker = std::thread([this] { run(); });
    return true;
}

void Bot::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // Joined before disconnecting, because the worker's last act is to publish the end of a
    // running match.
    if (m_worker.joinable()) m_worker.join();
    if (m_client) m_client->disconnect();
}

double Bot::nextDelay() {
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<double> spread(-m_options.jitter, m_options.jitter);
    // With pace 2 and jitter 0.25 the delay falls between 1.5 and 2.5 seconds.
    return m_options.pace * (1.0 + spread(random));
}

void Bot::joinLobby() {
    m_backlog.clear();
    // A fresh ticket for each join lets onMessage ignore a match that answers an earlier one.
    m_ticket = randomHex(8);
    m_client->publish(lobbyTopic(m_client->clientId()), formatJoin({m_options.country, m_options.room, m_ticket}));
}

void Bot::leaveMatchLocked() {
    // Unsubscribes while m_opponent still holds the name. Joining the lobby again is left to the
    // worker, which sees m_rejoin on its next pass.
    if (!m_match.empty()) m_client->unsubscribe(goneTopic(m_opponent));
    m_match.clear();
    m_opponent.clear();
    m_playing = false;
    m_rejoin = true;
}

void Bot::onMessage(const std::string& topic, const std::string& payload) {
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::string& me = m_client->clientId();
    if (topic == inboxTopic(me)) {
        const std::optional<Match> match = parseMatch(payload);
        // Drops unreadable matches, those for another ticket, and any that arrive while a match is
        // on.
        if (!match || match->ticket != m_ticket || !m_match.empty()) return;
        m_ticket.clear();
        m_match = match->id;
        m_opponent = match->opponent;
        m_client->subscribe(goneTopic(m_opponent));
        m_mine = m_theirs = 0;
        m_myNonce.clear();
        m_theirNonce.clear();
        m_playing = !done();
        m_next = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(nextDelay()));
        for (const Play& early : m_backlog.take(m_opponent, m_match)) {
            // An early play may already have ended the match, and the remaining ones then belong
            // to nothing.
            if (m_match.empty()) break;
            onPlayLocked(early);
        }
    } else if (const std::optional<PlayAddress> address = parsePlayTopic(topic); address && address->to == me) {
        const std::optional<Play> play = parsePlay(payload);
        if (!play) return;
        if (!m_match.empty()) {
            if (address->from != m_opponent || address->match != m_match) return;
            onPlayLocked(*play);
        } else if (!m_ticket.empty()) {
            // Waiting: the opponent may have heard of the match first.
            m_backlog.hold(address->from, address->match, *play);
            return;
        } else {
            return;
        }
    } else if (!m_match.empty() && topic == goneTopic(m_opponent)) {
        leaveMatchLocked();
    } else {
        return;
    }
    // Released first, so the woken worker does not run straight into a held mutex.
    lock.unlock();
    m_wake.notify_all();
}

void Bot::onPlayLocked(const Play& play) {
    if (play.kind == Play::Kind::Count) {
        // Runs with m_mutex held, so the callback must not call stop, which takes the same mutex.
        // Counts that arrive after the round's end are still reported here but change nothing.
        if (m_options.received) m_options.received(m_match, m_opponent, play.count);
        if (!m_playing) return;
        m_theirs = play.count;
        // The round ends when the opponent completes all pieces or gives up; both count as
        // finished.
        if (play.count == kMatchPieces || play.count == kGaveUp) {
            m_playing = false;
            ++m_finished;
            m_roundEnd = Clock::now();
        }
    } else if (play.kind == Play::Kind::Rematch) {
        // Only stored here; the worker starts the next round once it has asked too.
        m_theirNonce = play.nonce;
    } else {
        leaveMatchLocked();
    }
}

void Bot::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        const auto now = Clock::now();
        // Each pass takes at most one branch: rejoin the lobby, send a due count, or arrange a
        // rematch.
        if (m_rejoin) {
            m_rejoin = false;
            if (!done()) joinLobby();
        } else if (!m_match.empty() && m_playing && now >= m_next) {
            ++m_mine;
            const std::string match = m_match;
            const std::string me = m_client->clientId();
            if (m_options.sent) m_options.sent(match, me, m_mine);
            m_client->publish(playTopic(me, m_opponent, match), formatCount(m_mine));
            if (m_mine >= kMatchPieces) {
                m_playing = false;
                ++m_finished;
                m_roundEnd = now;
            }
            m_next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(nextDelay()));
        } else if (!m_match.empty() && !m_playing && !done()) {
            // Between rounds: ask once, a second after the end; play when both asked.
            if (m_myNonce.empty() && now >= m_roundEnd + kRematchDelay) {
                m_myNonce = randomHex(8);
                m_client->publish(playTopic(m_client->clientId(), m_opponent, m_match), formatRematch(m_myNonce));
            }
            if (!m_myNonce.empty() && !m_theirNonce.empty()) {
                // Both are cleared so that the next rematch needs a new request from each side.
                m_myNonce.clear();
                m_theirNonce.clear();
                m_mine = m_theirs = 0;
                m_playing = true;
                m_next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(nextDelay()));
            }
        }
        // Waiting releases the mutex so messages can be handled. The timeout is needed because
        // nothing signals that m_next or the rematch delay has passed.
        m_wake.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (!m_match.empty()) m_client->publish(playTopic(m_client->clientId(), m_opponent, m_match), formatEnd());
}

}  // namespace online

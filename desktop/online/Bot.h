#pragma once
// A player without a screen: signs in, joins the lobby (or a room), places a piece every `pace`
// seconds (with up to `jitter` of that at random either way) until 25 or until the opponent has
// 25, asks for a rematch a second after each round and plays it when the opponent asks too, and
// goes back to the lobby when the opponent leaves. For a player alone, for tests and for load
// runs; every count it sends or receives can be observed.

#include "desktop/online/MqttClient.h"
#include "desktop/online/PlayBacklog.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace online {

class Bot {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 1883;
        double pace = 2.0;
        double jitter = 0.3;  // fraction of pace
        std::string room = "-";
        std::string country = "BOT";
        int rounds = 0;  // rounds to play before it stops placing; 0: no end
        // A count went out / came in, with the match id and the sending client's id.
        std::function<void(const std::string&match, const std::string&from, int count)> sent, received;
    };

    explicit Bot(Options options);
    ~Bot();
    // Connects and joins the lobby; false with a message in `error`.
    bool start(std::string& error);
    void stop();
    const std::string& clientId() const;
    // Rounds that ended with one side at 25 (or the opponent giving up).
    int roundsFinished() const { return m_finished.load(); }
    bool connected() const { return m_client && m_client->isConnected(); }
    // The rounds asked for are played (and it sends nothing more).
    bool done() const { return m_options.rounds > 0 && m_finished.load() >= m_options.rounds; }

private:
    void onMessage(const std::string& topic, const std::string& payload);
    // A checked message from the opponent of the current match.
    void onPlayLocked(const Play& play);
    void run();
    void joinLobby();
    void leaveMatchLocked();
    double nextDelay();

    Options m_options;
    std::unique_ptr<MqttClient> m_client;
    std::thread m_worker;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    // The match, while there is one.
    std::string m_ticket, m_match, m_opponent, m_myNonce, m_theirNonce;
    PlayBacklog m_backlog;   // what came before the match notice, while waiting
    bool m_playing = false;  // a round is running
    bool m_rejoin = false;   // the opponent left: back to the lobby
    int m_mine = 0, m_theirs = 0;
    std::chrono::steady_clock::time_point m_next, m_roundEnd;
    std::atomic<int> m_finished{0};
};

}  // namespace online

#pragma once
// The match maker on the broker: signs in as the match makers' user, reads the lobby and the
// waits handed on between match makers through MQTT 5 shared subscriptions (so several can run
// at once and each wait reaches one of them), pairs waiting players in its MatchBook, draws the
// picture and a random 128-bit match id and tells both players in their inboxes. It forgets
// players who are gone (their last will) or who left the lobby. A restart loses only the
// waiting list.

#include "desktop/online/MatchBook.h"
#include "desktop/online/MqttClient.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <string>

namespace online {

class MatchMaker {
public:
    // A lone player is handed on after 0.5 to 1.5 times this long.
    static constexpr int64_t kHoldMs = 1000;

    MatchMaker(std::string host, int port, std::string password);
    ~MatchMaker();
    // Connects and subscribes; false with a message in `error`.
    bool start(std::string& error);
    // Hands on lone players; call a few times a second.
    void tick();
    void stop();
    // True while connected to the broker.
    bool running() const;
    size_t waiting() const;
    uint64_t matchesMade() const { return m_matches.load(); }

private:
    void onMessage(const std::string& topic, const std::string& payload);
    void pair(const Waiter& a, const Waiter& b);
    void logDropOnce(const std::string& what);

    std::string m_host;
    int m_port;
    std::string m_password;
    std::unique_ptr<MqttClient> m_client;
    mutable std::mutex m_mutex;
    MatchBook m_book;
    std::mt19937 m_random{std::random_device{}()};  // guarded by m_mutex
    std::atomic<uint64_t> m_matches{0};
    bool m_droppedLogged = false;
};

}  // namespace online

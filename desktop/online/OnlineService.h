#pragma once
// The desktop host's online game service: what the host's online calls do on a computer. Signs
// in to the MQTT broker as a new random client id (its last will tells an opponent that it
// went), joins the lobby or a room, turns the match maker's answer into the opponent's country
// and picture, carries the player's counts to the opponent and the opponent's back as the game's
// messages (those that came before the match notice too, held until it names their sender),
// and plays the rematch and the leaving. Every payload from the opponent is checked
// (a count 0..25 or 100) and anything else is dropped and logged once; a malformed message from
// the match maker is the game's service error.
//
// Everything runs on the engine thread: the host's calls, and pump() every frame, which acts on
// what the client's own thread queued (connection changes and messages). A sign-in's slow part
// (loading libmosquitto at first use, making the client and starting its connection, which may
// look the broker's name up) runs on a thread of its own, which hands the client over through the
// same queue. What the service hands to the game goes through the Sink.

#include "desktop/online/MqttClient.h"
#include "desktop/online/PlayBacklog.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace online {

class OnlineService {
public:
    struct Sink {
        // A message record for the game: code and its first parameter.
        std::function<void(int code, int value)> message;
        // An opponent was found: its country (may be empty) and the picture (message 99).
        std::function<void(const std::string& country, int picture)> opponent;
        // Both asked for a rematch: the new picture (message 115).
        std::function<void(int picture)> rematch;
    };
    // Seconds a connection attempt may take before it counts as failed.
    static constexpr double kConnectSeconds = 5.0;

    OnlineService(std::string host, int port, std::string room, std::string country, Sink sink);
    ~OnlineService();

    // The host's calls.
    void login();                // 103 with 1 when signed in, 100 when the broker cannot be reached
    void logout();               // 103 with 0
    void quickStart();           // joins the lobby (the room when one is set), signing in first
    void selectPlayers();        // 119, then as quickStart in the room
    void connectTimeOut();       // 98 when still waiting: the wait ends
    void matchCount(int count);  // the player's count to the opponent
    void playStart();            // asks for a rematch
    void playEnd();              // leaves the match
    // Every frame: acts on the broker's messages and connection changes, ends a connection
    // attempt that took too long and lets go of clients whose connection ended.
    void pump();

    bool signedIn() const { return m_link == Link::On; }
    const std::string& room() const { return m_room; }

private:
    enum class Link { Off, Connecting, On };

    std::unique_ptr<MqttClient> makeClient(const std::string& id);
    // Starts a sign-in: a thread of its own makes the client and starts its connection.
    void connectLocked();
    // Ends a sign-in that failed or took too long: the game hears that the broker is unreachable.
    void connectFailed();
    void joinLocked();
    void leaveLobbyLocked();
    void endMatchLocked(bool tellOpponent);
    void onConnected(bool accepted);
    void onDisconnected(bool asked);
    void onMessage(const std::string& topic, const std::string& payload);
    // A checked message from the opponent of the current match.
    void onPlay(const Play& play);
    void dropOnce(const std::string& what);
    struct Event {
        enum class Kind { Started, Connected, Disconnected, Message };
        Kind kind;
        std::string client;                // the client id that reported it
        bool flag;                         // started / accepted / asked
        std::string topic, payload;        // a message; the reason a start failed in `payload`
        std::unique_ptr<MqttClient> made;  // a start's client
    };
    void post(Event event);
    // A sign-in thread is done: its client becomes the service's, or goes when it is not wanted.
    void onStarted(Event& event);
    void handle(const Event& event);
    void retire(std::unique_ptr<MqttClient> client);

    const std::string m_host;
    const int m_port;
    const std::string m_room;
    const std::string m_country;
    Sink m_sink;

    std::mutex m_inboxMutex;
    std::vector<Event> m_inbox;  // from the client's thread, under m_inboxMutex
    std::unique_ptr<MqttClient> m_client;
    std::vector<std::unique_ptr<MqttClient>> m_retired;  // let go of in pump()
    // While connecting: the id of the client being made, and what it reported before it came.
    std::string m_connecting;
    std::vector<Event> m_early;
    std::map<std::string, std::thread> m_starters;  // sign-in threads by client id
    Link m_link = Link::Off;
    std::chrono::steady_clock::time_point m_connectDeadline;
    bool m_joinWhenOn = false;
    std::string m_ticket;             // the wait in the lobby, while waiting
    std::string m_match, m_opponent;  // the match, while in one
    std::string m_myNonce, m_theirNonce;
    PlayBacklog m_backlog;            // what came before the match notice, while waiting
    std::set<std::string> m_dropped;  // kinds of dropped input already logged
};

}  // namespace online

#pragma once
// One MQTT 5 client on libmosquitto with its own network thread: connects without blocking the
// caller (or waits for the broker's answer when asked to), publishes and subscribes at QoS 1,
// and hands connection changes and messages to the handlers on that thread. The first client
// loads libmosquitto; without it every connection attempt fails with a message naming it. The handlers must
// not call back into the client's destructor; everything else is safe from any thread.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

struct mosquitto;
struct mosquitto_message;

namespace online {

struct MosquittoLibrary;

class MqttClient {
public:
    struct Handlers {
        // The broker accepted (true) or refused (false) the connection.
        std::function<void(bool accepted)> connected;
        // The connection ended; `asked` is true after disconnect(), false when it was lost.
        std::function<void(bool asked)> disconnected;
        std::function<void(const std::string& topic, const std::string& payload)> message;
    };

    MqttClient(std::string clientId, Handlers handlers);
    ~MqttClient();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    const std::string& clientId() const { return m_id; }
    // The message the broker publishes when this client goes without saying goodbye. With
    // `keptSeconds` above 0 the broker also keeps it that long for clients that subscribe later.
    void setWill(const std::string& topic, const std::string& payload, int keptSeconds = 0);
    void setLogin(const std::string& user, const std::string& password);

    // Starts connecting; the `connected` handler follows. False (with `error`) when the
    // connection cannot even be started.
    bool connectAsync(const std::string& host, int port, std::string& error);
    // Connects and waits up to `seconds` for the broker's answer.
    bool connectAndWait(const std::string& host, int port, double seconds, std::string& error);
    // Ends the connection (the will is not sent) and stops the network thread.
    void disconnect();
    bool isConnected() const;
    // True once the broker answered the last connection attempt (or it failed).
    bool answered() const;

    bool publish(const std::string& topic, const std::string& payload);
    bool subscribe(const std::string& filter);
    bool unsubscribe(const std::string& filter);

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);
    bool startConnecting(const std::string& host, int port, bool blocking, std::string& error);
    void stopLoop();

    std::string m_id;
    Handlers m_handlers;
    const MosquittoLibrary* m_lib = nullptr;  // null when libmosquitto could not be opened
    std::string m_unavailable;                // why it could not
    mosquitto* m_mosq = nullptr;
    bool m_loopRunning = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_connected = false;
    bool m_answered = false;
    bool m_accepted = false;
    bool m_disconnectAsked = false;
};

}  // namespace online

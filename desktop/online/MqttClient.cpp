#include "desktop/online/MqttClient.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace online {

namespace {

constexpr int kKeepAliveSeconds = 10;
constexpr int kQos = 1;

void libraryInit() {
    static const int once = [] {
        mosquitto_lib_init();
        return 0;
    }();
    (void)once;
}

}  // namespace

MqttClient::MqttClient(std::string clientId, Handlers handlers)
    : m_id(std::move(clientId)), m_handlers(std::move(handlers)) {
    libraryInit();
    m_mosq = mosquitto_new(m_id.c_str(), true, this);
    if (!m_mosq) return;
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    // A count is a few bytes: sent at once, not held back to be merged with the next.
    mosquitto_int_option(m_mosq, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_connect_callback_set(m_mosq, &MqttClient::onConnect);
    mosquitto_disconnect_callback_set(m_mosq, &MqttClient::onDisconnect);
    mosquitto_message_callback_set(m_mosq, &MqttClient::onMessage);
}

MqttClient::~MqttClient() {
    disconnect();
    if (m_mosq) mosquitto_destroy(m_mosq);
}

void MqttClient::setWill(const std::string& topic, const std::string& payload, int keptSeconds) {
    if (!m_mosq) return;
    mosquitto_property* properties = nullptr;
    if (keptSeconds > 0 && mosquitto_property_add_int32(&properties, MQTT_PROP_MESSAGE_EXPIRY_INTERVAL,
                                                        static_cast<uint32_t>(keptSeconds)) != MOSQ_ERR_SUCCESS) {
        mosquitto_property_free_all(&properties);
        keptSeconds = 0;
    }
    // The library owns the properties once they are set; on failure they are still ours.
    if (mosquitto_will_set_v5(m_mosq, topic.c_str(), static_cast<int>(payload.size()), payload.data(), kQos,
                              keptSeconds > 0, properties) != MOSQ_ERR_SUCCESS)
        mosquitto_property_free_all(&properties);
}

void MqttClient::setLogin(const std::string& user, const std::string& password) {
    if (m_mosq) mosquitto_username_pw_set(m_mosq, user.c_str(), password.c_str());
}

bool MqttClient::connectAsync(const std::string& host, int port, std::string& error) {
    return startConnecting(host, port, false, error);
}

bool MqttClient::startConnecting(const std::string& host, int port, bool blocking, std::string& error) {
    if (!m_mosq) {
        error = "cannot make an MQTT client";
        return false;
    }
    stopLoop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answered = false;
        m_accepted = false;
        m_disconnectAsked = false;
    }
    // One attempt only: a lost connection is reported, not silently retried.
    mosquitto_reconnect_delay_set(m_mosq, 3600, 3600, false);
    int rc = blocking ? mosquitto_connect(m_mosq, host.c_str(), port, kKeepAliveSeconds)
                      : mosquitto_connect_async(m_mosq, host.c_str(), port, kKeepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) {
        error = "cannot connect to " + host + ":" + std::to_string(port) + ": " +
                (rc == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno)) : std::string(mosquitto_strerror(rc)));
        return false;
    }
    rc = mosquitto_loop_start(m_mosq);
    if (rc != MOSQ_ERR_SUCCESS) {
        error = std::string("cannot start the MQTT thread: ") + mosquitto_strerror(rc);
        return false;
    }
    m_loopRunning = true;
    return true;
}

bool MqttClient::connectAndWait(const std::string& host, int port, double seconds, std::string& error) {
    if (!startConnecting(host, port, true, error)) return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_answered; })) {
        error = "no answer from the broker at " + host + ":" + std::to_string(port);
        return false;
    }
    if (!m_accepted) error = "the broker at " + host + ":" + std::to_string(port) + " refused the connection";
    return m_accepted;
}

bool MqttClient::answered() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_answered;
}

void MqttClient::disconnect() {
    if (!m_mosq) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_disconnectAsked = true;
    }
    mosquitto_disconnect(m_mosq);
    stopLoop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connected = false;
}

void MqttClient::stopLoop() {
    if (!m_loopRunning) return;
    // Not forced: cancelling the thread could leave a lock of a message handler held. After the
    // disconnect request the thread ends by itself (loop_stop also wakes it from a wait).
    mosquitto_loop_stop(m_mosq, false);
    m_loopRunning = false;
}

bool MqttClient::isConnected() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connected;
}

bool MqttClient::publish(const std::string& topic, const std::string& payload) {
    if (!m_mosq) return false;
    return mosquitto_publish(m_mosq, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), kQos,
                             false) == MOSQ_ERR_SUCCESS;
}

bool MqttClient::subscribe(const std::string& filter) {
    return m_mosq && mosquitto_subscribe(m_mosq, nullptr, filter.c_str(), kQos) == MOSQ_ERR_SUCCESS;
}

bool MqttClient::unsubscribe(const std::string& filter) {
    return m_mosq && mosquitto_unsubscribe(m_mosq, nullptr, filter.c_str()) == MOSQ_ERR_SUCCESS;
}

void MqttClient::onConnect(mosquitto*, void* self, int rc) {
    auto* c = static_cast<MqttClient*>(self);
    {
        std::lock_guard<std::mutex> lock(c->m_mutex);
        c->m_answered = true;
        c->m_accepted = rc == 0;
        c->m_connected = rc == 0;
    }
    c->m_changed.notify_all();
    if (c->m_handlers.connected) c->m_handlers.connected(rc == 0);
}

void MqttClient::onDisconnect(mosquitto* mosq, void* self, int /*rc*/) {
    auto* c = static_cast<MqttClient*>(self);
    bool asked = false;
    bool wasConnected = false;
    {
        std::lock_guard<std::mutex> lock(c->m_mutex);
        asked = c->m_disconnectAsked;
        wasConnected = c->m_connected;
        c->m_connected = false;
        if (!c->m_answered) {
            // The attempt failed before the broker answered.
            c->m_answered = true;
            c->m_accepted = false;
        }
    }
    c->m_changed.notify_all();
    if (!asked) {
        // Stop the thread's own reconnecting; the owner decides what happens next.
        {
            std::lock_guard<std::mutex> lock(c->m_mutex);
            c->m_disconnectAsked = true;
        }
        mosquitto_disconnect(mosq);
    }
    if (c->m_handlers.disconnected && (wasConnected || !asked)) c->m_handlers.disconnected(asked);
}

void MqttClient::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* c = static_cast<MqttClient*>(self);
    if (!c->m_handlers.message || !message->topic) return;
    const std::string payload(static_cast<const char*>(message->payload),
                              message->payload ? static_cast<size_t>(message->payloadlen) : 0);
    c->m_handlers.message(message->topic, payload);
}

}  // namespace online

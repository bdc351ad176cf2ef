/*
 * Wraps one libmosquitto client whose network thread runs from startConnecting() to stopLoop().
 * The library's callbacks arrive on that thread, record the outcome under m_mutex, wake
 * connectAndWait() and then call the owner's handlers with the mutex released. Will and login must
 * be set before connecting. When the library or the client could not be made, m_mosq stays null,
 * connecting reports why, and the other calls do nothing or return false.
 */
#include "desktop/online/MqttClient.h"

#include "desktop/online/MosquittoLibrary.h"

#include <mqtt_protocol.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace online {

namespace {

// By the MQTT rules a broker gives up a client after one and a half times this, here 15 seconds of
// silence, and then sends its will.
constexpr int kKeepAliveSeconds = 10;
// Delivery at least once: a message can arrive twice, so receivers must cope with repeats.
constexpr int kQos = 1;

// The library's table, initialised once per process; null with the reason in `error`.
const MosquittoLibrary* openLibrary(std::string& error) {
    const MosquittoLibrary* lib = MosquittoLibrary::get(error);
    if (!lib) return nullptr;
    // Called through the table, so it has to come after the null check; the static makes later
    // clients skip it.
    static const int once = lib->libInit();
    (void)once;
    return lib;
}

}  // namespace

MqttClient::MqttClient(std::string clientId, Handlers handlers)
    : m_id(std::move(clientId)), m_handlers(std::move(handlers)) {
    // A failure does not throw; the reason is kept in m_unavailable until someone tries to
    // connect.
    m_lib = openLibrary(m_unavailable);
    if (!m_lib) return;
    // The clean start means the broker keeps no subscriptions from an earlier session, so they
    // have to be made again. `this` comes back as `self` in every callback, so the object must
    // stay at its address.
    m_mosq = m_lib->make(m_id.c_str(), true, this);
    if (!m_mosq) return;
    // Version 5 is needed for the will's expiry and for shared subscriptions.
    m_lib->intOption(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    // A count is a few bytes: sent at once, not held back to be merged with the next.
    m_lib->intOption(m_mosq, MOSQ_OPT_TCP_NODELAY, 1);
    m_lib->connectCallbackSet(m_mosq, &MqttClient::onConnect);
    m_lib->disconnectCallbackSet(m_mosq, &MqttClient::onDisconnect);
    m_lib->messageCallbackSet(m_mosq, &MqttClient::onMessage);
}

MqttClient::~MqttClient() {
    // Ends the network thread first, so no callback can reach a client that is being destroyed.
    disconnect();
    if (m_mosq) m_lib->destroy(m_mosq);
}

// Above 0 seconds the will is retained and the broker drops it after that time; at 0 it goes only
// to those subscribed when it is sent.
void MqttClient::setWill(const std::string& topic, const std::string& payload, int keptSeconds) {
    if (!m_mosq) return;
    mosquitto_property* properties = nullptr;
    if (keptSeconds > 0 && m_lib->propertyAddInt32(&properties, MQTT_PROP_MESSAGE_EXPIRY_INTERVAL,
                                                   static_cast<uint32_t>(keptSeconds)) != MOSQ_ERR_SUCCESS) {
        m_lib->propertyFreeAll(&properties);
        // Without the expiry a retained will would stay for good, so it is sent unretained
        // instead.
        keptSeconds = 0;
    }
    // The library owns the properties once they are set; on failure they are still ours.
    if (m_lib->willSetV5(m_mosq, topic.c_str(), static_cast<int>(payload.size()), payload.data(), kQos, keptSeconds > 0,
                         properties) != MOSQ_ERR_SUCCESS)
        m_lib->propertyFreeAll(&properties);
}

void MqttClient::setLogin(const std::string& user, const std::string& password) {
    if (m_mosq) m_lib->usernamePwSet(m_mosq, user.c_str(), password.c_str());
}

bool MqttClient::connectAsync(const std::string& host, int port, std::string& error) {
    return startConnecting(host, port, false, error);
}

bool MqttClient::startConnecting(const std::string& host, int port, bool blocking, std::string& error) {
    if (!m_mosq) {
        error = m_lib ? "cannot make an MQTT client"
                      : "cannot connect to " + host + ":" + std::to_string(port) +
                            ": MQTT is unavailable: " + m_unavailable;
        return false;
    }
    // The earlier thread must have ended before the flags are reset, or a late callback of its own
    // could pass for the answer to this attempt.
    stopLoop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answered = false;
        m_accepted = false;
        m_disconnectAsked = false;
    }
    // One attempt only: a lost connection is reported, not silently retried.
    m_lib->reconnectDelaySet(m_mosq, 3600, 3600, false);
    // The blocking call makes the network connection before returning, so a closed port shows up
    // here. In both forms the broker's own answer comes later, through onConnect().
    int rc = blocking ? m_lib->connect(m_mosq, host.c_str(), port, kKeepAliveSeconds)
                      : m_lib->connectAsync(m_mosq, host.c_str(), port, kKeepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) {
        error = "cannot connect to " + host + ":" + std::to_string(port) + ": " +
                (rc == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno)) : std::string(m_lib->strerror(rc)));
        return false;
    }
    // Without this thread nothing would read the broker's answer, and connectAndWait() would run
    // into its timeout.
    rc = m_lib->loopStart(m_mosq);
    if (rc != MOSQ_ERR_SUCCESS) {
        error = std::string("cannot start the MQTT thread: ") + m_lib->strerror(rc);
        return false;
    }
    m_loopRunning = true;
    return true;
}

bool MqttClient::connectAndWait(const std::string& host, int port, double seconds, std::string& error) {
    if (!startConnecting(host, port, true, error)) return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    // The condition is checked before sleeping too, so an answer that came before this line is not
    // missed. After a timeout the thread still runs until disconnect() or the destructor ends it.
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
        // Set before the library call, since onDisconnect() may run at once on the other thread
        // and would otherwise report a lost connection.
        m_disconnectAsked = true;
    }
    m_lib->disconnect(m_mosq);
    // The lock must be free here: the thread being waited for may itself need it in a callback.
    stopLoop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connected = false;
}

void MqttClient::stopLoop() {
    if (!m_loopRunning) return;
    // Not forced: cancelling the thread could leave a lock of a message handler held. After the
    // disconnect request the thread ends by itself (loop_stop also wakes it from a wait).
    m_lib->loopStop(m_mosq, false);
    m_loopRunning = false;
}

bool MqttClient::isConnected() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connected;
}

bool MqttClient::publish(const std::string& topic, const std::string& payload) {
    if (!m_mosq) return false;
    // True means the library took the message, not that the broker has it.
    return m_lib->publish(m_mosq, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), kQos,
                          false) == MOSQ_ERR_SUCCESS;
}

bool MqttClient::subscribe(const std::string& filter) {
    // Success says the request went out; a later refusal by the broker is not seen here.
    return m_mosq && m_lib->subscribe(m_mosq, nullptr, filter.c_str(), kQos) == MOSQ_ERR_SUCCESS;
}

bool MqttClient::unsubscribe(const std::string& filter) {
    return m_mosq && m_lib->unsubscribe(m_mosq, nullptr, filter.c_str()) == MOSQ_ERR_SUCCESS;
}

void MqttClient::onConnect(mosquitto*, void* self, int rc) {
    auto* c = static_cast<MqttClient*>(self);
    {
        std::lock_guard<std::mutex> lock(c->m_mutex);
        c->m_answered = true;
        // Code 0 is the broker's acceptance; any other is a refusal, which still counts as an
        // answer and ends the wait.
        c->m_accepted = rc == 0;
        c->m_connected = rc == 0;
    }
    c->m_changed.notify_all();
    // Called after the lock is released, so the handler may use isConnected() or answered().
    if (c->m_handlers.connected) c->m_handlers.connected(rc == 0);
}

void MqttClient::onDisconnect(mosquitto* mosq, void* self, int /*rc*/) {
    auto* c = static_cast<MqttClient*>(self);
    bool asked = false;
    bool wasConnected = false;
    {
        std::lock_guard<std::mutex> lock(c->m_mutex);
        // Copied before the flag is set below, so that the handler still learns the loss was not
        // asked for.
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
        c->m_lib->disconnect(mosq);
    }
    // Keeps one loss from being reported twice. An unasked drop calls the handler with false; if
    // the disconnect call above brings a second callback, it finds asked true and wasConnected
    // false and stays quiet.
    if (c->m_handlers.disconnected && (wasConnected || !asked)) c->m_handlers.disconnected(asked);
}

void MqttClient::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* c = static_cast<MqttClient*>(self);
    if (!c->m_handlers.message || !message->topic) return;
    // Copied by length, because the payload need not end in a zero byte and the library frees the
    // message after the callback. An empty message may have a null payload and becomes an empty
    // string.
    const std::string payload(static_cast<const char*>(message->payload),
                              message->payload ? static_cast<size_t>(message->payloadlen) : 0);
    c->m_handlers.message(message->topic, payload);
}

}  // namespace online

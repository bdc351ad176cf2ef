#pragma once
// The libmosquitto functions the MQTT client calls, looked up in libmosquitto.so.1 when the first
// client is made, so that runs that never go online do not load it and the TLS libraries it
// brings. Types and constants still come from its headers.

#include "engine/core/RuntimeLibrary.h"

#include <mosquitto.h>

#include <string>
#include <thread>

namespace online {

struct MosquittoLibrary {
    static constexpr const char* kFileName = "libmosquitto.so.1";

    // The process's table, opened by the first call; null with the reason (naming the library)
    // in `error` when libmosquitto cannot be opened or lacks a function.
    static const MosquittoLibrary* get(std::string& error);
    // The thread whose call of get() opened (or failed to open) the library; a default id while
    // nothing has asked for it. Opening it maps a dozen libraries, which no frame should wait for.
    static std::thread::id openingThread();
    // Looks up every function below; false with the first one missing.
    bool bind(const engine::RuntimeLibrary& library, std::string& error);

    decltype(&::mosquitto_lib_init) libInit = nullptr;
    decltype(&::mosquitto_new) make = nullptr;
    decltype(&::mosquitto_destroy) destroy = nullptr;
    decltype(&::mosquitto_int_option) intOption = nullptr;
    decltype(&::mosquitto_connect_callback_set) connectCallbackSet = nullptr;
    decltype(&::mosquitto_disconnect_callback_set) disconnectCallbackSet = nullptr;
    decltype(&::mosquitto_message_callback_set) messageCallbackSet = nullptr;
    decltype(&::mosquitto_property_add_int32) propertyAddInt32 = nullptr;
    decltype(&::mosquitto_property_free_all) propertyFreeAll = nullptr;
    decltype(&::mosquitto_will_set_v5) willSetV5 = nullptr;
    decltype(&::mosquitto_username_pw_set) usernamePwSet = nullptr;
    decltype(&::mosquitto_reconnect_delay_set) reconnectDelaySet = nullptr;
    decltype(&::mosquitto_connect) connect = nullptr;
    decltype(&::mosquitto_connect_async) connectAsync = nullptr;
    decltype(&::mosquitto_disconnect) disconnect = nullptr;
    decltype(&::mosquitto_loop_start) loopStart = nullptr;
    decltype(&::mosquitto_loop_stop) loopStop = nullptr;
    decltype(&::mosquitto_publish) publish = nullptr;
    decltype(&::mosquitto_subscribe) subscribe = nullptr;
    decltype(&::mosquitto_unsubscribe) unsubscribe = nullptr;
    decltype(&::mosquitto_strerror) strerror = nullptr;
};

}  // namespace online

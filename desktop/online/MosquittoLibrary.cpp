/*
 * Fills the process's one table of libmosquitto functions on first demand. get() opens the library
 * and records which thread did so, and bind() looks up the functions by name; openingThread() lets
 * others check that thread afterwards.
 */
#include "desktop/online/MosquittoLibrary.h"

#include <atomic>

namespace online {

namespace {

// Being local to a function, the value is made at first use, so it is ready however early a caller
// comes. It is atomic because one thread may ask while another is opening the library.
std::atomic<std::thread::id>& opener() {
    static std::atomic<std::thread::id> id{};
    return id;
}

}  // namespace

// The language runs the initialiser of a local static once and makes other threads wait for it.
// The reason from that first opening is dropped, as the call at the end reports it to each caller,
// the first included. The thread is recorded even when opening failed.
const MosquittoLibrary* MosquittoLibrary::get(std::string& error) {
    // The first caller opens it, and is remembered; later ones only read the kept answer.
    static const bool opened = [] {
        std::string reason;
        engine::openOnce<MosquittoLibrary>(reason);
        opener().store(std::this_thread::get_id());
        return true;
    }();
    (void)opened;
    return engine::openOnce<MosquittoLibrary>(error);
}

std::thread::id MosquittoLibrary::openingThread() {
    return opener().load();
}

// The chain stops at the first name that is missing, so `error` speaks of that one. A pointer
// added to the struct needs a lookup here too, or it stays null and crashes when called.
bool MosquittoLibrary::bind(const engine::RuntimeLibrary& library, std::string& error) {
    return library.bind(libInit, "mosquitto_lib_init", error) && library.bind(make, "mosquitto_new", error) &&
           library.bind(destroy, "mosquitto_destroy", error) &&
           library.bind(intOption, "mosquitto_int_option", error) &&
           library.bind(connectCallbackSet, "mosquitto_connect_callback_set", error) &&
           library.bind(disconnectCallbackSet, "mosquitto_disconnect_callback_set", error) &&
           library.bind(messageCallbackSet, "mosquitto_message_callback_set", error) &&
           library.bind(propertyAddInt32, "mosquitto_property_add_int32", error) &&
           library.bind(propertyFreeAll, "mosquitto_property_free_all", error) &&
           library.bind(willSetV5, "mosquitto_will_set_v5", error) &&
           library.bind(usernamePwSet, "mosquitto_username_pw_set", error) &&
           library.bind(reconnectDelaySet, "mosquitto_reconnect_delay_set", error) &&
           library.bind(connect, "mosquitto_connect", error) &&
           library.bind(connectAsync, "mosquitto_connect_async", error) &&
           library.bind(disconnect, "mosquitto_disconnect", error) &&
           library.bind(loopStart, "mosquitto_loop_start", error) &&
           library.bind(loopStop, "mosquitto_loop_stop", error) && library.bind(publish, "mosquitto_publish", error) &&
           library.bind(subscribe, "mosquitto_subscribe", error) &&
           library.bind(unsubscribe, "mosquitto_unsubscribe", error) &&
           library.bind(strerror, "mosquitto_strerror", error);
}

}  // namespace online

// The stored settings file as any bytes: opening it never crashes, and whatever it held, a value
// set afterwards comes back exactly after the store is opened again.

#include "FuzzSupport.h"

#include "engine/storage/Settings.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpOnce();
    fuzz::Input in(data, size);
    // The first bytes become a key and a value to store; the rest is the file as found.
    const std::string key(in.bytes(24));
    const std::string value(in.bytes(64));
    const std::string path = fuzz::directory() + "settings.xml";
    fuzz::putFile("settings.xml", in.rest());

    engine::Settings& settings = engine::Settings::instance();
    settings.open(path);
    (void)settings.getString("GDPR_COUNTRY");
    (void)settings.getBool("GDPR_AGREE");
    const bool stored = settings.setString(key, value);
    // A text holding a NUL is refused; anything else is stored and read back exactly.
    FUZZ_CHECK(stored == (key.find('\0') == std::string::npos && value.find('\0') == std::string::npos));
    if (stored) {
        settings.open(path);
        FUZZ_CHECK(settings.getString(key, "\x01missing") == value);
    }
    return 0;
}

// Property-list text (particle emitters, sheets, settings): parsed into a value map or refused,
// never a crash, a hang on deep nesting or a read out of bounds.

#include "FuzzSupport.h"

#include "engine/storage/Files.h"

#include <string>

namespace {

size_t countValues(const engine::Value& v, int depth) {
    FUZZ_CHECK(depth < 100);
    // Every conversion a reader may ask of a value (a text holding a huge number, a real far
    // beyond an int) must stay defined.
    (void)v.asInt(7);
    (void)v.asFloat(7.0f);
    (void)v.asBool(true);
    (void)v.asString();
    size_t n = 1;
    if (v.type() == engine::Value::Type::Vector)
        for (const engine::Value& child : v.asVector()) n += countValues(child, depth + 1);
    if (v.type() == engine::Value::Type::Map)
        for (const auto& [key, child] : v.asMap()) n += countValues(child, depth + 1);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<engine::ValueMap> map = engine::Files::parseValueMap(text);
    if (map)
        for (const auto& [key, value] : *map) (void)countValues(value, 0);
    return 0;
}

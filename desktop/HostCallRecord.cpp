/*
 * Renders one recorded host call as a single JSON object, turning each argument into text by its
 * kind and joining them in call order. The record's class name is left out of the result.
 */
#include "desktop/HostCallRecord.h"

#include "desktop/JsonText.h"
#include "engine/ui/Utf8.h"

namespace desktop {

namespace {

std::string argJson(const HostArg& arg) {
    switch (arg.kind) {
    case HostArg::Kind::Int:
        return std::to_string(arg.number);
    case HostArg::Kind::Text:
        // Re-encoded so that a malformed byte cannot make the line invalid JSON.
        return jsonString(engine::encodeUtf8(engine::decodeUtf8(arg.utf8)));
    case HostArg::Kind::Bytes: {
        static const char kDigits[] = "0123456789abcdef";
        std::string hex = "\"";
        hex.reserve(arg.array.size() * 2 + 2);
        for (uint8_t b : arg.array) {
            hex += kDigits[b >> 4];
            hex += kDigits[b & 15];
        }
        return hex + "\"";
    }
    }
    // Reached only when the kind matches none of the cases; null still holds the argument's place
    // in the array.
    return "null";
}

}  // namespace

std::string hostCallJson(const HostCallRecord& call) {
    std::string args;
    for (const HostArg& arg : call.args) {
        // Even an empty byte array renders as two quotes, so an empty string here means that no
        // argument has been written yet.
        if (!args.empty()) args += ",";
        args += argJson(arg);
    }
    return "{\"t\":" + jsonNumber(call.t) + ",\"method\":" + jsonString(call.method) +
           ",\"sig\":" + jsonString(call.signature) + ",\"args\":[" + args + "]}";
}

}  // namespace desktop

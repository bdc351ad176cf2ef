/*
 * Converts a stored value to the kind a caller asks for, giving the caller's fallback when the
 * held kind or text has no sensible reading. Each conversion switches on type(), which is the
 * variant's index, so the std::get in a case fits only while the Type enumerators and the
 * variant's alternatives keep the same order; a mismatch would throw. Text goes through one shared
 * number parser, and narrowing to int goes through two clamping helpers. Containers and looked-up
 * entries are handed out by reference, with a static empty object standing in when there is
 * nothing to refer to.
 */
#include "engine/storage/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace engine {

namespace {

// The result is a view into the caller's characters, so it must not outlive them; blank text gives
// an empty view.
std::string_view trimmed(std::string_view s) {
    const char* space = " \t\r\n";
    size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

// A text that holds nothing but a number (surrounding white space allowed). Whole numbers stay
// exact as integers; anything else goes through double.
struct ParsedNumber {
    bool isInteger = false;
    long long integer = 0;
    double real = 0;
};

// Tries an integer first and accepts it only if every character was used. "1.5" stops at the dot
// and is parsed again as a double, and so is "9223372036854775808", which overflows long long.
// "12abc" fails both ways and gives nothing.
std::optional<ParsedNumber> parseNumber(std::string_view text) {
    std::string_view s = trimmed(text);
    // from_chars refuses a leading '+', which hand-edited files do contain.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    const char* end = s.data() + s.size();
    ParsedNumber n;
    auto [ip, iec] = std::from_chars(s.data(), end, n.integer);
    if (iec == std::errc() && ip == end) {
        n.isInteger = true;
        n.real = static_cast<double>(n.integer);
        return n;
    }
    // The failed integer attempt may have left a fragment in n.integer (1 for "1.5"), so callers
    // must test isInteger before using it.
    auto [dp, dec] = std::from_chars(s.data(), end, n.real);
    if (dec == std::errc() && dp == end) return n;
    return std::nullopt;
}

// Truncates toward zero and saturates at the ends of int; NaN has no integer and gives the
// fallback.
int realToInt(double v, int fallback) {
    if (std::isnan(v)) return fallback;
    // The range checks must precede the cast, because converting an out-of-range double to int is
    // undefined behaviour.
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int integerToInt(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

bool Value::asBool(bool fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(m_data);
        case Type::Integer:
            return std::get<long long>(m_data) != 0;
        case Type::Real:
            return std::get<double>(m_data) != 0;
        case Type::String: {
            // The words match in lower case only; "True" is not a number either, so it gives the
            // fallback.
            std::string_view s = trimmed(std::get<std::string>(m_data));
            if (s == "true") return true;
            if (s == "false") return false;
            if (auto n = parseNumber(s)) return n->isInteger ? n->integer != 0 : n->real != 0;
            return fallback;
        }
        default:
            return fallback;
    }
}

int Value::asInt(int fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(m_data) ? 1 : 0;
        case Type::Integer:
            return integerToInt(std::get<long long>(m_data));
        case Type::Real:
            return realToInt(std::get<double>(m_data), fallback);
        case Type::String:
            // Text must be numeric here: "2.9" gives 2, but "true" gives the fallback although a
            // Bool true gives 1.
            if (auto n = parseNumber(std::get<std::string>(m_data)))
                return n->isInteger ? integerToInt(n->integer) : realToInt(n->real, fallback);
            return fallback;
        default:
            return fallback;
    }
}

double Value::asDouble(double fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(m_data) ? 1.0 : 0.0;
        case Type::Integer:
            return static_cast<double>(std::get<long long>(m_data));
        case Type::Real:
            return std::get<double>(m_data);
        case Type::String:
            if (auto n = parseNumber(std::get<std::string>(m_data))) return n->real;
            return fallback;
        default:
            return fallback;
    }
}

std::string Value::asString(const std::string& fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(m_data) ? "true" : "false";
        case Type::Integer:
            return std::to_string(std::get<long long>(m_data));
        case Type::Real: {
            // The shortest decimal text that reads back as the same double: 0.5 is "0.5", 2.0 is
            // "2", 1e12 is "1000000000000". Only magnitudes too long to spell out use an exponent.
            double v = std::get<double>(m_data);
            char buf[64];
            auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
            if (ec == std::errc()) return std::string(buf, p);
            // Fixed notation can overflow the buffer: 1e100 needs 101 digits. The plain overload
            // picks the shorter notation, "1e+100", which fits.
            auto [q, ec2] = std::to_chars(buf, buf + sizeof buf, v);
            if (ec2 != std::errc()) return fallback;
            return std::string(buf, q);
        }
        case Type::String:
            return std::get<std::string>(m_data);
        default:
            return fallback;
    }
}

// The reference points into storage that copies of this Value share, so it stays valid only while
// one of them still holds it.
const ValueVector& Value::asVector() const {
    static const ValueVector empty;
    if (type() != Type::Vector) return empty;
    return *std::get<std::shared_ptr<ValueVector>>(m_data);
}

const ValueMap& Value::asMap() const {
    static const ValueMap empty;
    if (type() != Type::Map) return empty;
    return *std::get<std::shared_ptr<ValueMap>>(m_data);
}

// Uses find so that a missing key adds no entry. A found reference lasts only as long as its entry
// in the map, so don't pass a temporary map and keep the result.
const Value& lookup(const ValueMap& map, const std::string& key) {
    static const Value null;
    auto it = map.find(key);
    return it == map.end() ? null : it->second;
}

}  // namespace engine

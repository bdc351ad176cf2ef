#pragma once
// A loosely typed value as read from property-list files: nothing, bool, integer, real, text,
// array or dictionary. Conversions never fail: a value of another kind gives the fallback.

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool v) : m_data(v) {}
    Value(int v) : m_data(static_cast<long long>(v)) {}
    Value(long long v) : m_data(v) {}
    Value(double v) : m_data(v) {}
    Value(const char* v) : m_data(std::string(v)) {}
    Value(std::string v) : m_data(std::move(v)) {}
    Value(ValueVector v) : m_data(std::make_shared<ValueVector>(std::move(v))) {}
    Value(ValueMap v) : m_data(std::make_shared<ValueMap>(std::move(v))) {}

    Type type() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Numbers convert between each other; a text converts when it holds a number; "true" is true.
    bool asBool(bool fallback = false) const;
    int asInt(int fallback = 0) const;
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return static_cast<float>(asDouble(fallback)); }
    std::string asString(const std::string& fallback = "") const;
    // The array or dictionary held, or an empty one.
    const ValueVector& asVector() const;
    const ValueMap& asMap() const;

private:
    std::variant<std::monostate, bool, long long, double, std::string, std::shared_ptr<ValueVector>,
                 std::shared_ptr<ValueMap>>
        m_data;
};

// Looks a key up in a dictionary; a missing key gives a null value.
const Value& lookup(const ValueMap& map, const std::string& key);

}  // namespace engine

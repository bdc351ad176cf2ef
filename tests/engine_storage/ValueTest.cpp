/*
 * Checks what a Value gives when it is read as a type other than the one it holds. One table
 * drives the bool, int, double and string conversions, each row naming the expected results or
 * leaving them empty, and a second test covers reals that int cannot hold. The last test nests
 * lists and dictionaries and reads them back through lookup, including an absent key and
 * containers of the wrong kind.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <optional>

#include "engine/storage/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// An empty expectation means "gives the fallback": each conversion is asked with two different
// fallbacks and must return each of them.
struct ConversionCase {
    const char* what;
    Value value;
    // An optional is needed even for bool: the text "yes" is neither true nor false, which differs
    // from being false.
    std::optional<bool> asBool;
    std::optional<int> asInt;
    std::optional<double> asDouble;
    std::optional<std::string> asString;
};

TEST(Value, ConversionsBetweenKinds) {
    // Numbers beyond int clamp to its limits, so 1LL << 40 reads as INT_MAX, and fractions are cut
    // toward zero, so -2.9 reads as -2. A number is true when it differs from zero, so 0.25 is
    // true although its int is 0. Text has to be a number as a whole, apart from white space
    // around it: " 8\n" gives 8 but "12abc" gives the fallback.
    const ConversionCase cases[] = {
        {"null", Value(), {}, {}, {}, {}},
        {"true", Value(true), true, 1, 1.0, "true"},
        {"false", Value(false), false, 0, 0.0, "false"},
        {"integer", Value(42), true, 42, 42.0, "42"},
        {"zero", Value(0), false, 0, 0.0, "0"},
        {"negative integer", Value(-7), true, -7, -7.0, "-7"},
        {"integer past int", Value(1LL << 40), true, INT_MAX, 1099511627776.0, "1099511627776"},
        {"integer below int", Value(-(1LL << 40)), true, INT_MIN, -1099511627776.0,
         "-1099511627776"},
        {"real", Value(3.75), true, 3, 3.75, "3.75"},
        {"negative real truncates toward zero", Value(-2.9), true, -2, -2.9, "-2.9"},
        {"whole real", Value(2.0), true, 2, 2.0, "2"},
        {"real shortest text", Value(0.1), true, 0, 0.1, "0.1"},
        {"small real is still true", Value(0.25), true, 0, 0.25, "0.25"},
        {"real past int", Value(1e12), true, INT_MAX, 1e12, "1000000000000"},
        {"tiny real in decimals", Value(-1e-7), true, 0, -1e-7, "-0.0000001"},
        {"huge real", Value(1e100), true, INT_MAX, 1e100, "1e+100"},
        {"text true", Value("true"), true, {}, {}, "true"},
        {"text false", Value("false"), false, {}, {}, "false"},
        {"text one", Value("1"), true, 1, 1.0, "1"},
        {"text zero", Value("0"), false, 0, 0.0, "0"},
        {"text integer", Value("12"), true, 12, 12.0, "12"},
        {"text integer with spaces", Value(" 8\n"), true, 8, 8.0, " 8\n"},
        {"text with plus", Value("+5"), true, 5, 5.0, "+5"},
        {"text real", Value("2.5"), true, 2, 2.5, "2.5"},
        {"text small negative real", Value("-0.5"), true, 0, -0.5, "-0.5"},
        {"text word", Value("yes"), {}, {}, {}, "yes"},
        {"text number then junk", Value("12abc"), {}, {}, {}, "12abc"},
        {"empty text", Value(""), {}, {}, {}, ""},
        {"array", Value(ValueVector{Value(1)}), {}, {}, {}, {}},
        {"dictionary", Value(ValueMap{{"a", Value(1)}}), {}, {}, {}, {}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asBool) {
            EXPECT_EQ(c.value.asBool(false), *c.asBool);
            EXPECT_EQ(c.value.asBool(true), *c.asBool);
        } else {
            EXPECT_FALSE(c.value.asBool(false));
            EXPECT_TRUE(c.value.asBool(true));
        }
        // For the row "yes" this expects -123 and then 456, so a conversion that returned one
        // fixed default would fail.
        EXPECT_EQ(c.value.asInt(-123), c.asInt.value_or(-123));
        EXPECT_EQ(c.value.asInt(456), c.asInt.value_or(456));
        EXPECT_DOUBLE_EQ(c.value.asDouble(-1.5), c.asDouble.value_or(-1.5));
        EXPECT_DOUBLE_EQ(c.value.asDouble(9.25), c.asDouble.value_or(9.25));
        EXPECT_EQ(c.value.asString("fb1"), c.asString.value_or("fb1"));
        EXPECT_EQ(c.value.asString("fb2"), c.asString.value_or("fb2"));
    }
}

TEST(Value, RealWithoutIntegerGivesFallback) {
    // Converting NaN to int is undefined in C++ and there is no nearest limit to clamp to, so the
    // caller's fallback is expected.
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).asInt(-3), -3);
    // The fallback is right whether the parser rejects this word or reads it as NaN.
    EXPECT_EQ(Value("nan").asInt(-3), -3);
    EXPECT_EQ(Value(-1e300).asInt(), INT_MIN);
}

TEST(Value, ContainersAndLookup) {
    Value list(ValueVector{Value(1), Value("two"), Value(ValueMap{{"k", Value(3.5)}})});
    Value dict(ValueMap{{"list", list}, {"flag", Value(true)}});

    EXPECT_EQ(dict.type(), Value::Type::Map);
    // ASSERT stops the test here, because a shorter vector would make items[1] and items[2] read
    // past its end.
    ASSERT_EQ(lookup(dict.asMap(), "list").asVector().size(), 3u);
    const ValueVector& items = lookup(dict.asMap(), "list").asVector();
    EXPECT_EQ(items[1].asString(), "two");
    EXPECT_DOUBLE_EQ(lookup(items[2].asMap(), "k").asDouble(), 3.5);
    EXPECT_TRUE(lookup(dict.asMap(), "flag").asBool());

    // A missing key or a container of the other kind reads as nothing, never as a crash.
    EXPECT_TRUE(lookup(dict.asMap(), "missing").isNull());
    EXPECT_TRUE(lookup(Value(5).asMap(), "list").isNull());
    EXPECT_TRUE(dict.asVector().empty());
    EXPECT_TRUE(list.asMap().empty());
    EXPECT_TRUE(Value("text").asVector().empty());
}

}  // namespace

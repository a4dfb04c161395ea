/*
 * Checks the JSON readers that convert what they find instead of failing. Most tests are tables:
 * each row's text becomes the value of "v" through Holder, a getter reads it, and the result is
 * compared. In the number and bool tables a null or missing value gives the caller's default,
 * while a present value that can't be converted gives zero or false. Numbers out of range clamp to
 * the nearest limit. The Parse...Lenient functions take bare text and have no default, so bad text
 * gives 0.
 */
#include "engine/Json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace engine::json {
namespace {

// {"v": <valueText>}, so each case can spell its value as JSON.
nlohmann::json Holder(const std::string& valueText) {
    // The text is pasted in as it stands, so a JSON string must bring its own quotes.
    auto j = Parse("{\"v\": " + valueText + "}");
    // ASSERT_TRUE can't be used in a function that returns a value. On a parse failure the test is
    // marked as failed and the empty object below lets the caller go on without reading an empty
    // optional.
    EXPECT_TRUE(j) << valueText;
    return j.value_or(nlohmann::json::object());
}

TEST(JsonTest, ParseRejectsBadTextWithoutThrowing) {
    // In turn: nothing, blanks, an unclosed object, a missing value, a trailing comma, text after
    // the value, a cut-off literal, and a byte that is not valid UTF-8. A throw would fail the
    // test as well.
    for (const char* bad : {"", "   ", "{", "{\"a\":}", "[1,]", "{} x", "nul", "\"\xff\""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Parse(bad));
        EXPECT_FALSE(ParseOrdered(bad));
    }
    const auto ok = Parse(" {\"a\": [1, 2]} ");
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)["a"][1], 2);
}

TEST(JsonTest, ParseOrderedKeepsKeyOrderAndReadsLeniently) {
    const auto j = ParseOrdered(R"({"zeta": "7", "alpha": 2.9, "mid": true})");
    ASSERT_TRUE(j);
    std::vector<std::string> keys;
    for (const auto& [key, value] : j->items()) keys.push_back(key);
    // The plain nlohmann::json type would list these keys sorted, as alpha, mid, zeta.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(GetInt(*j, "zeta"), 7);
    // Fractions are cut, not rounded: 2.9 reads as 2.
    EXPECT_EQ(GetInt(*j, "alpha"), 2);
    EXPECT_TRUE(GetBool(*j, "mid"));
    EXPECT_EQ(GetString(*j, "alpha"), "2.9");
    EXPECT_EQ(GetArray(*j, "zeta").size(), 0u);
}

TEST(JsonTest, GetIntLenientCases) {
    struct Case {
        const char* value;
        int expected;
    };
    // Fractions are cut toward zero, so -3.9 gives -3. 18446744073709551615 is the largest
    // unsigned 64-bit value; passed through a signed type it would turn into -1 instead of
    // clamping. A string must be a number as a whole apart from blanks around it, so "12abc" gives
    // 0, not 12.
    const Case cases[] = {
        {"null", -7},  // The default.
        {"5", 5},
        {"-5", -5},
        {"3.9", 3},
        {"-3.9", -3},
        {"1e10", INT_MAX},
        {"-1e10", INT_MIN},
        {"3000000000", INT_MAX},
        {"-3000000000", INT_MIN},
        {"18446744073709551615", INT_MAX},
        {"\"42\"", 42},
        {"\" 42 \"", 42},
        {"\"+5\"", 5},
        {"\"-3\"", -3},
        {"\"3.7\"", 3},
        {"\"1e3\"", 1000},
        {"\"99999999999999999999\"", INT_MAX},
        {"\"abc\"", 0},  // Not the default.
        {"\"\"", 0},
        {"\"12abc\"", 0},
        {"\"0x10\"", 0},
        {"true", 1},
        {"false", 0},
        {"[1]", 0},
        {"{\"a\": 1}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The default -7 is no other row's result, so a default returned by mistake can't pass
        // unnoticed.
        EXPECT_EQ(GetInt(Holder(c.value), "v", -7), c.expected);
    }
}

TEST(JsonTest, GetInt64KeepsWideValuesAndClamps) {
    struct Case {
        const char* value;
        int64_t expected;
    };
    // 3000000000 doesn't fit an int, so a detour through int would show. The two long strings lie
    // one past each end of the 64-bit range.
    const Case cases[] = {
        {"3000000000", 3000000000LL},
        {"\"-3000000000\"", -3000000000LL},
        {"18446744073709551615", INT64_MAX},
        {"\"9223372036854775808\"", INT64_MAX},
        {"\"-9223372036854775809\"", INT64_MIN},
        {"1e30", INT64_MAX},
        {"-1e30", INT64_MIN},
        {"-2.5", -2},
        {"null", 9},
        {"\"x\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GetInt64(Holder(c.value), "v", 9), c.expected);
    }
}

TEST(JsonTest, GetFloatAndDoubleLenientCases) {
    struct Case {
        const char* value;
        double expected;  // Compared after conversion to the reader's type.
    };
    // "nan" and "inf" give 0, although common number parsers accept those words; callers thus get
    // no NaN or infinity from text.
    const Case cases[] = {
        {"null", 1.5},
        {"2.5", 2.5},
        {"-7", -7.0},
        {"\"2.25\"", 2.25},
        {"\" -1e3 \"", -1000.0},
        {"\"+.5\"", 0.5},
        {"\"abc\"", 0.0},
        {"\"1.5.2\"", 0.0},
        {"\"nan\"", 0.0},
        {"\"inf\"", 0.0},
        {"true", 1.0},
        {"[]", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto obj = Holder(c.value);
        EXPECT_EQ(GetDouble(obj, "v", 1.5), c.expected);
        // The same row serves both readers, so the expected double is narrowed first.
        EXPECT_EQ(GetFloat(obj, "v", 1.5f), static_cast<float>(c.expected));
    }
    // Beyond float range a float reader clamps; a double reader keeps the value.
    EXPECT_EQ(GetFloat(Holder("1e300"), "v"), FLT_MAX);
    EXPECT_EQ(GetFloat(Holder("-1e300"), "v"), -FLT_MAX);
    // 1e300 is far above FLT_MAX but fits a double, so here nothing may clamp.
    EXPECT_EQ(GetDouble(Holder("1e300"), "v"), 1e300);
}

TEST(JsonTest, GetBoolAndGetStringLenientCases) {
    struct BoolCase {
        const char* value;
        bool expected;
    };
    // The default is true, so every false below comes from the value itself. Case doesn't matter
    // for "TRUE", but "yes" is no known word and gives false.
    const BoolCase bools[] = {
        {"null", true},   {"true", true},        {"false", false},   {"0", false},  {"2", true},
        {"0.0", false},   {"\"TRUE\"", true},    {"\"false\"", false}, {"\"1\"", true},
        {"\"0\"", false}, {"\"yes\"", false},    {"[1]", false},
    };
    for (const BoolCase& c : bools) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GetBool(Holder(c.value), "v", true), c.expected);
    }

    struct StringCase {
        const char* value;
        const char* expected;
    };
    // A whole number drops its fraction, so 3.0 becomes "3", while 1e20 keeps an exponent. Arrays
    // and objects come back as compact JSON text.
    const StringCase strings[] = {
        {"null", "def"},  {"\"x y\"", "x y"}, {"5", "5"},          {"-7", "-7"},
        {"3.0", "3"},     {"2.5", "2.5"},     {"1e20", "1e+20"},   {"18446744073709551615", "18446744073709551615"},
        {"true", "true"}, {"[1,2]", "[1,2]"}, {"{\"a\":1}", "{\"a\":1}"},
    };
    for (const StringCase& c : strings) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GetString(Holder(c.value), "v", "def"), c.expected);
    }
}

TEST(JsonTest, MissingKeysAndNonObjectsReadAsDefaults) {
    const auto obj = Holder("1");
    EXPECT_EQ(GetInt(obj, "other", 4), 4);
    EXPECT_EQ(GetInt64(obj, "other", 4), 4);
    EXPECT_EQ(GetFloat(obj, "other", 4.f), 4.f);
    EXPECT_EQ(GetDouble(obj, "other", 4.0), 4.0);
    EXPECT_TRUE(GetBool(obj, "other", true));
    EXPECT_EQ(GetString(obj, "other", "d"), "d");
    EXPECT_EQ(Find(obj, "other"), nullptr);

    // An array, a number and null at the top. Indexing the first two with a string key would throw
    // in nlohmann, so the getters must check for an object first.
    for (const nlohmann::json& notObject : {nlohmann::json::array({1}), nlohmann::json(3), nlohmann::json()}) {
        SCOPED_TRACE(notObject.dump());
        EXPECT_EQ(GetInt(notObject, "v", 4), 4);
        EXPECT_EQ(GetString(notObject, "v", "d"), "d");
        EXPECT_TRUE(GetArray(notObject, "v").empty());
    }
}

TEST(JsonTest, GetArrayGivesTheArrayOrAnEmptyOne) {
    const auto obj = *Parse(R"({"list": [1, "2", 3.5], "notList": {"a": 1}})");
    const auto& list = GetArray(obj, "list");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(AsInt(list[1]), 2);
    EXPECT_EQ(AsFloat(list[2]), 3.5f);
    EXPECT_TRUE(GetArray(obj, "notList").is_array());
    // An object is not taken for a list. The fallback is an empty array, so callers can loop over
    // the result without checking its type.
    EXPECT_TRUE(GetArray(obj, "notList").empty());
    EXPECT_TRUE(GetArray(obj, "missing").empty());
}

TEST(JsonTest, ParseIntLenientCases) {
    struct Case {
        const char* text;
        int expected;
    };
    // Stricter than GetInt on a JSON string: "3.0" gives 0 here, while GetInt reads "3.7" as 3.
    // One sign is allowed and it must touch the digits. 2147483648 is one past INT_MAX and clamps.
    const Case cases[] = {
        {"12", 12},
        {"  12 ", 12},
        {"\t7\r\n", 7},
        {"+5", 5},
        {"-3", -3},
        {"-0", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"1 2", 0},
        {"12abc", 0},
        {"3.0", 0},
        {"0x10", 0},
        {"+", 0},
        {"-", 0},
        {"- 3", 0},
        {"--3", 0},
        {"+-3", 0},
        {"++3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseIntLenient(c.text), c.expected);
    }
    EXPECT_EQ(ParseInt64Lenient("-9000000000"), -9000000000LL);
    // Not NUL-terminated: only the view may be read.
    const std::string_view view = std::string_view("123456").substr(0, 3);
    // Reading on to the terminator would give 123456.
    EXPECT_EQ(ParseIntLenient(view), 123);
}

TEST(JsonTest, ParseFloatLenientCases) {
    struct Case {
        const char* text;
        float expected;
    };
    // In the two long rows the digits and the exponent are each within double range, but together
    // they are not, so neither can be judged alone.
    const Case cases[] = {
        {"1.5", 1.5f},
        {" -2.25 ", -2.25f},
        {"+3", 3.f},
        {"1e2", 100.f},
        {"1E-2", 0.01f},
        {".5", 0.5f},
        {"5.", 5.f},
        {"0.1", 0.1f},
        {"1e39", FLT_MAX},
        {"-1e39", -FLT_MAX},
        {"1e999", FLT_MAX},
        {"-1e999", -FLT_MAX},
        {"1e-999", 0.f},
        {"0.000000000000000000000000000000000000000000000000001e-300", 0.f},
        {"100000000000000000000000000000000000000000000000000e300", FLT_MAX},
        {"", 0.f},
        {"abc", 0.f},
        {"1.5x", 0.f},
        {"1,5", 0.f},  // Never a decimal comma, whatever the locale.
        {"e5", 0.f},
        {"nan", 0.f},
        {"-inf", 0.f},
        {"+-1", 0.f},
        {"0x1p3", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseFloatLenient(c.text), c.expected);
    }
    // Over- or underflow depends on where the digits sit, not only on the exponent.
    const std::string zeros(400, '0');
    // 1 with 400 zeros is 1e400, above DBL_MAX (about 1.8e308), without any exponent written.
    EXPECT_EQ(ParseDoubleLenient("1" + zeros), DBL_MAX);
    EXPECT_EQ(ParseDoubleLenient("-1" + zeros + ".5e-10"), -DBL_MAX);
    // The digit stands at 1e-401, and e50 lifts it to 1e-351, still below the smallest double. A
    // positive exponent therefore doesn't mean overflow.
    EXPECT_EQ(ParseDoubleLenient("0." + zeros + "1e50"), 0.0);
    EXPECT_EQ(ParseFloatLenient("1" + zeros), FLT_MAX);
    EXPECT_EQ(ParseDoubleLenient("1e300"), 1e300);
    EXPECT_EQ(ParseDoubleLenient("-1e999"), -DBL_MAX);
    EXPECT_EQ(ParseDoubleLenient("0.1"), 0.1);
}

}  // namespace
}  // namespace engine::json

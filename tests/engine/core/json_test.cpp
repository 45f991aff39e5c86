#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/json.h"

namespace {

const Json& record() {
    static const Json r = *json::parse(R"({
        "whole": 7, "real": 7.9, "neg_real": -7.9, "huge": 1e300, "tiny": -1e300, "big_unsigned": 18446744073709551615,
        "int64_edge": 9223372036854775807, "text": "abc", "flag": true, "list": [1, 2], "obj": {"a": 1}, "null": null
    })");
    return r;
}

} // namespace

TEST(JsonGetters, IntAcceptsRealsTruncatesAndClamps) {
    const int64_t MAX = std::numeric_limits<int64_t>::max();
    const int64_t MIN = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* key;
        int64_t expected;
    };
    const Case cases[] = {
        {"whole", 7},          {"real", 7},         {"neg_real", -7}, {"huge", MAX}, {"tiny", MIN},
        {"big_unsigned", MAX}, {"int64_edge", MAX}, {"text", -1},     {"flag", -1},  {"list", -1},
        {"obj", -1},           {"null", -1},        {"missing", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json::get_int(record(), c.key, -1), c.expected) << c.key;
}

TEST(JsonGetters, Int32ClampsToIntRange) {
    EXPECT_EQ(json::get_int32(record(), "huge", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(json::get_int32(record(), "tiny", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(json::get_int32(record(), "neg_real", 0), -7);
    EXPECT_EQ(json::get_int32(record(), "text", 4), 4);
}

TEST(JsonGetters, NonFiniteRealsNeverReachAnInteger) {
    Json o = Json::object();
    o["nan"] = std::numeric_limits<double>::quiet_NaN();
    o["inf"] = std::numeric_limits<double>::infinity();
    o["ninf"] = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(json::get_int(o, "nan", 3), 3);
    EXPECT_EQ(json::get_int32(o, "nan", 3), 3);
    EXPECT_EQ(json::get_int(o, "inf", 3), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(json::get_int32(o, "ninf", 3), std::numeric_limits<int>::min());
    EXPECT_TRUE(std::isnan(json::get_number(o, "nan", 0)));
}

TEST(JsonGetters, NumberBoolStringFallBackOnWrongType) {
    EXPECT_EQ(json::get_number(record(), "whole", -1), 7.0);
    EXPECT_EQ(json::get_number(record(), "real", -1), 7.9);
    EXPECT_EQ(json::get_number(record(), "text", -1), -1);
    EXPECT_EQ(json::get_number(record(), "flag", -1), -1);
    EXPECT_TRUE(json::get_bool(record(), "flag", false));
    EXPECT_TRUE(json::get_bool(record(), "whole", true)); // a number is not a truth value
    EXPECT_FALSE(json::get_bool(record(), "whole", false));
    EXPECT_EQ(json::get_string(record(), "text", "d"), "abc");
    EXPECT_EQ(json::get_string(record(), "whole", "d"), "d");
    EXPECT_EQ(json::get_string(record(), "null", "d"), "d");
}

TEST(JsonGetters, ObjectAndArrayGiveSharedEmptiesOnMiss) {
    EXPECT_EQ(json::get_object(record(), "obj").size(), 1u);
    EXPECT_TRUE(json::get_object(record(), "list").is_object());
    EXPECT_TRUE(json::get_object(record(), "list").empty());
    EXPECT_EQ(json::get_array(record(), "list").size(), 2u);
    EXPECT_TRUE(json::get_array(record(), "obj").is_array());
    EXPECT_TRUE(json::get_array(record(), "missing").empty());
}

TEST(JsonGetters, NonObjectRecordGivesDefaults) {
    for (const Json& o : {Json(nullptr), Json(5), Json("x"), Json::array({1, 2})}) {
        EXPECT_EQ(json::get_int(o, "a", 9), 9);
        EXPECT_EQ(json::get_string(o, "a", "z"), "z");
        EXPECT_TRUE(json::get_object(o, "a").empty());
    }
}

TEST(JsonGetters, ValueConvertersMatchGetters) {
    EXPECT_EQ(json::to_int(Json(-2.5)), -2);
    EXPECT_EQ(json::to_number(Json(3)), 3.0);
    EXPECT_EQ(json::to_bool(Json("true"), false), false);
    EXPECT_EQ(json::to_string(Json(1), "x"), "x");
    EXPECT_EQ(json::clamp_to_int(-0.99), 0);
}

TEST(JsonText, ParseNeverThrowsOnBadText) {
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul", "{} trailing", "\xff"})
        EXPECT_FALSE(json::parse(bad).has_value()) << bad;
    EXPECT_TRUE(json::parse(" {\"a\": [1]} ").has_value());
}

TEST(JsonText, ParseRefusesNestingThatWouldOverflowTheStack) {
    const size_t deep = 100000;
    EXPECT_FALSE(json::parse(std::string(deep, '[') + std::string(deep, ']')).has_value());
    EXPECT_FALSE(json::parse(std::string(deep, '[')).has_value());
    // Brackets inside texts are not nesting, an escaped quote does not end a text, and real depth still parses.
    std::string brackets = "{\"a\": \"\\\"" + std::string(deep, '[') + "\"}";
    EXPECT_TRUE(json::parse(brackets).has_value());
    EXPECT_TRUE(json::parse(std::string(200, '[') + std::string(200, ']')).has_value());
}

TEST(JsonText, DumpIsTabIndentedAndKeepsKeyOrder) {
    Json o = Json::object();
    o["zeta"] = 1;
    o["alpha"] = Json::array({true});
    EXPECT_EQ(json::dump(o), "{\n\t\"zeta\": 1,\n\t\"alpha\": [\n\t\ttrue\n\t]\n}");
    EXPECT_EQ(json::dump_compact(o), "{\"zeta\":1,\"alpha\":[true]}");
}

TEST(JsonText, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    Json o = Json::object();
    o["name"] = std::string("ab\xff\xc3");
    o["ok"] = "Đêm";
    std::string out;
    ASSERT_NO_THROW(out = json::dump_compact(o));
    EXPECT_EQ(out, "{\"name\":\"ab\xEF\xBF\xBD\xEF\xBF\xBD\",\"ok\":\"Đêm\"}");
    EXPECT_FALSE(json::dump(o).empty());
}

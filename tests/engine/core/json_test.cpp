/*
 * Covers the json helpers: forgiving getters, parsing that reports failure as an empty optional,
 * dumping, and building or merging objects. Getters take a default and fall back on it for a
 * missing key or a wrong type, so a damaged record still gives usable values. Objects keep the
 * order in which keys were first inserted, and the dump, merge and repeated-key tests rely on
 * that. The tests with 100000 keys check that order and content also hold at a size where
 * searching all keys for each insertion would be slow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/format.h"
#include "engine/core/json.h"

namespace {

// Parsed once on first use and then shared as a constant by the getter tests, so no test can
// change what another one reads.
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
    // Reals are cut toward zero, 7.9 to 7 and -7.9 to -7, and values out of range stop at the
    // nearer limit. big_unsigned is 2^64 - 1, which a plain cast would wrap to -1. A bool is not
    // taken as a number, so flag gives the default.
    const Case cases[] = {
        {"whole", 7},          {"real", 7},         {"neg_real", -7}, {"huge", MAX}, {"tiny", MIN},
        {"big_unsigned", MAX}, {"int64_edge", MAX}, {"text", -1},     {"flag", -1},  {"list", -1},
        {"obj", -1},           {"null", -1},        {"missing", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json::get_int(record(), c.key, -1), c.expected) << c.key;
}

TEST(JsonGetters, Int32ClampsToIntRange) {
    // Clamping has to happen at the int range: merely narrowing a value already clamped to 64 bits
    // would turn the maximum into -1.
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
    // NaN has no nearest integer and gives the default, whereas an infinity has a direction and
    // clamps to that limit. get_number hands NaN on unchanged.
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
    // The same key is read with both defaults, which shows that the default comes back and 7 is
    // not converted.
    EXPECT_FALSE(json::get_bool(record(), "whole", false));
    EXPECT_EQ(json::get_string(record(), "text", "d"), "abc");
    EXPECT_EQ(json::get_string(record(), "whole", "d"), "d");
    EXPECT_EQ(json::get_string(record(), "null", "d"), "d");
}

TEST(JsonGetters, ObjectAndArrayGiveSharedEmptiesOnMiss) {
    EXPECT_EQ(json::get_object(record(), "obj").size(), 1u);
    EXPECT_TRUE(json::get_object(record(), "list").is_object());
    // A miss gives an empty container of the requested kind, so a caller can loop over it without
    // checking the type first.
    EXPECT_TRUE(json::get_object(record(), "list").empty());
    EXPECT_EQ(json::get_array(record(), "list").size(), 2u);
    EXPECT_TRUE(json::get_array(record(), "obj").is_array());
    EXPECT_TRUE(json::get_array(record(), "missing").empty());
}

TEST(JsonGetters, NonObjectRecordGivesDefaults) {
    // Looking up a key in something that is no object must count as a missing key, whatever the
    // record turns out to be.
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
    // Text after a complete value is an error, while blanks around it are accepted, as the last
    // line shows.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul", "{} trailing", "\xff"})
        EXPECT_FALSE(json::parse(bad).has_value()) << bad;
    EXPECT_TRUE(json::parse(" {\"a\": [1]} ").has_value());
}

TEST(JsonText, ParseRefusesNestingThatWouldOverflowTheStack) {
    // A recursive parser uses stack for each level, so the depth has to be refused before it is
    // followed. The limit lies somewhere between the 200 levels accepted below and this number.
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
    // zeta stays before alpha: keys are written in insertion order, not sorted.
    EXPECT_EQ(json::dump(o), "{\n\t\"zeta\": 1,\n\t\"alpha\": [\n\t\ttrue\n\t]\n}");
    EXPECT_EQ(json::dump_compact(o), "{\"zeta\":1,\"alpha\":[true]}");
}

TEST(JsonText, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    Json o = Json::object();
    // 0xff can never occur in UTF-8, and 0xc3 opens a two-byte character that is cut off here.
    // Each is replaced on its own by U+FFFD, the bytes EF BF BD.
    o["name"] = std::string("ab\xff\xc3");
    o["ok"] = "Đêm";
    std::string out;
    ASSERT_NO_THROW(out = json::dump_compact(o));
    EXPECT_EQ(out, "{\"name\":\"ab\xEF\xBF\xBD\xEF\xBF\xBD\",\"ok\":\"Đêm\"}");
    EXPECT_FALSE(json::dump(o).empty());
}

namespace {

// {"k0": 0, "k1": 1, ...} with n keys, written the way the game writes its files.
std::string many_keys(int n) {
    std::string text = "{";
    for (int i = 0; i < n; ++i)
        text += (i ? ",\n\t\"k" : "\n\t\"k") + std::to_string(i) + "\": " + std::to_string(i);
    return text + "\n}";
}

} // namespace

TEST(JsonText, AHundredThousandKeysParseWholeAndInOrder) {
    const int n = 100000;
    // The large object is nested and followed by another key, so the check on "last" proves that
    // parsing continued correctly after it.
    std::optional<Json> o = json::parse("{\"stats\": " + many_keys(n) + ", \"last\": 1}");
    ASSERT_TRUE(o.has_value());
    const Json& stats = (*o)["stats"];
    ASSERT_EQ(stats.size(), static_cast<size_t>(n));
    int i = 0;
    // Values are equal to positions, so one walk finds a lost, moved or mixed-up pair.
    for (auto it = stats.begin(); it != stats.end(); ++it, ++i) {
        ASSERT_EQ(it.key(), fmt("k%d", i));
        ASSERT_EQ(it.value(), i);
    }
    EXPECT_EQ(json::get_int((*o), "last", 0), 1);
}

TEST(JsonText, ARepeatedKeyKeepsItsFirstPlaceAndItsLastValue) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The long object goes past the pair-by-pair check into the sorted one.
    std::string long_in = "{\"z\": 0";
    std::string long_out = "{\"z\":9";
    // With the two repeats added below, the text has 23 pairs but 21 distinct keys. z must stay
    // first with the value 9, and a7 must stay between a6 and a8 with the value 70.
    for (int i = 1; i <= 20; ++i) {
        long_in += ", \"a" + std::to_string(i) + "\": " + std::to_string(i);
        long_out += ",\"a" + std::to_string(i) + "\":" + std::to_string(i == 7 ? 70 : i);
    }
    long_in += ", \"z\": 9, \"a7\": 70}";
    long_out += "}";
    // Repeats are resolved at every depth: in the second text the surviving value of "a" holds a
    // repeated "x" of its own, and in the third the objects sit inside an array.
    const Case cases[] = {
        {R"({"a": 1, "b": 2, "a": 3})", R"({"a":3,"b":2})"},
        {R"({"a": 1, "a": 2, "a": {"x": 1, "x": [2]}})", R"({"a":{"x":[2]}})"},
        {R"([{"b": 1, "c": 2, "b": 3}, {"b": 4}])", R"([{"b":3,"c":2},{"b":4}])"},
        {long_in, long_out},
    };
    for (const Case& c : cases) {
        std::optional<Json> o = json::parse(c.text);
        ASSERT_TRUE(o.has_value()) << c.text;
        EXPECT_EQ(json::dump_compact(*o), c.expected) << c.text;
    }
}

TEST(JsonBuild, AppendUpdateAndSortedCopy) {
    Json o = Json::object();
    json::append(o, "b", 1);
    json::append(o, "a", Json::array({2}));
    EXPECT_EQ(json::dump_compact(o), R"({"b":1,"a":[2]})");

    // Held keys keep their place, new ones follow in the source's order.
    json::update(o, *json::parse(R"({"c": 3, "b": {"x": 1}, "d": 4})"));
    EXPECT_EQ(json::dump_compact(o), R"({"b":{"x":1},"a":[2],"c":3,"d":4})");
    json::update(o, Json::array({1}));
    EXPECT_EQ(o.size(), 4u) << "a source that is no object changes nothing";

    Json not_object = 5;
    // The target is treated differently from the source: if it is no object, it is replaced by
    // one. append does the same with the array below.
    json::update(not_object, Json{{"k", 1}});
    EXPECT_EQ(json::dump_compact(not_object), R"({"k":1})");
    Json list = Json::array();
    json::append(list, "k", 2);
    EXPECT_EQ(json::dump_compact(list), R"({"k":2})");

    Json nested = *json::parse(R"({"z": [{"y": 1, "b": 2}], "a": {"d": 1, "c": {"f": 1, "e": 2}}})");
    // Sorting reaches nested objects, including those inside arrays.
    EXPECT_EQ(json::dump_compact(json::sorted_copy(nested)), R"({"a":{"c":{"e":2,"f":1},"d":1},"z":[{"b":2,"y":1}]})");
    EXPECT_EQ(json::sorted_copy(Json(3)), Json(3));
}

TEST(JsonBuild, UpdateOfAHundredThousandKeysMergesEveryOne) {
    const int n = 100000;
    Json target = *json::parse(many_keys(n));
    Json source = Json::object();
    // The source runs from k199998 down to k50000 in even numbers, 75000 keys in all. The 25000
    // below k100000 are already in the target and are overwritten, and the other 50000 are new,
    // which gives the size of n + n / 2.
    for (int i = n - 1; i >= n / 4; --i)
        json::append(source, fmt("k%d", i * 2), -i);
    json::update(target, std::move(source));
    ASSERT_EQ(target.size(), static_cast<size_t>(n + n / 2));
    EXPECT_EQ(json::get_int(target, "k50000", 0), -25000) << "a held key takes the new value";
    // Odd keys do not occur in the source, so this one must keep its old value.
    EXPECT_EQ(json::get_int(target, "k49999", 0), 49999);
    EXPECT_EQ(json::get_int(target, "k199998", 0), -99999);
    // The new keys start at position n, right after the held ones. k199998 was appended to the
    // source first, so it leads them.
    EXPECT_EQ(std::next(target.begin(), n).key(), "k199998") << "new keys follow in the source's order";
    EXPECT_EQ(json::sorted_copy(target).begin().key(), "k0");
}

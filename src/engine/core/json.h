#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Records and saved files keep the order in which their keys were written.
using Json = nlohmann::ordered_json;

// Typed reading of records that may be damaged or hand-edited: every getter accepts any o (a non-object gives def)
// and falls back to def when the key is missing or holds the wrong type. Nothing here throws.
namespace json {

// A number (whole or real) as a double; NaN and infinities are kept as they are.
double get_number(const Json& o, std::string_view key, double def = 0);
// A whole number. Reals are clamped to the int64 range, then truncated toward zero; NaN gives def.
int64_t get_int(const Json& o, std::string_view key, int64_t def = 0);
// As get_int, then clamped to the int range.
int get_int32(const Json& o, std::string_view key, int def = 0);
// Only a JSON true or false counts.
bool get_bool(const Json& o, std::string_view key, bool def = false);
std::string get_string(const Json& o, std::string_view key, std::string def = "");
// The object at key, or a shared empty object.
const Json& get_object(const Json& o, std::string_view key);
// The array at key, or a shared empty array.
const Json& get_array(const Json& o, std::string_view key);

// The same conversions on a value itself (an array element, say).
double to_number(const Json& v, double def = 0);
int64_t to_int(const Json& v, int64_t def = 0);
int to_int32(const Json& v, int def = 0);
bool to_bool(const Json& v, bool def = false);
std::string to_string(const Json& v, std::string def = "");

// A real clamped to the int64 range and truncated toward zero; NaN gives def.
int64_t clamp_to_int(double v, int64_t def = 0);

// Parses text; nullopt on any error (including trailing garbage and nesting deeper than 256 levels). Never throws.
// Time grows with the length of the text alone, however many keys an object holds; a key written twice in one
// object keeps its first place and takes its last value.
std::optional<Json> parse(std::string_view text);
// Tab-indented text, one key per line; invalid UTF-8 in strings is replaced by U+FFFD. Never throws.
std::string dump(const Json& v);
// The same on one line without spaces.
std::string dump_compact(const Json& v);

// Json's own insert and lookup search an object key by key, so building or merging a large object one key at a
// time takes a time that grows with the square of its size. These three stay near-linear.

// Adds key at the end of object o (anything else becomes an empty object first) without looking for it. Only for
// keys known to be new, such as those of another object being copied: a key o already holds would be listed twice.
void append(Json& o, std::string key, Json value);
// Sets every key of source in target (anything else becomes an empty object first): a key target holds keeps its
// place and takes source's value, the others follow in source's order. A source that is no object changes nothing.
void update(Json& target, Json source);
// A copy whose objects, at every depth, list their keys in byte order.
Json sorted_copy(const Json& v);

} // namespace json

#include "engine/core/json.h"

#include <cmath>
#include <limits>

namespace json {

namespace {

// Parsing, copying and writing a value recurse once per level of nesting: a damaged file of a hundred thousand
// brackets would overflow the stack, so deeper text is refused. Real records nest a handful of levels.
constexpr int MAX_DEPTH = 256;

bool too_deep(std::string_view text) {
    int depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_DEPTH)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

const Json* find(const Json& o, std::string_view key) {
    if (!o.is_object())
        return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

} // namespace

int64_t clamp_to_int(double v, int64_t def) {
    if (std::isnan(v))
        return def;
    // 2^63 is exactly representable; INT64_MAX is not, so compare against the power of two.
    constexpr double LIMIT = 9223372036854775808.0;
    if (v >= LIMIT)
        return std::numeric_limits<int64_t>::max();
    if (v <= -LIMIT)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v); // truncates toward zero
}

double to_number(const Json& v, double def) {
    if (v.is_number_float())
        return v.get<double>();
    if (v.is_number_unsigned())
        return static_cast<double>(v.get<uint64_t>());
    if (v.is_number_integer())
        return static_cast<double>(v.get<int64_t>());
    return def;
}

int64_t to_int(const Json& v, int64_t def) {
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        constexpr auto MAX = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        return u > MAX ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(u);
    }
    if (v.is_number_integer())
        return v.get<int64_t>();
    if (v.is_number_float())
        return clamp_to_int(v.get<double>(), def);
    return def;
}

int to_int32(const Json& v, int def) {
    if (!v.is_number())
        return def;
    if (v.is_number_float() && std::isnan(v.get<double>()))
        return def;
    int64_t i = to_int(v, def);
    if (i > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (i < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(i);
}

bool to_bool(const Json& v, bool def) {
    return v.is_boolean() ? v.get<bool>() : def;
}

std::string to_string(const Json& v, std::string def) {
    return v.is_string() ? v.get<std::string>() : def;
}

double get_number(const Json& o, std::string_view key, double def) {
    const Json* v = find(o, key);
    return v ? to_number(*v, def) : def;
}

int64_t get_int(const Json& o, std::string_view key, int64_t def) {
    const Json* v = find(o, key);
    return v ? to_int(*v, def) : def;
}

int get_int32(const Json& o, std::string_view key, int def) {
    const Json* v = find(o, key);
    return v ? to_int32(*v, def) : def;
}

bool get_bool(const Json& o, std::string_view key, bool def) {
    const Json* v = find(o, key);
    return v ? to_bool(*v, def) : def;
}

std::string get_string(const Json& o, std::string_view key, std::string def) {
    const Json* v = find(o, key);
    return v ? to_string(*v, std::move(def)) : def;
}

const Json& get_object(const Json& o, std::string_view key) {
    static const Json empty = Json::object();
    const Json* v = find(o, key);
    return v && v->is_object() ? *v : empty;
}

const Json& get_array(const Json& o, std::string_view key) {
    static const Json empty = Json::array();
    const Json* v = find(o, key);
    return v && v->is_array() ? *v : empty;
}

std::optional<Json> parse(std::string_view text) {
    if (too_deep(text))
        return std::nullopt;
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

std::string dump(const Json& v) {
    try {
        return v.dump(1, '\t', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        // Only allocation failure is left; an empty text is the safest answer.
        return {};
    }
}

std::string dump_compact(const Json& v) {
    try {
        return v.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace json

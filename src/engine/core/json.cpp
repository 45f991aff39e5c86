#include "engine/core/json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

namespace json {

namespace {

using Object = Json::object_t;
// The key-value list under an ordered object, reached to add entries without the object's key search.
using Entries = Object::Container;

// Copying, writing and destroying a value recurse once per level of nesting: a damaged file of a hundred thousand
// brackets would overflow the stack, so deeper text is refused. Real records nest a handful of levels.
constexpr size_t MAX_DEPTH = 256;
// Objects up to this many keys are first checked for repeated keys pair by pair; larger ones through a sorted index.
constexpr size_t SMALL_OBJECT = 8;

Entries& entries(Json& o) {
    return o.get_ref<Object&>();
}

// Merges the repeats of each key of o into its first place, with the last value, as the library's parser does.
void merge_repeated_keys(Json& o) {
    Entries& list = entries(o);
    const size_t n = list.size();
    if (n < 2)
        return;
    // Most objects are small and have no repeats: they are checked pair by pair, with nothing allocated.
    if (n <= SMALL_OBJECT) {
        bool repeats = false;
        for (size_t i = 1; i < n && !repeats; ++i)
            for (size_t j = 0; j < i && !repeats; ++j)
                repeats = list[j].first == list[i].first;
        if (!repeats)
            return;
    }
    // first[i]: the index of the first entry with the key of entry i, found through the entries sorted by key.
    std::vector<size_t> first(n);
    std::iota(first.begin(), first.end(), size_t{0});
    std::vector<size_t> order = first;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return list[a].first < list[b].first; });
    bool repeats = false;
    for (size_t k = 1; k < n; ++k) {
        if (list[order[k]].first == list[order[k - 1]].first) {
            first[order[k]] = first[order[k - 1]];
            repeats = true;
        }
    }
    if (!repeats)
        return;
    Entries merged;
    std::vector<size_t> slot(n);
    for (size_t i = 0; i < n; ++i) {
        if (first[i] == i) {
            slot[i] = merged.size();
            merged.emplace_back(list[i].first, std::move(list[i].second));
        } else {
            merged[slot[first[i]]].second = std::move(list[i].second);
        }
    }
    list = std::move(merged);
}

// Builds the parsed value like the library's own reader, except that each key goes at the end of its object
// unsearched and the object is checked for repeated keys once, when it closes. Returning false stops the parse.
class Builder {
public:
    Json root;

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Json::number_integer_t v) { return put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
    bool number_float(Json::number_float_t v, const std::string& /*text*/) { return put(v); }
    bool string(std::string& v) { return put(std::move(v)); }
    // JSON text holds no binary values; only the library's binary formats report them.
    bool binary(Json::binary_t& /*v*/) { return false; }
    bool start_object(size_t /*elements*/) { return open(Json::object()); }
    bool key(std::string& k) {
        Entries& list = entries(*_open.back());
        list.emplace_back(std::move(k), nullptr);
        _slot = &list.back().second;
        return true;
    }
    bool end_object() {
        merge_repeated_keys(*_open.back());
        _open.pop_back();
        return true;
    }
    bool start_array(size_t /*elements*/) { return open(Json::array()); }
    bool end_array() {
        _open.pop_back();
        return true;
    }
    bool parse_error(size_t /*position*/, const std::string& /*token*/, const nlohmann::detail::exception& /*e*/) {
        return false;
    }

private:
    bool put(Json v) {
        place(std::move(v));
        return true;
    }
    // Puts a value where the text has reached: the root, the next element of an array or the value of the last
    // key. Values in open containers never move, since only the innermost one grows.
    Json* place(Json v) {
        if (_open.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& parent = *_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *_slot = std::move(v);
        return _slot;
    }
    bool open(Json container) {
        if (_open.size() >= MAX_DEPTH)
            return false;
        _open.push_back(place(std::move(container)));
        return true;
    }

    std::vector<Json*> _open;
    Json* _slot = nullptr;
};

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
    try {
        Builder builder;
        if (!Json::sax_parse(text.begin(), text.end(), &builder))
            return std::nullopt;
        return std::move(builder.root);
    } catch (const std::exception&) {
        // Only allocation failure is left: a text too large for the memory there is counts as unreadable.
        return std::nullopt;
    }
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

void append(Json& o, std::string key, Json value) {
    if (!o.is_object())
        o = Json::object();
    entries(o).emplace_back(std::move(key), std::move(value));
}

void update(Json& target, Json source) {
    if (!source.is_object())
        return;
    if (!target.is_object())
        target = Json::object();
    Entries& list = entries(target);
    Entries& from = entries(source);
    // Reserved first, so that adding never moves the entries whose keys the index points into.
    list.reserve(list.size() + from.size());
    std::map<std::string_view, size_t> index;
    for (size_t i = 0; i < list.size(); ++i)
        index.emplace(list[i].first, i);
    for (auto& [key, value] : from) {
        auto it = index.find(key);
        if (it != index.end())
            list[it->second].second = std::move(value);
        else
            list.emplace_back(key, std::move(value));
    }
}

Json sorted_copy(const Json& v) {
    if (v.is_object()) {
        std::vector<const std::pair<const std::string, Json>*> sorted;
        sorted.reserve(v.size());
        for (const auto& e : v.get_ref<const Object&>())
            sorted.push_back(&e);
        std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
        Json out = Json::object();
        entries(out).reserve(sorted.size());
        for (const auto* e : sorted)
            append(out, e->first, sorted_copy(e->second));
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        for (const Json& e : v)
            out.push_back(sorted_copy(e));
        return out;
    }
    return v;
}

} // namespace json

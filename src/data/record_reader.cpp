/*
 * Converts the loosely typed fields of one JSON record into C++ values, falling back instead of
 * failing. Each getter asks _field for the value: a null pointer means absent and gives the
 * default silently, while a value of the wrong type goes through _bad to the log. Lists are
 * handled entry by entry, so one bad entry does not discard the rest. The static converters
 * to_color and to_point know neither key nor record, so they return nullopt and leave the
 * reporting to their callers.
 */
#include "data/record_reader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace {

// The common gate for numeric input: booleans and numeric strings are not numbers here, and
// infinities or NaN are refused so they cannot spread into later arithmetic.
std::optional<double> finite_number(const Json& v) {
    if (!v.is_number()) {
        return std::nullopt;
    }
    double d = v.get<double>();
    if (!std::isfinite(d)) {
        return std::nullopt;
    }
    return d;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // A valid digit is never negative, so hex_color can test for -1 with a simple sign check.
    return -1;
}

// The leading # is optional. Each pair of digits becomes one channel in 0..1: "#ff8000" gives 1,
// 128 / 255 (about 0.502) and 0. With six digits the loop runs three times and alpha keeps its
// initial 1.
std::optional<Color> hex_color(std::string_view s) {
    if (!s.empty() && s.front() == '#') {
        s.remove_prefix(1);
    }
    if (s.size() != 6 && s.size() != 8) {
        return std::nullopt;
    }
    double channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int hi = hex_digit(s[i * 2]);
        int lo = hex_digit(s[i * 2 + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        channels[i] = (hi * 16 + lo) / 255.0;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace

// The record is held by reference, so it must outlive the reader; the location text is owned.
RecordReader::RecordReader(const Json& record, std::string where) : _record(record), _where(std::move(where)) {}

const Json* RecordReader::_field(std::string_view key) const {
    // A record that is not an object behaves as if it had no fields, so each getter returns its
    // default without a report from here.
    if (!_record.is_object()) {
        return nullptr;
    }
    auto it = _record.find(key);
    if (it == _record.end() || it->is_null()) {
        return nullptr;
    }
    // Points into the record itself, so it is valid only while the record stays alive and
    // unchanged.
    return &*it;
}

void RecordReader::_bad(std::string_view key, std::string_view expected) const {
    // The message names the field and the record but not the list entry, so several bad entries in
    // one list produce the same text.
    Log::error_once(fmt("ItemDB: trường '%s' của %s không phải %s, dùng giá trị mặc định", key, _where, expected));
}

bool RecordReader::has(std::string_view key) const {
    return _field(key) != nullptr;
}

double RecordReader::number(std::string_view key, double def) const {
    const Json* v = _field(key);
    if (!v) {
        return def;
    }
    if (auto d = finite_number(*v)) {
        return *d;
    }
    _bad(key, "số");
    return def;
}

int RecordReader::integer(std::string_view key, int def) const {
    const Json* v = _field(key);
    if (!v) {
        return def;
    }
    // Only the test result is used here; the conversion works on the original JSON value and takes
    // def as its own fallback.
    if (finite_number(*v)) {
        return json::to_int32(*v, def);
    }
    _bad(key, "số nguyên");
    return def;
}

double RecordReader::number(std::string_view key, double def, const Range& range) const {
    // The default takes the same check, so def should lie inside the range: otherwise it is
    // reported even when the field is absent.
    return _in_range(key, number(key, def), def, range);
}

int RecordReader::integer(std::string_view key, int def, const Range& range) const {
    // The range is applied after the conversion to int, so 10.9 truncates to 10 and passes a
    // maximum of 10. Going through double loses nothing, since it holds every 32-bit integer
    // exactly.
    return static_cast<int>(_in_range(key, integer(key, def), def, range));
}

double RecordReader::_in_range(std::string_view key, double value, double def, const Range& range) const {
    // Only the lower bound can be exclusive. With min 0, max 10 and min_excluded set, 0 is refused
    // while 0.5 and 10 pass.
    bool above = range.min_excluded ? value > range.min : value >= range.min;
    if (above && value <= range.max) {
        return value;
    }
    Log::error_once(fmt("ItemDB: trường '%s' của %s là %s, ngoài khoảng %s%s, %s]; dùng giá trị mặc định %s", key,
                        _where, value, range.min_excluded ? "(" : "[", range.min, range.max, def));
    return def;
}

bool RecordReader::flag(std::string_view key, bool def) const {
    const Json* v = _field(key);
    if (!v) {
        return def;
    }
    // Strictly a JSON boolean: 0, 1 and "true" are reported and give the default.
    if (v->is_boolean()) {
        return v->get<bool>();
    }
    _bad(key, "true/false");
    return def;
}

std::string RecordReader::text(std::string_view key, const std::string& def) const {
    const Json* v = _field(key);
    if (!v) {
        return def;
    }
    if (v->is_string()) {
        return v->get<std::string>();
    }
    _bad(key, "văn bản");
    return def;
}

std::string RecordReader::lines(std::string_view key) const {
    const Json* v = _field(key);
    // A list never falls back to text(): if no entry is usable the result is an empty string. An
    // absent field or a value that is not a list is left to text(), which also does the reporting.
    if (v && v->is_array()) {
        std::string out;
        for (const Json& line : *v) {
            if (!line.is_string()) {
                _bad(key, "danh sách văn bản");
                continue;
            }
            // The separator is added only once some text has been collected: ["a", "", "b"] keeps
            // its blank line, while empty entries at the front add nothing.
            if (!out.empty()) {
                out += '\n';
            }
            out += line.get<std::string>();
        }
        return out;
    }
    return text(key);
}

std::string RecordReader::choice(std::string_view key, std::initializer_list<std::string_view> allowed,
                                 std::string_view def) const {
    std::string value = text(key, std::string(def));
    // The match is exact, including case. An absent or mistyped field arrives here as def, so def
    // must itself be in the allowed list or it is reported as invalid.
    if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
        Log::error_once(fmt("ItemDB: giá trị '%s' của trường '%s' trong %s không hợp lệ", value, key, _where));
        return std::string(def);
    }
    return value;
}

std::optional<Color> RecordReader::to_color(const Json& v) {
    // Array and object channels are taken as they are, with no scaling or clamping, unlike hex
    // digits, which are divided by 255. Three entries leave alpha at 1.
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        double c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            auto d = finite_number(v[i]);
            if (!d) {
                return std::nullopt;
            }
            c[i] = *d;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    if (v.is_object()) {
        const char* keys[4] = {"r", "g", "b", "a"};
        double c[4] = {0, 0, 0, 1};
        for (int i = 0; i < 4; ++i) {
            auto it = v.find(keys[i]);
            if (it == v.end()) {
                // Only alpha (index 3) may be missing. An alpha that is present but not a finite
                // number, null included, rejects the whole colour.
                if (i < 3) {
                    return std::nullopt;
                }
                continue;
            }
            auto d = finite_number(*it);
            if (!d) {
                return std::nullopt;
            }
            c[i] = *d;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    if (v.is_string()) {
        return hex_color(v.get_ref<const std::string&>());
    }
    return std::nullopt;
}

std::optional<Vec2> RecordReader::to_point(const Json& v) {
    // An array needs exactly two entries, while an object may carry further keys beside x and y.
    // Both coordinates must be finite, or the point is refused as a whole.
    if (v.is_array() && v.size() == 2) {
        auto x = finite_number(v[0]);
        auto y = finite_number(v[1]);
        if (x && y) {
            return Vec2(*x, *y);
        }
    } else if (v.is_object()) {
        auto xi = v.find("x");
        auto yi = v.find("y");
        if (xi != v.end() && yi != v.end()) {
            auto x = finite_number(*xi);
            auto y = finite_number(*yi);
            if (x && y) {
                return Vec2(*x, *y);
            }
        }
    }
    return std::nullopt;
}

Color RecordReader::color(std::string_view key, Color def) const {
    const Json* v = _field(key);
    if (!v) {
        return def;
    }
    if (auto c = to_color(*v)) {
        return *c;
    }
    _bad(key, "màu");
    return def;
}

Vec2 RecordReader::point(std::string_view key, Vec2 def) const {
    const Json* v = _field(key);
    if (!v) {
        return def;
    }
    if (auto p = to_point(*v)) {
        return *p;
    }
    _bad(key, "điểm");
    return def;
}

std::vector<Vec2> RecordReader::points(std::string_view key) const {
    std::vector<Vec2> out;
    const Json* v = _field(key);
    if (!v) {
        return out;
    }
    if (!v->is_array()) {
        _bad(key, "danh sách điểm");
        return out;
    }
    for (const Json& item : *v) {
        if (auto p = to_point(item)) {
            out.push_back(*p);
        } else {
            // A bad entry is dropped, so the points after it move down one index. That matters
            // where the index is an identity, as with MapData's slot and wall numbers.
            _bad(key, "danh sách điểm");
        }
    }
    return out;
}

std::vector<std::vector<Vec2>> RecordReader::point_lists(std::string_view key) const {
    std::vector<std::vector<Vec2>> out;
    const Json* v = _field(key);
    if (!v) {
        return out;
    }
    if (!v->is_array()) {
        _bad(key, "danh sách đường");
        return out;
    }
    for (const Json& list : *v) {
        std::vector<Vec2> path;
        if (!list.is_array()) {
            _bad(key, "danh sách đường");
        } else {
            for (const Json& item : list) {
                if (auto p = to_point(item)) {
                    path.push_back(*p);
                } else {
                    // Inside a path a bad point is simply left out, so its neighbours become
                    // directly connected.
                    _bad(key, "danh sách đường");
                }
            }
        }
        // A broken path stays in place (empty), so the paths after it keep their indices.
        out.push_back(std::move(path));
    }
    return out;
}

Json RecordReader::resources(std::string_view key, const Json& def) const {
    const Json* v = _field(key);
    if (!v) {
        return def;
    }
    if (!v->is_object()) {
        _bad(key, "bảng tài nguyên");
        return def;
    }
    // A table that is present replaces def completely and is not merged with it: {} gives no
    // resources at all. Kept amounts are copied as JSON values, so an integer stays an integer.
    Json out = Json::object();
    for (const auto& [name, amount] : v->items()) {
        if (finite_number(amount)) {
            out[name] = amount;
        } else {
            _bad(key, "bảng tài nguyên");
        }
    }
    return out;
}

std::vector<std::string> RecordReader::texts(std::string_view key) const {
    std::vector<std::string> out;
    const Json* v = _field(key);
    if (!v) {
        return out;
    }
    if (!v->is_array()) {
        _bad(key, "danh sách văn bản");
        return out;
    }
    for (const Json& item : *v) {
        if (item.is_string()) {
            out.push_back(item.get<std::string>());
        } else {
            _bad(key, "danh sách văn bản");
        }
    }
    return out;
}

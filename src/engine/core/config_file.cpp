/*
 * Holds settings as ordered lists of sections and entries, with maps from names to list positions
 * beside them. parse cuts a text into trimmed lines, gives each value a type and stores it through
 * set; to_text walks the lists and writes a form that parse reads back with the same types. All
 * getters go through find, and all setters through set, which creates missing sections. Files
 * supplies the disk access for load_user and save_user.
 */
#include "engine/core/config_file.h"

#include <charconv>
#include <cmath>

#include "engine/core/files.h"

namespace {

// The result is a view into s and lives no longer than s does. Stripping '\r' lets files with CRLF
// line ends parse.
std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A finite number written the way from_chars reads it (no leading '+', no hex, no "inf"/"nan").
bool parse_number(std::string_view s, double& out) {
    if (s.empty())
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be consumed, so "12px" is no number. from_chars does accept "inf" and
    // "nan", hence the finite test.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Reads a quoted text starting at s[0] == '"'; false when it does not end with its closing quote.
bool parse_quoted(std::string_view s, std::string& out) {
    out.clear();
    size_t i = 1;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"')
            break;
        if (c == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
        } else {
            out += c;
        }
    }
    // The loop ran off the end without meeting an unescaped quote.
    if (i >= s.size())
        return false;
    // Only blanks or a comment may follow the closing quote.
    std::string_view rest = trim(s.substr(i + 1));
    return rest.empty() || rest[0] == ';' || rest[0] == '#';
}

// The counterpart of parse_quoted. A newline has to be escaped because parse splits the text into
// lines before it looks at quotes.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

std::string number_text(double v) {
    // An infinity or NaN would be read back as a text, so 0 is written instead.
    if (!std::isfinite(v))
        return "0";
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // which fit easily in 64 bytes.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace

bool ConfigFile::parse(std::string_view text) {
    clear();
    std::string current;
    size_t pos = 0;
    // When no newline is left, nl is text.size() and pos becomes one more, which ends the loop. A
    // text ending in a newline yields one last empty line, which is skipped.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string_view line = trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // The size test refuses "[]", which has no name.
            if (line.back() != ']' || line.size() < 3) {
                clear();
                return false;
            }
            current = std::string(trim(line.substr(1, line.size() - 2)));
            // Registers the section even if no key follows, so has_section finds it and to_text
            // keeps its header.
            section(current);
            continue;
        }
        // Only the first '=' splits, so a=b=c has the key a and the value b=c.
        size_t eq = line.find('=');
        std::string_view key = eq == std::string_view::npos ? std::string_view() : trim(line.substr(0, eq));
        if (key.empty()) {
            clear();
            return false;
        }
        std::string_view raw = trim(line.substr(eq + 1));
        Value v;
        double d;
        std::string s;
        // The order decides the type: true is a bool, "true" in quotes a text, 0.5 a number, and
        // whatever is left, including nothing at all, a text.
        if (raw == "true") {
            v = true;
        } else if (raw == "false") {
            v = false;
        } else if (!raw.empty() && raw[0] == '"') {
            if (!parse_quoted(raw, s)) {
                clear();
                return false;
            }
            v = std::move(s);
        } else if (parse_number(raw, d)) {
            v = d;
        } else {
            v = std::string(raw);
        }
        set(current, key, std::move(v));
    }
    return true;
}

std::string ConfigFile::to_text() const {
    std::string out;
    // Keys outside any section can only be written before the first header.
    std::vector<const Section*> order;
    for (const Section& sec : _sections)
        if (sec.name.empty())
            order.insert(order.begin(), &sec);
        else
            order.push_back(&sec);
    for (const Section* sec : order) {
        if (!out.empty())
            out += '\n';
        if (!sec->name.empty())
            out += "[" + sec->name + "]\n";
        for (const Entry& e : sec->entries) {
            out += e.key + "=";
            if (const bool* b = std::get_if<bool>(&e.value))
                out += *b ? "true" : "false";
            else if (const double* d = std::get_if<double>(&e.value))
                out += number_text(*d);
            else
                out += quote(std::get<std::string>(e.value));
            out += '\n';
        }
    }
    return out;
}

bool ConfigFile::load_user(std::string_view name, size_t max_bytes) {
    std::string text;
    // A failed read also drops whatever the object held before.
    if (Files::read_user(name, max_bytes, text) != Files::Read::Ok) {
        clear();
        return false;
    }
    return parse(text);
}

std::string ConfigFile::save_user(std::string_view name) const {
    return Files::write_user(name, to_text());
}

void ConfigFile::clear() {
    // The index stores positions in _sections, so both must be emptied together.
    _sections.clear();
    _section_index.clear();
}

bool ConfigFile::has_section(std::string_view section) const {
    return _section_index.find(section) != _section_index.end();
}

bool ConfigFile::has(std::string_view section, std::string_view key) const {
    return find(section, key) != nullptr;
}

bool ConfigFile::get_bool(std::string_view section, std::string_view key, bool def) const {
    const Value* v = find(section, key);
    // get_if gives null for another type: volume="0.5" is a text, and get_number then returns def
    // for it.
    const bool* b = v ? std::get_if<bool>(v) : nullptr;
    return b ? *b : def;
}

double ConfigFile::get_number(std::string_view section, std::string_view key, double def) const {
    const Value* v = find(section, key);
    const double* d = v ? std::get_if<double>(v) : nullptr;
    return d ? *d : def;
}

std::string ConfigFile::get_string(std::string_view section, std::string_view key, std::string def) const {
    const Value* v = find(section, key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : def;
}

void ConfigFile::set_bool(std::string_view section, std::string_view key, bool v) {
    set(section, key, v);
}

void ConfigFile::set_number(std::string_view section, std::string_view key, double v) {
    set(section, key, v);
}

void ConfigFile::set_string(std::string_view section, std::string_view key, std::string v) {
    set(section, key, std::move(v));
}

// The pointer goes into a vector, so it holds only until the next set, clear or parse.
const ConfigFile::Value* ConfigFile::find(std::string_view section, std::string_view key) const {
    auto s = _section_index.find(section);
    if (s == _section_index.end())
        return nullptr;
    const Section& sec = _sections[s->second];
    auto k = sec.keys.find(key);
    return k == sec.keys.end() ? nullptr : &sec.entries[k->second].value;
}

// Finds or creates a section. The reference is good until another section is added, since the
// vector may then move its elements.
ConfigFile::Section& ConfigFile::section(std::string_view name) {
    // The size before the push is the position the new section will take; an existing name keeps
    // its old position.
    auto [it, added] = _section_index.try_emplace(std::string(name), _sections.size());
    if (added)
        _sections.push_back({std::string(name), {}, {}});
    return _sections[it->second];
}

void ConfigFile::set(std::string_view section_name, std::string_view key, Value v) {
    Section& sec = section(section_name);
    // Same scheme as in section: after a=1, b=2, a=3 the entries are a=3, b=2, since a keeps
    // position 0.
    auto [it, added] = sec.keys.try_emplace(std::string(key), sec.entries.size());
    if (added)
        sec.entries.push_back({std::string(key), std::move(v)});
    else
        sec.entries[it->second].value = std::move(v);
}

#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The sectioned key = value settings file:
//   [audio]
//   sfx=true
//   volume=0.5
//   [display]
//   language="vi"
// Values are true/false, numbers, or texts in double quotes (\" \\ \n \t escaped); a bare word reads as a text.
// Blank lines and lines starting with ';' or '#' are skipped. Sections and keys keep their first-seen order; a key
// given twice keeps its first place and takes its last value. Reading and every lookup stay fast however many keys
// a file holds.
class ConfigFile {
public:
    // A settings file holds a few hundred bytes; a larger one is no settings file the game wrote.
    static constexpr size_t MAX_BYTES = 2 * 1024 * 1024;

    // Replaces the contents with text. A damaged text (a line that is neither a section, a key = value, a comment
    // nor blank; an unterminated quote) leaves the file empty, so every getter gives its default, and returns false.
    bool parse(std::string_view text);
    std::string to_text() const;
    // Reads and parses a file of the user folder; false (and empty) when missing, damaged, no regular file or
    // longer than max_bytes.
    bool load_user(std::string_view name, size_t max_bytes = MAX_BYTES);
    // Writes to_text to the user folder atomically; "" on success, else the error text.
    std::string save_user(std::string_view name) const;

    bool has_section(std::string_view section) const;
    bool has(std::string_view section, std::string_view key) const;
    // Typed getters; a missing key or a value of another type gives def.
    bool get_bool(std::string_view section, std::string_view key, bool def) const;
    double get_number(std::string_view section, std::string_view key, double def) const;
    std::string get_string(std::string_view section, std::string_view key, std::string def) const;
    void set_bool(std::string_view section, std::string_view key, bool v);
    void set_number(std::string_view section, std::string_view key, double v);
    void set_string(std::string_view section, std::string_view key, std::string v);
    void clear();

private:
    using Value = std::variant<bool, double, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };
    // Names to positions, so that neither reading nor a lookup searches the lists.
    using Index = std::map<std::string, size_t, std::less<>>;
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        Index keys;
    };

    const Value* find(std::string_view section, std::string_view key) const;
    Section& section(std::string_view name);
    void set(std::string_view section, std::string_view key, Value v);

    std::vector<Section> _sections;
    Index _section_index;
};

// ContentCheck, texts: every shown text of the content is NFC UTF-8 and has an English entry, so that no player who
// picks English meets a Vietnamese name.

#include <set>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/utf8.h"
#include "tools/content/content_check.h"

namespace {

constexpr std::string_view ENGLISH_TABLE = "i18n/en.json";

// The table's sources written more than once, each once, in the order met. A JSON reader keeps only one of them, so any other
// translation written for the same text is silently lost.
std::vector<std::string> repeated_sources(const std::string& text) {
    std::vector<std::string> out;
    std::set<std::string> seen, told;
    Json::parser_callback_t note = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::key && depth == 1 && parsed.is_string()) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (!seen.insert(key).second && told.insert(key).second)
                out.push_back(key);
        }
        return true;
    };
    const Json ignored = Json::parse(text, note, false);
    return out;
}

} // namespace

void ContentCheck::_texts() {
    const std::string table_where(ENGLISH_TABLE);
    std::optional<Json> table;
    if (auto text = Files::read_content(ENGLISH_TABLE)) {
        table = json::parse(*text);
        for (const std::string& source : repeated_sources(*text)) {
            _problem(table_where, fmt("\"%s\" is entered more than once", source));
        }
    }
    if (!table || !table->is_object()) {
        _problem(table_where, "missing or not a JSON object");
        table = Json::object();
    }
    for (const auto& [source, english] : table->items()) {
        if (!english.is_string() || english.get<std::string>().empty()) {
            _problem(table_where, fmt("the entry for \"%s\" is not a text", source));
        }
    }

    for (const std::string& text : _text_order) {
        const std::string& where = _text_where[text];
        if (!utf8::valid(text) || utf8::nfc(text) != text) {
            _problem(where, fmt("\"%s\" is not NFC UTF-8", utf8::sanitize(text)));
            continue;
        }
        if (!table->contains(text)) {
            _problem(where, fmt("\"%s\" has no English entry in %s", text, table_where));
        }
    }
}

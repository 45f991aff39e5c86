// ContentCheck, texts: every shown text of the content is NFC UTF-8 and has an English entry, so that no player who
// picks English meets a Vietnamese name.

#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/utf8.h"
#include "tools/content/content_check.h"

namespace {

constexpr std::string_view ENGLISH_TABLE = "i18n/en.json";

} // namespace

void ContentCheck::_texts() {
    const std::string table_where(ENGLISH_TABLE);
    std::optional<Json> table;
    if (auto text = Files::read_content(ENGLISH_TABLE)) {
        table = json::parse(*text);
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

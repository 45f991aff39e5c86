/*
 * Translates texts with the Vietnamese source text itself as the key, so anything without an entry
 * appears in Vietnamese. The current language, the redraw hook and the loaded tables are shared by
 * the whole program. A table is read on the first lookup in its language and then kept, while
 * Vietnamese needs none. Changing the language calls the hook after the switch.
 */
#include "services/loc.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace {

// Language → table file in the packed content. A language without an entry has no table.
const std::map<std::string, std::string> TABLE_FILES = {{"en", "i18n/en.json"}};

std::string g_lang = "vi";
std::function<void()> g_relocalize;
std::unordered_map<std::string, std::map<std::string, std::string>> g_tables;

} // namespace

const std::vector<std::string> Loc::LANGS = {"vi", "en"};
const std::map<std::string, std::string> Loc::LANG_NAMES = {{"vi", "Tiếng Việt"}, {"en", "English"}};

std::string Loc::t(std::string_view text) {
    if (g_lang == "vi" || text.empty()) {
        return std::string(text);
    }
    const auto& table = _table(g_lang);
    auto it = table.find(std::string(text));
    return it == table.end() ? std::string(text) : it->second;
}

void Loc::set_lang(std::string_view code) {
    std::string c(code);
    // An unsupported code falls back to Vietnamese instead of keeping the current language.
    if (std::find(LANGS.begin(), LANGS.end(), c) == LANGS.end()) {
        c = "vi";
    }
    // Set before the hook runs, because the hook's own lookups must already see the new language.
    g_lang = c;
    if (g_relocalize) {
        g_relocalize();
    }
}

std::string Loc::next_lang() {
    auto it = std::find(LANGS.begin(), LANGS.end(), g_lang);
    // The second test also steps the iterator, so "vi" leads to "en" and "en" wraps back to "vi".
    if (it == LANGS.end() || ++it == LANGS.end()) {
        return LANGS.front();
    }
    return *it;
}

const std::string& Loc::lang() { return g_lang; }

void Loc::set_relocalize_hook(std::function<void()> hook) { g_relocalize = std::move(hook); }

// The hook stays registered and is not called.
void Loc::reset() {
    g_lang = "vi";
    g_tables.clear();
}

// The reference stays valid while other tables are added, but not past reset().
const std::map<std::string, std::string>& Loc::_table(const std::string& code) {
    auto found = g_tables.find(code);
    if (found != g_tables.end()) {
        return found->second;
    }
    std::map<std::string, std::string> table;
    auto file = TABLE_FILES.find(code);
    if (file != TABLE_FILES.end()) {
        if (auto text = Files::read_content(file->second)) {
            if (auto parsed = json::parse(*text); parsed && parsed->is_object()) {
                for (const auto& [key, value] : parsed->items()) {
                    // A non-text entry is ignored: the source text then shows in Vietnamese.
                    if (value.is_string()) {
                        table.emplace(key, value.get<std::string>());
                    }
                }
            }
        }
    }
    if (table.empty()) {
        Log::error(fmt("Loc: không đọc được bảng dịch '%s'", code));
    }
    // An empty table is kept too, so a failed load is logged once and not tried again until
    // reset().
    return g_tables.emplace(code, std::move(table)).first->second;
}

#pragma once
// Text lookup. Every visible text is written in Vietnamese in the code and passed through Loc::t just before it is
// shown; other languages map each Vietnamese source text to its translation. Only English ships a table.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/format.h"

class Loc {
public:
    // Language codes in switching order.
    static const std::vector<std::string> LANGS;
    // Name shown for each language.
    static const std::map<std::string, std::string> LANG_NAMES;

    // The text in the current language; a text the table lacks comes back unchanged.
    static std::string t(std::string_view text);
    // Looks the format up whole, then fills it: tf("Cấp %d", 7).
    template <class... A> static std::string tf(std::string_view format, const A&... args) {
        return fmt(t(format), args...);
    }
    // Switches the language; an unknown code becomes "vi". Content records are looked up again.
    static void set_lang(std::string_view code);
    // The language after the current one, wrapping around.
    static std::string next_lang();
    static const std::string& lang();

    // The content catalogue registers its relocalize step here, so a switch re-translates cached records.
    static void set_relocalize_hook(std::function<void()> hook);
    // Forgets loaded tables and returns to Vietnamese (tests and a fresh Services).
    static void reset();

private:
    static const std::map<std::string, std::string>& _table(const std::string& code);
};

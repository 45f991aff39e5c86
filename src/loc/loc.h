#pragma once
// Text lookup. Every visible text is written in Vietnamese in the code and passed through Loc::t just before it is
// shown; other languages map each Vietnamese source text to its translation. Only English ships a table.
// Services makes the program's one lookup at start-up, and the static operations below work on it; without one
// every text shows in Vietnamese and switching does nothing.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/format.h"

class Loc {
public:
    // Language codes in switching order.
    static const std::vector<std::string> LANGS;
    // Name shown for each language.
    static const std::map<std::string, std::string> LANG_NAMES;

    // Registers itself as the program's text lookup until it goes.
    Loc();
    ~Loc();
    Loc(const Loc&) = delete;
    Loc& operator=(const Loc&) = delete;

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
    std::string _lang = "vi";
    std::function<void()> _relocalize;
    std::unordered_map<std::string, std::map<std::string, std::string>> _tables;

    const std::map<std::string, std::string>& _table(const std::string& code);
};

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 text helpers. Invalid input is never an error: each maximal invalid subsequence counts as one code point
// and reads as U+FFFD.
namespace utf8 {

// Number of code points.
size_t length(std::string_view s);
// Upper case by the Vietnamese rules through ICU ("xuất hiện đêm" → "XUẤT HIỆN ĐÊM"); the result is NFC.
std::string upper(std::string_view s);
// Lower case by the Vietnamese rules through ICU; the result is NFC.
std::string lower(std::string_view s);
// True when s is well-formed UTF-8 (no overlongs, surrogates or values above U+10FFFF).
bool valid(std::string_view s);
// s with every invalid subsequence replaced by U+FFFD.
std::string sanitize(std::string_view s);
// count code points from code point start (clipped to the text).
std::string substr(std::string_view s, size_t start_cp, size_t count_cp = std::string_view::npos);
std::u32string decode(std::string_view s);
// Surrogates and values above U+10FFFF become U+FFFD.
std::string encode(const std::u32string& s);
// True when s holds a C0 or C1 control character (tab and newline included) or DEL.
bool has_control_chars(std::string_view s);
// Unicode normalisation form C (composed), the form every text of the game is kept in.
std::string nfc(std::string_view s);
// A text that came from outside the game (a save, a cloud bundle, the online service, a typed name) made fit to
// show and to send: valid UTF-8, composed (NFC), without control characters (a tab becomes a space; line breaks
// are dropped unless keep_newlines), direction controls or zero-width and other invisible characters, without
// white space at either end, and at most max_chars code points. The rename's check uses the same rule.
std::string plain(std::string_view s, size_t max_chars, bool keep_newlines = false);
// True for a character that plain drops: a control (line breaks included), a direction control, a zero-width or
// other invisible formatting character.
bool is_hidden(char32_t cp);

} // namespace utf8

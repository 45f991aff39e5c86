/*
 * Converts and cleans UTF-8 text, leaving case mapping and composition to ICU. Decoding goes
 * through next_cp(), which reads one code point at a time, and append_cp() writes one back;
 * malformed input turns into U+FFFD instead of failing. Text is repaired by sanitize() before ICU
 * gets it. plain() combines these parts to make short, trimmed text from arbitrary input.
 */
#include "engine/core/utf8.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes one code point at s[i], advancing i. A malformed sequence yields U+FFFD and consumes its maximal
// subpart (the longest prefix that could have begun a valid sequence), as Unicode recommends.
char32_t next_cp(std::string_view s, size_t& i, bool& ok) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    // Reported apart from the result because U+FFFD can also be valid input. The caller must keep
    // i below s.size().
    ok = true;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int need;
    char32_t cp;
    // Bounds for the next continuation byte. Some lead bytes narrow them for the first one only;
    // the loop widens them again after it.
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 could only begin overlong forms of ASCII, so they fall to the last branch with
    // stray continuation bytes, and one byte is consumed.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0; // no overlongs
        else if (b0 == 0xED)
            hi = 0x9F; // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        ++i;
        ok = false;
        return REPLACEMENT;
    }
    size_t k = i + 1;
    for (int n = 0; n < need; ++n, ++k) {
        // The byte that does not fit is left unread, as it may start a new character: E2 82 41
        // gives one U+FFFD and then "A".
        if (k >= s.size() || byte(k) < lo || byte(k) > hi) {
            i = k;
            ok = false;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
        lo = 0x80;
        hi = 0xBF;
    }
    i = k;
    return cp;
}

void append_cp(std::string& out, char32_t cp) {
    // These values have no UTF-8 form; replacing them lets encode() take any char32_t.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = REPLACEMENT;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Example: U+20AC splits into 2, 02 and 2C (hex) and becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

icu::UnicodeString to_icu(std::string_view s) {
    std::string clean = utf8::sanitize(s);
    return icu::UnicodeString::fromUTF8(icu::StringPiece(clean.data(), static_cast<int32_t>(clean.size())));
}

std::string from_icu(const icu::UnicodeString& u) {
    std::string out;
    u.toUTF8String(out);
    return out;
}

// NFC of an ICU string; the input back unchanged when ICU has no normaliser data.
icu::UnicodeString nfc_icu(const icu::UnicodeString& u) {
    // ICU functions return early when handed a failed code, so it has to start at zero. The
    // normaliser instance belongs to ICU and must not be deleted.
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(err);
    if (U_FAILURE(err) || !n)
        return u;
    icu::UnicodeString out = n->normalize(u, err);
    return U_FAILURE(err) ? u : out;
}

} // namespace

namespace utf8 {

// Counts code points, not visible characters: a letter followed by a combining accent counts as 2,
// and each malformed piece as 1.
size_t length(std::string_view s) {
    size_t n = 0;
    bool ok;
    for (size_t i = 0; i < s.size(); ++n)
        next_cp(s, i, ok);
    return n;
}

// The result may differ in length from the input, as "ß" becomes "SS". Composing comes after the
// mapping because changing case can leave text that is not in NFC.
std::string upper(std::string_view s) {
    icu::UnicodeString u = to_icu(s);
    u.toUpper(icu::Locale("vi"));
    return from_icu(nfc_icu(u));
}

std::string lower(std::string_view s) {
    icu::UnicodeString u = to_icu(s);
    u.toLower(icu::Locale("vi"));
    return from_icu(nfc_icu(u));
}

bool valid(std::string_view s) {
    bool ok;
    for (size_t i = 0; i < s.size();) {
        next_cp(s, i, ok);
        if (!ok)
            return false;
    }
    return true;
}

std::string sanitize(std::string_view s) {
    if (valid(s))
        return std::string(s);
    std::string out;
    // Only a first guess: a single bad byte grows to the three bytes of U+FFFD, and the string
    // expands when needed.
    out.reserve(s.size() + 8);
    bool ok;
    for (size_t i = 0; i < s.size();)
        append_cp(out, next_cp(s, i, ok));
    return out;
}

// Positions are code points, so a multi-byte character is not split. A start past the end gives an
// empty string, and a count that is too large stops at the end.
std::string substr(std::string_view s, size_t start_cp, size_t count_cp) {
    bool ok;
    size_t i = 0;
    for (size_t n = 0; n < start_cp && i < s.size(); ++n)
        next_cp(s, i, ok);
    std::string out;
    for (size_t n = 0; n < count_cp && i < s.size(); ++n)
        append_cp(out, next_cp(s, i, ok));
    return out;
}

std::u32string decode(std::string_view s) {
    std::u32string out;
    // Each code point uses at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    bool ok;
    for (size_t i = 0; i < s.size();)
        out += next_cp(s, i, ok);
    return out;
}

std::string encode(const std::u32string& s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s)
        append_cp(out, cp);
    return out;
}

// Tests code points, not bytes: C2 85 is the control U+0085, while a lone 85 decodes to U+FFFD and
// does not count.
bool has_control_chars(std::string_view s) {
    bool ok;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = next_cp(s, i, ok);
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
            return true;
    }
    return false;
}

std::string nfc(std::string_view s) {
    return from_icu(nfc_icu(to_icu(s)));
}

bool is_hidden(char32_t cp) {
    // C0 and C1 controls and DEL; line and paragraph separators.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029)
        return true;
    // Direction marks, embeddings, overrides and isolates: they turn the text around the name on screen.
    if (cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
        (cp >= 0x2066 && cp <= 0x2069))
        return true;
    // Zero-width and invisible: soft hyphen, grapheme joiner, Mongolian vowel separator, zero-width space and
    // joiners, word joiner and invisible operators, byte-order mark, interlinear annotations, tags.
    return cp == 0x00AD || cp == 0x034F || cp == 0x180E || (cp >= 0x200B && cp <= 0x200D) ||
           (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF || (cp >= 0xFFF9 && cp <= 0xFFFB) ||
           (cp >= 0xE0000 && cp <= 0xE007F);
}

std::string plain(std::string_view s, size_t max_chars, bool keep_newlines) {
    // Composing never needs more than a few code points per character: a runaway text is cut before the work.
    const size_t budget = max_chars >= s.size() / 16 ? s.size() : max_chars * 16 + 64;
    // Example: for max_chars 20 and 1000 bytes, 20 is below 1000 / 16 = 62, so only the first 20 *
    // 16 + 64 = 384 bytes are decoded.
    std::u32string raw = decode(s.substr(0, budget));
    std::u32string kept;
    kept.reserve(raw.size());
    for (char32_t cp : raw) {
        // Tab and newline are tested first because is_hidden() would drop them as controls. A
        // carriage return is dropped, so CR LF leaves one newline.
        if (cp == '\t')
            kept += U' ';
        else if ((cp == '\n' || cp == 0x2028 || cp == 0x2029) && keep_newlines)
            kept += U'\n';
        else if (!is_hidden(cp))
            kept += cp;
    }
    // Composing after the removal lets an accent join its letter even when an invisible character
    // stood between them, and max_chars then counts composed characters.
    std::u32string text = decode(nfc(encode(kept)));
    // Newlines are included, so even kept ones are trimmed at both ends; those inside the text
    // stay.
    auto space = [](char32_t cp) {
        return cp == U' ' || cp == U'\n' || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) ||
               cp == 0x202F || cp == 0x205F || cp == 0x3000;
    };
    size_t b = 0;
    size_t e = text.size();
    while (b < e && space(text[b]))
        ++b;
    // The limit applies after the leading trim, and the end is trimmed after the cut: "  hello
    // world" with max_chars 6 is cut to "hello " and returned as "hello".
    e = std::min(e, b + max_chars);
    while (e > b && space(text[e - 1]))
        --e;
    return encode(text.substr(b, e - b));
}

} // namespace utf8

/*
 * Checks case mapping, counting, validation, slicing and clean-up of UTF-8 text, mainly through
 * tables of inputs and expected results. The inputs mix Vietnamese letters, symbols beyond 16 bits
 * and deliberately broken bytes, because positions and caps are counted in code points, not bytes.
 */
#include <gtest/gtest.h>

#include "engine/core/utf8.h"

TEST(Utf8, UpperCasesVietnameseThroughIcu) {
    EXPECT_EQ(utf8::upper("xuất hiện đêm"), "XUẤT HIỆN ĐÊM");
    EXPECT_EQ(utf8::upper("thử thách hằng ngày"), "THỬ THÁCH HẰNG NGÀY");
    EXPECT_EQ(utf8::lower("QUÁI CUỒNG NỘ"), "quái cuồng nộ");
    // A decomposed input (u + combining horn + combining dot below) comes back composed.
    EXPECT_EQ(utf8::upper("\x75\xCC\x9B\xCC\xA3"), "Ự");
    EXPECT_EQ(utf8::upper(""), "");
}

TEST(Utf8, LengthCountsCodePoints) {
    struct Case {
        std::string text;
        size_t length;
    };
    // A stray byte counts as one, and so does a sequence cut short. The literal is split after
    // \xff because a hex escape would otherwise swallow the following b as another digit.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"Đêm", 3},
        {"★✓", 2},
        {"🔒", 1},
        {"a\xff"
         "b",
         3},
        {"\xe1\xba", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8::length(c.text), c.length) << c.text;
}

TEST(Utf8, ValidityAndSanitizing) {
    struct Case {
        std::string text;
        bool valid;
        std::string sanitized;
    };
    // U+FFFD, the replacement character, in its UTF-8 bytes.
    const std::string R = "\xEF\xBF\xBD";
    // Overlong, surrogate and out-of-range forms yield one replacement per byte, so two, three and
    // four of them. A sequence cut short yields a single one, and the valid letter after it
    // survives.
    const Case cases[] = {
        {"Đêm", true, "Đêm"},
        {"a\xff", false, "a" + R},
        {"\xc0\xaf", false, R + R},                 // overlong '/'
        {"\xed\xa0\x80", false, R + R + R},         // a surrogate
        {"\xf4\x90\x80\x80", false, R + R + R + R}, // above U+10FFFF
        {"\xe1\xba"
         "x",
         false, R + "x"}, // truncated sequence is one replacement
        {"\xf0\x9f\x94\x92", true, "🔒"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::valid(c.text), c.valid) << c.text;
        EXPECT_EQ(utf8::sanitize(c.text), c.sanitized) << c.text;
    }
}

TEST(Utf8, SubstrDecodeEncodeByCodePoints) {
    // The offset 5 skips four letters and a space, although the accented letter takes two bytes.
    // Without a length the rest of the text is returned, and a start past the end gives an empty
    // string.
    EXPECT_EQ(utf8::substr("Tháp Vô Tận", 5, 2), "Vô");
    EXPECT_EQ(utf8::substr("Tháp", 2), "áp");
    EXPECT_EQ(utf8::substr("Tháp", 10, 2), "");
    EXPECT_EQ(utf8::decode("aĐ🔒"), (std::u32string{U'a', U'Đ', U'🔒'}));
    EXPECT_EQ(utf8::encode(U"aĐ🔒"), "aĐ🔒");
    EXPECT_EQ(utf8::encode(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, ControlCharactersAndNfc) {
    EXPECT_FALSE(utf8::has_control_chars("Người chơi 1"));
    EXPECT_TRUE(utf8::has_control_chars("a\nb"));
    // The explicit length is needed: built from the bare literal, the string would end at the NUL
    // and hold no control character.
    EXPECT_TRUE(utf8::has_control_chars(std::string("a\0b", 3)));
    EXPECT_TRUE(utf8::has_control_chars("a\xc2\x85"));
    EXPECT_EQ(utf8::nfc("e\xCC\x82\xCC\x81"), "ế");
}

TEST(Utf8, PlainTextDropsWhatHidesOrTurnsTextAndKeepsTheCap) {
    struct Case {
        const char* name;
        std::string in;
        size_t max;
        bool newlines;
        std::string out;
    };
    // Only the escape character itself is removed, so the printable rest of its sequence stays. A
    // kept CR LF pair becomes one newline. The cap applies after composing: nine code points
    // become three letters, of which two are kept.
    const Case cases[] = {
        {"a Vietnamese name stays", "Chỉ Huy Đêm", 16, false, "Chỉ Huy Đêm"},
        {"composed", "Tra\xcc\x82\xcc\x80n", 16, false, "Trần"},
        {"an escape sequence loses its controls", "\x1b[31mĐỏ\x1b[0m", 16, false, "[31mĐỏ[0m"},
        {"bidi overrides and isolates", "\u202eabc\u202c\u2066x\u2069\u200f", 16, false, "abcx"},
        {"zero-width and invisible", "a\u200bb\u200dc\ufeffd\u00ade\u2060f", 16, false, "abcdef"},
        {"line breaks go, tabs become spaces", "a\nb\tc\r\u2028d", 16, false, "ab cd"},
        {"line breaks kept when asked", "a\r\nb\u2029c", 16, true, "a\nb\nc"},
        {"trimmed at both ends", " \u3000 tên \u00a0\n", 16, false, "tên"},
        {"capped by code points after composing", "e\u0302\u0301e\u0302\u0301e\u0302\u0301", 2, false, "ếế"},
        {"broken bytes read as replacements", std::string("a\xff") + "b", 16, false, "a\uFFFDb"},
        {"nothing left", "\u202e\u200b\n", 16, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::plain(c.in, c.max, c.newlines), c.out) << c.name;
    }
    const std::string runaway(1 << 20, 'x');
    EXPECT_EQ(utf8::plain(runaway, 600), std::string(600, 'x'));
    // npos is the largest size_t, so adding to the cap would wrap round to a small number; the
    // text must come back whole.
    EXPECT_EQ(utf8::plain("abc", std::string::npos), "abc");
}

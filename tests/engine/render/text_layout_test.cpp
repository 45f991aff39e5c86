/*
 * Lays out Vietnamese text with a real font and checks the resulting lines: where they break, how
 * wide they are, what an ellipsis cuts off and how alignment shifts them. The expectations are
 * widths, lower bounds and relations between font measures rather than fixed pixel positions, so
 * they do not hang on exact glyph sizes. Layouts take the font as a raw pointer, which the local
 * font handle keeps valid through each test.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "render_fixture.h"

namespace {
const std::string SENTENCE = "Tháp canh bắn tên lửa vào kẻ địch đang tiến tới cổng thành.";
}

TEST(TextLayout, WrapModesBreakWhereTheyShould) {
    auto font = body_font();
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* name;
        std::string text;
        TextWrap wrap;
        // Whether the widest line stays within the box; false demands an overflow, it does not
        // merely permit one.
        bool all_fit;
        // A lower bound, since the exact number of lines depends on the font's glyph widths.
        size_t min_lines;
    };
    const std::vector<Case> cases = {
        {"word", SENTENCE, TextWrap::Word, true, 3},
        {"word-smart", SENTENCE, TextWrap::WordSmart, true, 3},
        {"arbitrary", SENTENCE, TextWrap::Arbitrary, true, 3},
        // An overlong word overflows under Word and is cut under WordSmart.
        {"long word", "Siêuuuuuuuuuuuuuuuuuuuuuuuuuuu dài", TextWrap::Word, false, 2},
        {"long word smart", "Siêuuuuuuuuuuuuuuuuuuuuuuuuuuu dài", TextWrap::WordSmart, true, 2},
        {"no wrap", SENTENCE, TextWrap::None, false, 1},
    };
    for (const Case& c : cases) {
        TextOptions o;
        o.max_width = 150;
        o.wrap = c.wrap;
        TextLayout layout(font.get(), c.text, 14, o);
        EXPECT_GE(layout.lines().size(), c.min_lines) << c.name;
        bool fit = true;
        std::string joined;
        for (const auto& line : layout.lines()) {
            // The small slack absorbs rounding when glyph widths are summed.
            fit = fit && line.width <= 150 + 1e-9;
            EXPECT_FALSE(line.text.empty()) << c.name;
            EXPECT_NE(line.text.back(), ' ') << c.name; // spaces at a break take no room
            joined += line.text;
        }
        EXPECT_EQ(fit, c.all_fit) << c.name;
        // Nothing but the spaces at breaks is lost.
        std::string without_spaces;
        // Stripping byte by byte is sound for UTF-8, because the space byte does not occur inside
        // a multi-byte character. A character cut in two by a break would still pass here, as its
        // bytes join up again.
        for (char ch : c.text)
            if (ch != ' ')
                without_spaces += ch;
        std::string joined_without;
        for (char ch : joined)
            if (ch != ' ')
                joined_without += ch;
        EXPECT_EQ(joined_without, without_spaces) << c.name;
    }
}

TEST(TextLayout, ExplicitNewlinesAlwaysBreak) {
    auto font = body_font();
    ASSERT_NE(font, nullptr);
    TextLayout layout(font.get(), "ĐÊM 1\n\nXUẤT HIỆN", 20);
    ASSERT_EQ(layout.lines().size(), 3u);
    EXPECT_EQ(layout.lines()[0].text, "ĐÊM 1");
    // Two newlines in a row leave an empty line that still counts towards the height.
    EXPECT_TRUE(layout.lines()[1].text.empty());
    EXPECT_EQ(layout.lines()[2].text, "XUẤT HIỆN");
    // One full line height plus two line advances: three lines have two steps between them.
    EXPECT_DOUBLE_EQ(layout.size().y, font->height(20) + 2 * font->line_height(20));
    EXPECT_EQ(font->string_size("ĐÊM 1\n\nXUẤT HIỆN", 20), layout.size());
}

TEST(TextLayout, EllipsisCutsToTheBoxAndTheLineLimit) {
    auto font = body_font();
    ASSERT_NE(font, nullptr);
    TextOptions one;
    one.max_width = 120;
    one.ellipsis = true;
    TextLayout single(font.get(), SENTENCE, 14, one);
    ASSERT_EQ(single.lines().size(), 1u);
    EXPECT_TRUE(single.truncated());
    EXPECT_LE(single.lines()[0].width, 120);
    // The ellipsis character takes three bytes in UTF-8, so the last three bytes must be exactly
    // it.
    EXPECT_EQ(single.lines()[0].text.substr(single.lines()[0].text.size() - 3), "…");

    // The copy keeps the 120 px width and the ellipsis; wrapping and the line limit are added on
    // top.
    TextOptions two = one;
    two.wrap = TextWrap::Word;
    two.max_lines = 2;
    TextLayout limited(font.get(), SENTENCE, 14, two);
    ASSERT_EQ(limited.lines().size(), 2u);
    EXPECT_TRUE(limited.truncated());
    EXPECT_LE(limited.lines()[1].width, 120);
    EXPECT_NE(limited.lines()[1].text.find("…"), std::string::npos);

    // A text that fits is left alone.
    TextLayout fits(font.get(), "Vàng", 14, one);
    EXPECT_FALSE(fits.truncated());
    EXPECT_EQ(fits.lines()[0].text, "Vàng");
}

TEST(TextLayout, AlignmentOffsetsLinesInTheBox) {
    auto font = body_font();
    ASSERT_NE(font, nullptr);
    for (HAlign align : {HAlign::Left, HAlign::Center, HAlign::Right}) {
        TextOptions o;
        o.max_width = 300;
        o.align = align;
        TextLayout layout(font.get(), "giữa", 16, o);
        double room = 300 - layout.lines()[0].width;
        double expected = align == HAlign::Left ? 0 : (align == HAlign::Center ? room / 2 : room);
        EXPECT_DOUBLE_EQ(layout.line_offset(0), expected);
    }
}

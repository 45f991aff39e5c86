/*
 * Checks fmt, a printf-like formatter that takes its arguments as typed FmtArg values, either as a
 * list or through a variadic call. Because an argument carries its own type, a mismatch between
 * format and arguments has a defined result instead of undefined behavior. The first table covers
 * matching formats, the later tests conversions, mismatches and argument kinds.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/format.h"

TEST(Fmt, FillsTheSupportedPlaceholders) {
    struct Case {
        const char* format;
        std::vector<FmtArg> args;
        const char* expected;
    };
    // Width counts the sign, so -5 in %03d gives -05. Rounding follows the exact binary value:
    // 2.25 is a true tie and goes to the even 2.2, while 2.35 is stored slightly above and becomes
    // 2.4. A real under %s is shortened, so 0.1 + 0.2 prints as 0.3.
    const Case cases[] = {
        {"Đêm %d", {3}, "Đêm 3"},
        {"%i/%d", {1, -2}, "1/-2"},
        {"%02d:%02d", {5, 7}, "05:07"},
        {"%03d", {-5}, "-05"},
        {"%5d|%-5d|", {42, 42}, "   42|42   |"},
        {"%+d %+d", {3, -3}, "+3 -3"},
        {"%.1f", {2.25}, "2.2"},
        {"%.1f", {2.35}, "2.4"},
        {"%.0f", {2.5}, "2"},
        {"%f", {1.5}, "1.500000"},
        {"%.2f", {3}, "3.00"},
        {"%6.2f", {-1.5}, " -1.50"},
        {"%x %X", {255, 255}, "ff FF"},
        {"Tầng %d · %s", {12, "Giáp Sắt"}, "Tầng 12 · Giáp Sắt"},
        {"%s|%s|%s", {"a", 7, 0.5}, "a|7|0.5"},
        {"%s|%s|%s", {0.1 + 0.2, 3.0, -1e20}, "0.3|3|-1e+20"},
        {"%5s|%-5s|", {"ab", "ab"}, "   ab|ab   |"},
        {"100%% xong", {}, "100% xong"},
        {"%d%%", {50}, "50%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fmt(c.format, c.args), c.expected) << c.format;
}

TEST(Fmt, RealsForWholePlaceholdersTruncateTowardZero) {
    EXPECT_EQ(fmt("%d", 2.9), "2");
    EXPECT_EQ(fmt("%d", -2.9), "-2");
    // Casting a double beyond the integer range is undefined in C++, so large values stop at the
    // limit and NaN becomes 0.
    EXPECT_EQ(fmt("%d", 1e300), std::to_string(std::numeric_limits<int64_t>::max()));
    EXPECT_EQ(fmt("%d", std::numeric_limits<double>::quiet_NaN()), "0");
}

TEST(Fmt, MismatchedFormatsNeverCrash) {
    struct Case {
        const char* format;
        std::vector<FmtArg> args;
        const char* expected;
    };
    const Case cases[] = {
        {"%d và %d", {1}, "1 và %d"},             // missing argument: placeholder stays
        {"%s %s %s", {}, "%s %s %s"},             // none at all
        {"Còn %d giây", {"năm"}, "Còn năm giây"}, // text for a number
        {"%.1f", {"x"}, "x"},
        {"%02d", {"ab"}, "ab"},
        {"Only text", {1, "extra", 2.5}, "Only text"}, // English entry with its placeholder dropped
        {"50%", {1}, "50%"},                           // lone percent at the end
        {"%q%", {1}, "%q%"},                           // unknown conversion copied
        {"%.", {1}, "%."},                             // unfinished
        {"%999999999999d", {1}, ""},                   // absurd width is capped, not allocated
        {"%ld", {1}, "%ld"},
    };
    for (const Case& c : cases) {
        std::string out = fmt(c.format, c.args);
        // The comparison needs a std::string, since two char pointers would be compared by
        // address. The output is 256 characters long, the cap on the width.
        if (std::string(c.format) == "%999999999999d")
            EXPECT_EQ(out.size(), 256u);
        else
            EXPECT_EQ(out, c.expected) << c.format;
    }
}

TEST(Fmt, VariadicFormTakesEveryArgumentKind) {
    std::string name = "Linh";
    std::string_view view = "B";
    // A character or a bool is passed as a whole number, so 'A' prints 65 and true prints 1. The
    // float 1.25 is an exact tie and rounds to the even 1.2.
    EXPECT_EQ(fmt("%s-%s-%s-%d-%d-%.1f", name, view, "c", 'A', true, 1.25f), "Linh-B-c-65-1-1.2");
    EXPECT_EQ(fmt("không có"), "không có");
}

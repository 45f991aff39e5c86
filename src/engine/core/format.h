#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// One argument of fmt: a whole number, a real or a text.
struct FmtArg {
    std::variant<int64_t, double, std::string> value;

    FmtArg(bool v) : value(static_cast<int64_t>(v)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FmtArg(T v) : value(static_cast<int64_t>(v)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    FmtArg(T v) : value(static_cast<double>(v)) {}
    FmtArg(const char* v) : value(std::string(v ? v : "")) {}
    FmtArg(std::string_view v) : value(std::string(v)) {}
    FmtArg(const std::string& v) : value(v) {}
    FmtArg(std::string&& v) : value(std::move(v)) {}
};

// Fills a format that may come from a translation table, so it must never crash or read past its arguments.
// Conversions, taking the arguments in order: %d %i (whole; reals truncated toward zero), %s (any argument as
// text; reals with up to 14 significant digits), %f (6 decimals), %x %X (hex of a whole number); flags '-' (left),
// '0' (zero pad), '+' and ' ', a width and a precision (%02d, %5s, %.1f, %-8s). %% is a percent sign.
// Mismatches: a text given for %d, %f or %x is printed as the text; a placeholder without an argument stays as
// written; extra arguments are ignored; an unknown or unfinished conversion is copied verbatim.
std::string fmt(std::string_view format, const std::vector<FmtArg>& args);

template <class... A> std::string fmt(std::string_view format, const A&... a) {
    return fmt(format, std::vector<FmtArg>{FmtArg(a)...});
}

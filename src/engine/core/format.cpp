/*
 * Expands percent placeholders in a format text with a list of typed arguments. fmt scans the text
 * once from left to right, parses each placeholder into a Placeholder and hands it with the next
 * argument to format_one. That turns the value into text, through whole_of, fixed_text or
 * real_text where reals need it, and pad then brings the result to the requested width. No state
 * outlives a call.
 */
#include "engine/core/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// One parsed placeholder. Precision -1 means none was written, which differs from 0: "%f" gives
// six decimals, "%.f" gives none.
struct Placeholder {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    int width = 0;
    int precision = -1;
    char conv = 0;
};

// Widths and precisions beyond this are table errors; capping them keeps a bad entry from allocating gigabytes.
constexpr int MAX_WIDTH = 256;

std::string real_text(double v) {
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    // 14 significant digits, trailing zeros dropped: 0.1 + 0.2 shows as "0.3", 3.0 as "3".
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 14);
    return std::string(buf, r.ptr);
}

// NaN and infinities are handled first, so the digits below always belong to a finite value.
std::string fixed_text(double v, int precision) {
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
    // Large values with many decimals don't fit: 1e308 at precision 100 needs 410 characters, so
    // it falls back to the short form "1e+308".
    if (r.ec != std::errc())
        return real_text(v);
    return std::string(buf, r.ptr);
}

// Truncates toward zero and saturates at the int64_t range, because casting NaN or an out-of-range
// double is undefined behaviour.
int64_t whole_of(double v) {
    if (std::isnan(v))
        return 0;
    // 2^63, which a double holds exactly, unlike the int64_t maximum.
    constexpr double LIMIT = 9223372036854775808.0;
    if (v >= LIMIT)
        return std::numeric_limits<int64_t>::max();
    if (v <= -LIMIT)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Pads body (which may start with a sign) to the placeholder's width.
std::string pad(std::string body, const Placeholder& s, bool numeric) {
    if (numeric && !body.empty() && body[0] != '-') {
        if (s.plus)
            body.insert(body.begin(), '+');
        else if (s.space)
            body.insert(body.begin(), ' ');
    }
    size_t width = static_cast<size_t>(s.width);
    if (body.size() >= width)
        return body;
    size_t fill = width - body.size();
    if (s.left)
        return body + std::string(fill, ' ');
    // Zeros go between sign and digits: "%+05d" with 42 makes "+42", then "+0042". The character
    // check keeps "nan" and "inf" padded with spaces.
    if (s.zero && numeric && body.find_first_not_of("+- 0123456789abcdefABCDEF.") == std::string::npos) {
        size_t sign = (body[0] == '-' || body[0] == '+' || body[0] == ' ') ? 1 : 0;
        return body.substr(0, sign) + std::string(fill, '0') + body.substr(sign);
    }
    return std::string(fill, ' ') + body;
}

std::string format_one(const Placeholder& s, const FmtArg& arg) {
    const auto* text = std::get_if<std::string>(&arg.value);
    if (s.conv == 's') {
        std::string body;
        if (text)
            body = *text;
        else if (const auto* i = std::get_if<int64_t>(&arg.value))
            body = std::to_string(*i);
        else
            body = s.precision >= 0 ? fixed_text(std::get<double>(arg.value), s.precision)
                                    : real_text(std::get<double>(arg.value));
        // Zero padding and signs are for numbers only, so even a number shown through %s is padded
        // with spaces.
        Placeholder plain = s;
        plain.zero = false;
        return pad(std::move(body), plain, false);
    }
    if (text) {
        // A text where a number was meant: show the text rather than nothing.
        Placeholder plain = s;
        plain.zero = false;
        return pad(*text, plain, false);
    }
    const auto* i = std::get_if<int64_t>(&arg.value);
    double d = i ? static_cast<double>(*i) : std::get<double>(arg.value);
    switch (s.conv) {
    case 'd':
    case 'i': {
        // A whole number is used directly, since a trip through double would lose digits beyond
        // 2^53.
        int64_t v = i ? *i : whole_of(d);
        std::string body = std::to_string(v);
        if (s.precision >= 0) {
            // %.3d: at least that many digits.
            size_t digits = body.size() - (v < 0 ? 1 : 0);
            // The sign doesn't count as a digit: -7 with "%.3d" becomes "-007".
            if (digits < static_cast<size_t>(s.precision))
                body.insert(v < 0 ? 1 : 0, std::string(static_cast<size_t>(s.precision) - digits, '0'));
        }
        return pad(std::move(body), s, true);
    }
    case 'x':
    case 'X': {
        int64_t v = i ? *i : whole_of(d);
        // Negating in unsigned arithmetic also works for the int64_t minimum, whose magnitude
        // doesn't fit int64_t. -255 gives 255, printed as "-ff".
        uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, u, 16);
        std::string body(buf, r.ptr);
        if (s.conv == 'X')
            for (char& c : body)
                if (c >= 'a' && c <= 'f')
                    c = static_cast<char>(c - 'a' + 'A');
        if (v < 0)
            body.insert(body.begin(), '-');
        return pad(std::move(body), s, true);
    }
    default: // 'f'
        return pad(fixed_text(d, s.precision >= 0 ? s.precision : 6), s, true);
    }
}

} // namespace

std::string fmt(std::string_view f, const std::vector<FmtArg>& args) {
    std::string out;
    out.reserve(f.size() + 16);
    size_t next = 0;
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        size_t start = i;
        size_t p = i + 1;
        Placeholder s;
        for (; p < f.size(); ++p) {
            char fl = f[p];
            if (fl == '-')
                s.left = true;
            else if (fl == '0')
                s.zero = true;
            else if (fl == '+')
                s.plus = true;
            else if (fl == ' ')
                s.space = true;
            else
                break;
        }
        while (p < f.size() && f[p] >= '0' && f[p] <= '9') {
            // Capping at every digit also keeps a long run of digits from overflowing the int.
            s.width = std::min(MAX_WIDTH, s.width * 10 + (f[p] - '0'));
            ++p;
        }
        if (p < f.size() && f[p] == '.') {
            ++p;
            s.precision = 0;
            while (p < f.size() && f[p] >= '0' && f[p] <= '9') {
                s.precision = std::min(MAX_WIDTH, s.precision * 10 + (f[p] - '0'));
                ++p;
            }
        }
        char conv = p < f.size() ? f[p] : 0;
        bool known = conv == 'd' || conv == 'i' || conv == 's' || conv == 'f' || conv == 'x' || conv == 'X';
        if (!known) {
            // Not a placeholder we fill: copy the '%' and go on from the next character.
            out += '%';
            // Only the '%' is consumed, and no argument, so a valid placeholder further on is
            // still found.
            i = start + 1;
            continue;
        }
        s.conv = conv;
        size_t end = p + 1;
        // Arguments are used up strictly in order; once they run out, the placeholder's own text
        // is copied.
        if (next < args.size())
            out += format_one(s, args[next++]);
        else
            out.append(f.substr(start, end - start));
        i = end;
    }
    return out;
}

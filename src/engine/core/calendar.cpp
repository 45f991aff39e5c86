/*
 * Converts between dates, packed date numbers, day numbers and UNIX seconds with integer
 * arithmetic alone. Day numbers are the common currency: parse_datetime checks its fields, then
 * goes through days_from_civil, while weekday and week_number take a day number such as local_days
 * returns. Nothing here keeps state.
 */
#include "engine/core/calendar.h"

#include <cctype>

namespace cal {

int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    // C++ division truncates toward zero, so an inexact quotient of unlike signs is one too high:
    // -1 / 7 gives 0, corrected to -1.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t floor_mod(int64_t a, int64_t b) {
    return a - floor_div(a, b) * b;
}

// Howard Hinnant's days_from_civil / civil_from_days: eras of 400 years starting on March 1.
int64_t days_from_civil(int64_t y, int m, int d) {
    // January and February count as months 10 and 11 of the previous year, which puts the leap day
    // last.
    y -= m <= 2 ? 1 : 0;
    int64_t era = floor_div(y, 400);
    int64_t yoe = y - era * 400;
    int64_t mp = (m + 9) % 12;
    // Days before month mp, counted from March: mp 1 (April) gives 155 / 5 = 31.
    int64_t doy = (153 * mp + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date civil_from_days(int64_t days) {
    int64_t z = days + 719468;
    int64_t era = floor_div(z, 146097);
    int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on day 146096 of an
    // era, which would otherwise give year 400 instead of 399.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), m, d};
}

int yyyymmdd(const Date& d) {
    return d.year * 10000 + d.month * 100 + d.day;
}

Date from_yyyymmdd(int v) {
    return {v / 10000, (v / 100) % 100, v % 100};
}

int weekday(int64_t days) {
    // Day 0 gives 3, a Thursday; day -4 gives floor_mod(-1, 7) = 6, a Sunday.
    return static_cast<int>(floor_mod(days + 3, 7));
}

int64_t week_number(int64_t days) {
    return floor_div(days + 3, 7);
}

bool is_leap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int64_t y, int m) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12)
        return 0;
    return m == 2 && is_leap(y) ? 29 : DAYS[m - 1];
}

std::optional<int64_t> parse_datetime(std::string_view t) {
    // Reads exactly n digits at pos.
    auto digits = [&](size_t pos, size_t n, int& out) {
        if (pos + n > t.size())
            return false;
        out = 0;
        for (size_t k = pos; k < pos + n; ++k) {
            if (!std::isdigit(static_cast<unsigned char>(t[k])))
                return false;
            out = out * 10 + (t[k] - '0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0;
    // The length test must come before t[4] and t[7] are indexed.
    if (!digits(0, 4, y) || t.size() < 10 || t[4] != '-' || !digits(5, 2, mo) || t[7] != '-' || !digits(8, 2, d))
        return std::nullopt;
    if (t.size() != 10) {
        if (t.size() != 19 || (t[10] != 'T' && t[10] != ' ') || !digits(11, 2, h) || t[13] != ':' ||
            !digits(14, 2, mi) || t[16] != ':' || !digits(17, 2, s))
            return std::nullopt;
    }
    // Second 60 is refused, so leap seconds do not parse.
    if (mo < 1 || mo > 12 || d < 1 || d > days_in_month(y, mo) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

int64_t local_days(int64_t unix_seconds, int tz_minutes) {
    // At offset 420, 61200 (17:00 UTC) becomes 86400, which is already day 1.
    return floor_div(unix_seconds + static_cast<int64_t>(tz_minutes) * 60, 86400);
}

} // namespace cal

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Proleptic Gregorian calendar arithmetic on day numbers (days since 1970-01-01, which is day 0, a Thursday).
// Local dates come from local_days of a UNIX time and a zone offset.
namespace cal {

struct Date {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    bool operator==(const Date&) const = default;
};

// Division rounding toward negative infinity, and its remainder (0 <= r < b for b > 0); b must not be 0.
int64_t floor_div(int64_t a, int64_t b);
int64_t floor_mod(int64_t a, int64_t b);

// Day number of a civil date; month 1 to 12, the day is not checked (2024-02-30 is 2024-03-01).
int64_t days_from_civil(int64_t y, int m, int d);
Date civil_from_days(int64_t days);
// year·10000 + month·100 + day, e.g. 20240229.
int yyyymmdd(const Date& d);
// The inverse of yyyymmdd (fields as written, not checked).
Date from_yyyymmdd(int v);
// 0 = Monday … 6 = Sunday.
int weekday(int64_t days);
// Monday-start weeks since the Monday on or before 1970-01-01 (1969-12-29): floor((days + 3) / 7).
int64_t week_number(int64_t days);
bool is_leap(int64_t y);
// 0 for a month outside 1 to 12.
int days_in_month(int64_t y, int m);
// "YYYY-MM-DDTHH:MM:SS" (a space also separates) or "YYYY-MM-DD", no zone, read as UTC → UNIX seconds; nullopt
// for anything malformed or out of range (month 13, Feb 30, hour 24, trailing text).
std::optional<int64_t> parse_datetime(std::string_view text);
// The local day number of a UNIX time at a zone offset in minutes (east positive); floors before 1970.
int64_t local_days(int64_t unix_seconds, int tz_minutes);

} // namespace cal

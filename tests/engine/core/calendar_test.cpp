/*
 * Pins down the date arithmetic in cal, which counts days from 1970-01-01 as day 0 and moves
 * between day numbers, civil dates, weekdays, weeks and UTC seconds. The tables run conversions in
 * both directions, so a mistake in one cannot be hidden by its inverse. Floor division comes first
 * because days before 1970 are negative. The later tests build on the same day numbers: 19783 is
 * 2024-03-01 in the day table, the parser test and the local-day test.
 */
#include <gtest/gtest.h>

#include "engine/core/calendar.h"

TEST(Calendar, FloorDivisionRoundsTowardNegativeInfinity) {
    struct Case {
        int64_t a, b, div, mod;
    };
    // C++ division truncates, so -7 / 3 would give -2 with remainder -1. Flooring gives -3 with
    // remainder 2, and -3 * 3 + 2 is -7 again. The remainder takes the sign of the divisor, as 7
    // over -3 shows. The pair -1 and 86400 is the last second before 1970: day -1, second 86399.
    const Case cases[] = {{7, 3, 2, 1}, {-7, 3, -3, 2},         {-6, 3, -2, 0},
                          {0, 7, 0, 0}, {-1, 86400, -1, 86399}, {7, -3, -3, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(cal::floor_div(c.a, c.b), c.div) << c.a << " / " << c.b;
        EXPECT_EQ(cal::floor_mod(c.a, c.b), c.mod) << c.a << " % " << c.b;
    }
}

TEST(Calendar, DayNumbersRoundTripThroughCivilDates) {
    struct Case {
        cal::Date date;
        int64_t days;
        int weekday; // 0 Monday
        int64_t week;
    };
    // Day 0 is a Thursday, so weeks start three days earlier: day -3 is the Monday of week 0. Day
    // 20730 is thus 20733 days after that Monday, which is 2961 whole weeks and 6 days, a Sunday.
    // The next day makes 20734, exactly 2962 weeks.
    const Case cases[] = {
        {{1970, 1, 1}, 0, 3, 0},          {{1969, 12, 29}, -3, 0, 0}, // the Monday that starts week 0
        {{1969, 12, 28}, -4, 6, -1},                                  // the Sunday before it
        {{2024, 2, 29}, 19782, 3, 2826},  {{2024, 3, 1}, 19783, 4, 2826},  {{2000, 2, 29}, 11016, 1, 1574},
        {{1900, 3, 1}, -25508, 3, -3644}, {{2026, 10, 4}, 20730, 6, 2961}, // Sunday ends a week
        {{2026, 10, 5}, 20731, 0, 2962},                                   // Monday starts the next
    };
    for (const Case& c : cases) {
        int v = cal::yyyymmdd(c.date);
        EXPECT_EQ(cal::days_from_civil(c.date.year, c.date.month, c.date.day), c.days) << v;
        EXPECT_EQ(cal::civil_from_days(c.days), c.date) << v;
        EXPECT_EQ(cal::weekday(c.days), c.weekday) << v;
        EXPECT_EQ(cal::week_number(c.days), c.week) << v;
        EXPECT_EQ(cal::from_yyyymmdd(v), c.date);
    }
    EXPECT_EQ(cal::yyyymmdd({2024, 2, 29}), 20240229);
}

TEST(Calendar, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(cal::is_leap(2024));
    EXPECT_TRUE(cal::is_leap(2000));
    EXPECT_FALSE(cal::is_leap(1900));
    EXPECT_FALSE(cal::is_leap(2023));
    EXPECT_EQ(cal::days_in_month(2024, 2), 29);
    EXPECT_EQ(cal::days_in_month(2023, 2), 28);
    EXPECT_EQ(cal::days_in_month(2023, 12), 31);
    // A month outside 1 to 12 has length 0, so no day number can fit in it.
    EXPECT_EQ(cal::days_in_month(2023, 13), 0);
    // The day after Feb 28 is Feb 29 in a leap year and Mar 1 otherwise.
    EXPECT_EQ(cal::civil_from_days(cal::days_from_civil(2024, 2, 28) + 1), (cal::Date{2024, 2, 29}));
    EXPECT_EQ(cal::civil_from_days(cal::days_from_civil(2023, 2, 28) + 1), (cal::Date{2023, 3, 1}));
}

TEST(Calendar, ParsesZoneLessDateTimesAsUtc) {
    // Day 19783 times 86400 is 1709251200, the midnight that starts March 1; one second less is
    // still February 29.
    EXPECT_EQ(cal::parse_datetime("2024-02-29T23:59:59"), 1709251199);
    EXPECT_EQ(cal::parse_datetime("2024-03-01T00:00:00"), 1709251200);
    EXPECT_EQ(cal::parse_datetime("2024-03-01 00:00:00"), 1709251200);
    EXPECT_EQ(cal::parse_datetime("2024-03-01"), 1709251200);
    EXPECT_EQ(cal::parse_datetime("1970-01-01T00:00:00"), 0);
    // Fields have a fixed width, the day must exist in its month, and the time is either absent or
    // complete with seconds. Even a trailing Z is refused.
    for (const char* bad : {"", "2024-3-01", "2023-02-29", "2024-13-01", "2024-02-29T24:00:00", "2024-02-29T10:60:00",
                            "2024-02-29T10:00:00Z", "2024-02-29T10:00", "abcd-ef-gh", "2024-02-29x"})
        EXPECT_FALSE(cal::parse_datetime(bad).has_value()) << bad;
}

TEST(Calendar, LocalDaysTurnAtLocalMidnight) {
    // 2024-02-29T16:59:59Z is 23:59:59 at UTC+7; one second later it is Mar 1 there.
    int64_t t = *cal::parse_datetime("2024-02-29T16:59:59");
    // 420 minutes add 25200 seconds, which brings t to 1709251199, the last second of day 19782.
    EXPECT_EQ(cal::local_days(t, 420), 19782);
    EXPECT_EQ(cal::local_days(t + 1, 420), 19783);
    EXPECT_EQ(cal::local_days(t + 1, 0), 19782);
    // West of UTC and before 1970 the day floors instead of rounding toward zero.
    EXPECT_EQ(cal::local_days(0, -60), -1);
    EXPECT_EQ(cal::local_days(-1, 0), -1);
}

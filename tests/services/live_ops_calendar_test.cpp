// Day, week and check-in day numbers, the check-in calendar with its streak and milestones, the supply chest.

#include "engine/core/format.h"
#include "services/live_ops_fixture.h"

namespace {

TEST_F(LiveOpsTest, DayAndWeekNumbersOfDates) {
    struct Case {
        int y, m, d;
        int64_t day;
        int64_t week;
        int weekday; // 0 Sunday
    };
    // Days count from 1 January 1970, a Thursday, and weeks begin on Monday, so week = floor((day
    // + 3) / 7): day 20737 is still in week 2962 and 20738 opens 2963. Day -4 gives floor(-1 / 7)
    // = -1, where plain integer division would give 0.
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 4},         {1969, 12, 29, -3, 0, 1},       {1969, 12, 28, -4, -1, 0},
        {2026, 10, 5, 20731, 2962, 1}, {2026, 10, 11, 20737, 2962, 0}, {2026, 10, 12, 20738, 2963, 1},
        {2024, 2, 29, 19782, 2826, 4}, {2024, 3, 1, 19783, 2826, 5},   {2000, 2, 29, 11016, 1574, 2},
    };
    for (const Case& c : cases) {
        // One minute before midnight must still belong to the same day. Before 1970 this needs
        // rounding down: 23:59 on day -3 is about -2.0007 days, which truncation would turn into
        // -2.
        set_time(at(day_of(c.y, c.m, c.d), 23, 59));
        EXPECT_EQ(LiveOps::day(), c.day) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(LiveOps::week(), c.week) << c.y << "-" << c.m << "-" << c.d;
        LiveDate date = LiveOps::date_of(c.day);
        EXPECT_EQ(date.year, c.y);
        EXPECT_EQ(date.month, c.m);
        EXPECT_EQ(date.day, c.d);
        EXPECT_EQ(date.weekday, c.weekday) << c.y << "-" << c.m << "-" << c.d;
        // A week's Monday is 7w − 3.
        EXPECT_LE(7 * c.week - 3, c.day);
        // Sunday, 7w + 3, closes the week: week 2962 covers days 20731 to 20737.
        EXPECT_GE(7 * c.week + 3, c.day);
    }
}

TEST_F(LiveOpsTest, DaysInMonthKnowsGregorianLeapYears) {
    struct Case {
        int64_t year;
        int month;
        int days;
    };
    // Century years are leap years only when divisible by 400, so 2000 has 29 days in February but
    // 1900 and 2100 have 28. Months count from 1.
    const Case cases[] = {{2024, 2, 29}, {2000, 2, 29},  {2100, 2, 28}, {2023, 2, 28}, {2026, 4, 30},
                          {2026, 9, 30}, {2026, 12, 31}, {2026, 1, 31}, {1900, 2, 28}};
    for (const Case& c : cases) {
        EXPECT_EQ(LiveOps::days_in_month(c.year, c.month), c.days) << c.year << "-" << c.month;
    }
}

TEST_F(LiveOpsTest, CheckinDayTurnsAtMidnightOfUtcPlusSeven) {
    const int64_t march31 = day_of(2026, 3, 31);
    struct Case {
        int64_t unix_time;
        int tz_minutes;
        int64_t local_day;
        int64_t checkin_day;
    };
    // The check-in day is floor((unix time + 7 h) / 86400), so it turns at 17:00 UTC: 16:59:59
    // still counts as 31 March, 17:00 as the next day. It also holds before 1970: 18:00 on day -1
    // plus 7 hours falls on day 0.
    const Case cases[] = {
        {at(march31, 16, 59) + 59, 0, march31, march31},
        {at(march31, 17), 0, march31, march31 + 1},
        {at(march31, 23, 30), 0, march31, march31 + 1},
        // The device's zone moves the local day, never the check-in day.
        {at(march31, 23, 30), -300, march31, march31 + 1},
        {at(march31, 23, 30), 120, march31 + 1, march31 + 1},
        {at(march31, 3), -300, march31 - 1, march31},
        {at(0, 16), 0, 0, 0},
        {at(-1, 18), 0, -1, 0},
    };
    for (const Case& c : cases) {
        set_time(c.unix_time);
        // Offsets are minutes east of UTC. They move only day(): 23:30 UTC at +120 is 01:30 of the
        // next local day, and 03:00 UTC at -300 is 22:00 of the day before.
        Clock::set_fake_tz_minutes(c.tz_minutes);
        EXPECT_EQ(LiveOps::day(), c.local_day) << c.unix_time << " tz " << c.tz_minutes;
        EXPECT_EQ(LiveOps::checkin_day(), c.checkin_day) << c.unix_time << " tz " << c.tz_minutes;
    }
}

TEST_F(LiveOpsTest, SecondsUntilDayCountsFromLocalMidnightAndNeverGoesNegative) {
    struct Case {
        int64_t unix_time;
        int tz_minutes;
        int64_t target_offset; // from today's local day
        int64_t seconds;
    };
    // The result is the target's local midnight minus the local time now: at noon, seven days
    // ahead is 7 days - 12 h = 6 days 12 h. Today's midnight and earlier days lie in the past and
    // give 0.
    const Case cases[] = {
        {at(MONDAY, 12), 0, 1, 12 * HOUR},
        {at(MONDAY, 12), 0, 7, 6 * DAY_SECONDS + 12 * HOUR},
        {at(MONDAY, 23, 59) + 59, 0, 1, 1},
        {at(MONDAY, 0), 0, 1, DAY_SECONDS},
        {at(MONDAY, 0), 0, 0, 0},
        {at(MONDAY, 12), 0, 0, 0},
        {at(MONDAY, 12), 0, -3, 0},
        // 12:00 UTC is 19:00 at UTC+7: five hours to the local midnight.
        {at(MONDAY, 12), 420, 1, 5 * HOUR},
    };
    for (const Case& c : cases) {
        set_time(c.unix_time);
        Clock::set_fake_tz_minutes(c.tz_minutes);
        // The target is built from day() after clock and zone are set, because the offset counts
        // from the local day.
        EXPECT_EQ(LiveOps::seconds_until_day(LiveOps::day() + c.target_offset), c.seconds)
            << c.unix_time << " +" << c.target_offset;
    }
}

TEST_F(LiveOpsTest, CheckinAfterMidnightAtUtcPlusSevenBelongsToTheNewMonth) {
    // 23:30 UTC is 06:30 on 1 April at UTC+7, so the claim below falls in April although the UTC
    // date is still 31 March.
    set_time(at(day_of(2026, 3, 31), 23, 30));
    EXPECT_EQ(LiveOps::checkin_date().month, 4);
    EXPECT_EQ(LiveOps::checkin_date().day, 1);
    // "last" is a check-in day number, not a day of the month. That lets the streak run on across
    // the month's end, while the list of March days gives way to a new one for April.
    d()["checkin"] = Json{{"month", "2026-03"}, {"days", {29, 30, 31}}, {"last", day_of(2026, 3, 31)}, {"streak", 1}};
    Json r = LiveOps::claim_checkin();
    EXPECT_EQ(json::get_int(r, "medals", -1), 2 + 1); // row 1, and a streak of 2
    EXPECT_EQ(r["streak"], 2);
    EXPECT_EQ(d()["checkin"]["month"], "2026-04");
    EXPECT_EQ(LiveOps::checkin_month_days(), (std::vector<int64_t>{1}));
    EXPECT_EQ(LiveOps::checkin_milestone(28), (Json{{"item", "tskin_modern_cannon"}}));
}

TEST_F(LiveOpsTest, DayRewardsFollowTheDayOfTheMonth) {
    struct Case {
        int64_t day_of_month;
        Json reward;
    };
    // The seven rows repeat through the month: 8 and 29 land on row 1, 31 on row 3. Day 0 wraps
    // back to row 7, as (0 - 1) mod 7 counts as 6.
    const Case cases[] = {
        {1, {{"medals", 2}}}, {2, {{"charms", 7}}},  {6, {{"charms", 13}}}, {7, {{"medals", 8}, {"charms", 17}}},
        {8, {{"medals", 2}}}, {29, {{"medals", 2}}}, {31, {{"medals", 3}}}, {0, {{"medals", 8}, {"charms", 17}}}};
    for (const Case& c : cases) {
        EXPECT_EQ(LiveOps::checkin_reward(c.day_of_month), c.reward) << c.day_of_month;
    }
    EXPECT_EQ(LiveOps::checkin_milestone(7), (Json{{"medals", 5}}));
    EXPECT_EQ(LiveOps::checkin_milestone(14), (Json{{"item", "frame_ember"}}));
    EXPECT_EQ(LiveOps::checkin_milestone(21), (Json{{"medals", 10}}));
    // A count without a milestone yields an empty object, not null.
    EXPECT_EQ(LiveOps::checkin_milestone(8), Json::object());
    struct Bonus {
        int64_t n, medals;
    };
    // The bonus is the streak minus one, held between 0 and 10: 11 gives 10, 40 gives 10 as well,
    // and a streak of 0 gives 0 and not -1.
    for (const Bonus& b : {Bonus{0, 0}, Bonus{1, 0}, Bonus{2, 1}, Bonus{11, 10}, Bonus{40, 10}}) {
        EXPECT_EQ(LiveOps::streak_bonus(b.n), b.medals) << b.n;
    }
}

TEST_F(LiveOpsTest, StreakGrowsOnConsecutiveDaysAndRestartsAfterAGap) {
    const int64_t first = day_of(2026, 10, 1);
    struct Step {
        int64_t day;
        int64_t streak;
        int64_t medals; // of the returned record
    };
    // 1 Oct (row 1: 2 medals), 2 Oct (row 2: charms, 1 bonus medal), gap, 4 Oct (row 4: charms, streak 1).
    const Step steps[] = {{first, 1, 2}, {first + 1, 2, 1}, {first + 3, 1, 0}};
    for (const Step& s : steps) {
        // The steps must run in date order, since each one builds on the check-in day stored by
        // the step before.
        set_day(s.day, 5);
        ASSERT_TRUE(LiveOps::can_checkin());
        Json r = LiveOps::claim_checkin();
        EXPECT_EQ(r["streak"], s.streak);
        EXPECT_EQ(json::get_int(r, "medals", 0), s.medals);
        EXPECT_EQ(LiveOps::streak(), s.streak);
        EXPECT_FALSE(LiveOps::can_checkin());
        // A second claim on the same day returns an empty record and pays nothing, which the saved
        // total at the end confirms.
        EXPECT_EQ(LiveOps::claim_checkin(), Json::object());
    }
    EXPECT_EQ(LiveOps::checkin_count(), 3);
    EXPECT_EQ(LiveOps::checkin_month_days(), (std::vector<int64_t>{1, 2, 4}));
    // The last check-in was on 4 October and it is now the 6th, so the streak already reads 0
    // before any new claim is made.
    set_day(first + 5);
    EXPECT_EQ(LiveOps::streak(), 0);
    // 2 + 1 + 0 medals from the three claims have reached the save on disk.
    EXPECT_EQ(json::get_int(*saved(), "medals", 0), 3);
}

TEST_F(LiveOpsTest, SeventhDayOfAnUnbrokenWeekPaysTheDayTheBonusAndTheMilestone) {
    const int64_t first = day_of(2026, 10, 1);
    // Six claims in a row bring the streak and the month's count to 6, one short of the first
    // milestone.
    for (int64_t i = 0; i < 6; ++i) {
        set_day(first + i, 1);
        LiveOps::claim_checkin();
    }
    int64_t medals = p().medals();
    int64_t charms = LiveOps::charms();
    // Empties the receipt of the first six days, so that the one taken at the end covers the
    // seventh day alone.
    LiveOps::take_receipt();
    set_day(first + 6, 1);
    Json r = LiveOps::claim_checkin();
    // The record's medals are row 7 plus the streak bonus, 8 + (7 - 1) = 14. The milestone's 5
    // medals are not in that sum; the record only names the milestone reached.
    EXPECT_EQ(r, (Json{{"medals", 8 + 6}, {"charms", 17}, {"streak", 7}, {"milestone", 7}}));
    EXPECT_EQ(p().medals() - medals, 8 + 6 + 5);
    EXPECT_EQ(LiveOps::charms() - charms, 17);
    // The receipt, unlike the record, adds up everything paid: 8 + 6 + 5 = 19 medals.
    EXPECT_EQ(LiveOps::take_receipt(), (Json{{"medals", 19}, {"charms", 17}}));
}

TEST_F(LiveOpsTest, FourteenthCheckinWithTheFrameOwnedConvertsIt) {
    const int64_t first = day_of(2026, 10, 1);
    // Must come before the check-ins, so that the frame is already owned when the 14th one hands
    // it out.
    LiveOps::give_item("frame_ember");
    // Every other day: the streak stays at 1, the month's count still reaches 14.
    for (int64_t i = 0; i < 14; ++i) {
        // The claims fall on 1, 3, 5 and so on up to 27 October, all inside one month; crossing
        // into November would restart the count.
        set_day(first + 2 * i, 1);
        Json r = LiveOps::claim_checkin();
        ASSERT_EQ(r["streak"], 1);
    }
    Json receipt = LiveOps::take_receipt();
    // Milestones go by the number of check-ins in the month, so the 14th pays out even with a
    // streak of 1. The frame is then listed as a duplicate.
    EXPECT_EQ(receipt["dupes"], Json::array({"frame_ember"}));
    EXPECT_EQ(LiveOps::checkin_month_count(), 14);
}

TEST_F(LiveOpsTest, SettingTheClockBackNeverPaysADayAgain) {
    const int64_t today = day_of(2026, 10, 10);
    set_day(today);
    ASSERT_FALSE(LiveOps::claim_checkin().empty());
    Json before = d()["checkin"];
    int64_t medals = p().medals();
    int64_t charms = LiveOps::charms();
    // Yesterday, a day in the previous month and day 0 are all refused, because a claim needs a
    // check-in day later than the last one paid.
    for (int64_t back : {today - 1, today - 30, int64_t{0}}) {
        set_day(back);
        EXPECT_FALSE(LiveOps::can_checkin()) << back;
        EXPECT_EQ(LiveOps::claim_checkin(), Json::object()) << back;
    }
    set_day(today - 2);
    EXPECT_FALSE(LiveOps::can_checkin());
    // The refused claims must leave the whole record as it was. Had the step back to September
    // switched the month, the days already claimed in October would be lost.
    EXPECT_EQ(d()["checkin"], before);
    EXPECT_EQ(p().medals(), medals);
    EXPECT_EQ(LiveOps::charms(), charms);

    set_day(today + 1);
    Json r = LiveOps::claim_checkin();
    // The last paid day is still 10 October, so the 11th follows on from it and the streak becomes
    // 2.
    EXPECT_EQ(r["streak"], 2);
    EXPECT_EQ(LiveOps::checkin_month_days(), (std::vector<int64_t>{10, 11}));
}

TEST_F(LiveOpsTest, SupplyChestOpensEveryFourHours) {
    EXPECT_TRUE(LiveOps::supply_ready());
    Json r = LiveOps::claim_supply();
    ASSERT_FALSE(r.empty());
    // The contents are drawn, so only the ranges are checked: 3 to 6 medals and 10 to 25 charms
    // without a streak.
    EXPECT_GE(r["medals"].get<int64_t>(), 3);
    EXPECT_LE(r["medals"].get<int64_t>(), 6);
    EXPECT_GE(r["charms"].get<int64_t>(), 10);
    EXPECT_LE(r["charms"].get<int64_t>(), 25);
    EXPECT_EQ(p().medals(), r["medals"].get<int64_t>());
    EXPECT_EQ(json::get_int(json::get_object(*saved(), "supply"), "opened"), 1);

    EXPECT_EQ(LiveOps::supply_left(), 4 * HOUR);
    EXPECT_EQ(LiveOps::claim_supply(), Json::object());
    set_time(at(MONDAY, 15));
    // The chest was opened at 12:00, so at 15:00 one of the four hours is left, and at 16:00 sharp
    // it is ready again.
    EXPECT_EQ(LiveOps::supply_left(), HOUR);
    EXPECT_FALSE(LiveOps::supply_ready());
    // A clock set back never makes the wait longer than four hours.
    set_time(at(MONDAY - 3, 12));
    // Three days back, the plain difference would be 76 hours; the wait is cut to the full four.
    EXPECT_EQ(LiveOps::supply_left(), 4 * HOUR);
    set_time(at(MONDAY, 16));
    EXPECT_TRUE(LiveOps::supply_ready());
}

TEST_F(LiveOpsTest, SupplyDrawFollowsTheOpeningTimeAndTheStreakAddsCharms) {
    // The clock stands still for both claims below, which is what makes the two draws comparable.
    const int64_t opening = at(MONDAY, 12);
    Json plain = LiveOps::claim_supply();
    // The same opening time draws the same chest; a streak of 3 or more adds 5 charms.
    load_json(Json{{"checkin", {{"last", LiveOps::checkin_day()}, {"streak", 3}}}});
    // Loading replaced the saved data, including the last opening, so the chest can be claimed
    // again; the clock itself must not have moved, or the draw would differ.
    ASSERT_EQ(Clock::unix_time(), opening);
    Json boosted = LiveOps::claim_supply();
    // The streak adds to the charms only, on top of the same draw.
    EXPECT_EQ(boosted["medals"], plain["medals"]);
    EXPECT_EQ(boosted["charms"].get<int64_t>(), plain["charms"].get<int64_t>() + 5);

    // With the last opening at 0 the chest is ready at once.
    load_json(Json{{"supply", {{"last", 0}, {"opened", 4}}}});
    // The number of chests opened so far, 4 here, plays no part in the wait; the time since the
    // last opening decides.
    EXPECT_TRUE(LiveOps::supply_ready());
}

} // namespace

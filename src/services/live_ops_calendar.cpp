// Day arithmetic, the daily check-in with its monthly calendar, streak and milestones, and the supply chest.

#include <algorithm>

#include "data/server_clock.h"
#include "engine/core/calendar.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "services/live_ops.h"
#include "services/profile.h"

namespace {

// The calendar half works on local day numbers, the check-in on days that turn at UTC+7, and the
// supply chest on plain UTC seconds, so a value from one clock must not be compared with
// another's. Both claims follow the same order: test that the claim is open, write the record,
// grant the reward, save, and return the reward for display. The check-in streak also feeds the
// chest, where it adds charms.
constexpr int64_t DAY_SECONDS = 86400;

// Check-in milestones by the number of check-ins in the month; the 28th pays the month's tower look.
struct CheckinMilestone {
    int64_t count;
    RewardRow reward;
};
// The row for 28 carries no reward because checkin_milestone fills it in by month, but it must
// stay in the table or the lookup would not match 28.
constexpr CheckinMilestone CHECKIN_MILESTONES[] = {
    {7, {5, 0, 0, ""}},
    {14, {0, 0, 0, "frame_ember"}},
    {21, {10, 0, 0, ""}},
    {28, {}},
};

} // namespace

// Picked by day of the month, not by how often the player checked in: days 7, 14, 21 and 28 pay
// the last row.
const std::array<RewardRow, 7> LiveOps::CHECKIN_7 = {{
    {2, 0, 0, ""},
    {0, 7, 0, ""},
    {3, 0, 0, ""},
    {0, 10, 0, ""},
    {4, 0, 0, ""},
    {0, 13, 0, ""},
    {8, 17, 0, ""},
}};

const std::array<std::string_view, 12> LiveOps::CHECKIN_TSKINS = {
    "tskin_void_archer",  "tskin_holy_gatling", "tskin_sakura_sniper",    "tskin_modern_cannon",
    "tskin_void_mortar",  "tskin_holy_flame",   "tskin_halloween_archer", "tskin_modern_lightning",
    "tskin_sakura_curse", "tskin_void_frost",   "tskin_holy_sniper",      "tskin_halloween_gatling",
};

// ---- calendar -----------------------------------------------------------------------------------------------------

int64_t LiveOps::day() {
    // The same date as GameModes::today, without the round trip through its text.
    return ServerClock::local_day();
}

int64_t LiveOps::week() {
    return cal::week_number(day());
}

LiveDate LiveOps::date_of(int64_t d) {
    // Day 0 is a Thursday: cal gives 3, stored as 4. Sunday goes from 6 to 0.
    cal::Date c = cal::civil_from_days(d);
    // cal counts weekdays from Monday; the date record counts from Sunday.
    return {c.year, c.month, c.day, (cal::weekday(d) + 1) % 7};
}

// At 22:00 local time, tomorrow is 86400 - 79200 = 7200 seconds away. Today and earlier days come
// out at or below zero and are raised to 0.
int64_t LiveOps::seconds_until_day(int64_t d) {
    int64_t past_midnight = cal::floor_mod(ServerClock::local_now(), DAY_SECONDS);
    return std::max<int64_t>(0, (d - day()) * DAY_SECONDS - past_midnight);
}

int64_t LiveOps::checkin_day() {
    // Adding the offset before the division makes the day turn at 17:00 UTC.
    return cal::floor_div(ServerClock::utc_now() + CHECKIN_UTC_OFFSET_HOURS * 3600, DAY_SECONDS);
}

LiveDate LiveOps::checkin_date(int64_t d) {
    return date_of(d >= 0 ? d : checkin_day());
}

std::string LiveOps::_month_key(const LiveDate& date) {
    return fmt("%04d-%02d", date.year, date.month);
}

int LiveOps::days_in_month(int64_t year, int month) {
    if (month == 2) {
        return cal::is_leap(year) ? 29 : 28;
    }
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

// ---- check-in -----------------------------------------------------------------------------------------------------

Json& LiveOps::_checkin() {
    return _rec("checkin");
}

int64_t LiveOps::checkin_count() {
    return std::max<int64_t>(0, json::get_int(_checkin(), "count", 0));
}

std::vector<int64_t> LiveOps::checkin_month_days() {
    std::vector<int64_t> out;
    const Json& c = _checkin();
    // A record left from an earlier month reads as empty here and is left as it is; claim_checkin
    // replaces it on the next claim.
    if (json::get_string(c, "month", "") != _month_key(checkin_date())) {
        return out;
    }
    for (const Json& v : json::get_array(c, "days")) {
        if (v.is_number()) {
            out.push_back(json::to_int(v, 0));
        }
    }
    return out;
}

int64_t LiveOps::checkin_month_count() {
    return static_cast<int64_t>(checkin_month_days().size());
}

Json LiveOps::checkin_reward(int64_t day_of_month) {
    // Day 8 gives index 0 again, and day 31 gives 30 mod 7 = 2, the third row.
    return CHECKIN_7[static_cast<size_t>(cal::floor_mod(day_of_month - 1, 7))].record();
}

Json LiveOps::checkin_milestone(int64_t m) {
    for (const CheckinMilestone& row : CHECKIN_MILESTONES) {
        if (row.count != m) {
            continue;
        }
        // The look follows the current check-in month, so March (3) takes index 2 of
        // CHECKIN_TSKINS.
        if (m == 28) {
            int month = checkin_date().month;
            return Json{{"item", std::string(CHECKIN_TSKINS[static_cast<size_t>(cal::floor_mod(month - 1, 12))])}};
        }
        return row.reward.record();
    }
    return Json::object();
}

bool LiveOps::can_checkin() {
    // Only a later day opens a check-in: a clock set back (or a wrong server time) must not pay a day twice.
    return checkin_day() > json::get_int(_checkin(), "last", -1);
}

int64_t LiveOps::streak() {
    const Json& c = _checkin();
    // A last claim today or yesterday keeps the streak alive. With a last claim on day 100 it
    // still counts on day 101 and reads 0 from day 102.
    if (json::get_int(c, "last", -1) < checkin_day() - 1) {
        return 0;
    }
    return std::max<int64_t>(0, json::get_int(c, "streak", 0));
}

int64_t LiveOps::streak_bonus(int64_t n) {
    // The first day adds nothing, the second adds 1, and from the eleventh on the bonus stays at
    // 10.
    return std::clamp<int64_t>(n - 1, 0, STREAK_CAP);
}

Json LiveOps::claim_checkin() {
    if (!can_checkin()) {
        return Json::object();
    }
    int64_t today = checkin_day();
    LiveDate date = checkin_date(today);
    std::string month = _month_key(date);
    // Read before "last" is overwritten below, since streak() judges by it whether the run was
    // broken.
    int64_t n = sat_add(streak(), 1);
    int64_t count = sat_add(checkin_count(), 1);

    Json& c = _checkin();
    if (json::get_string(c, "month", "") != month || !c["days"].is_array()) {
        c["month"] = month;
        c["days"] = Json::array();
    }
    c["streak"] = n;
    c["last"] = today;
    c["count"] = count;
    c["days"].push_back(date.day);
    size_t in_month = c["days"].size();

    Json reward = checkin_reward(date.day);
    // On the 14th with a stored streak of 4, n is 5 and the bonus 4, so the row of 8 medals and 17
    // charms pays 12 and 17. Rows without medals lack the key, hence the default of 0.
    if (int64_t bonus = streak_bonus(n); bonus > 0) {
        reward["medals"] = json::get_int(reward, "medals", 0) + bonus;
    }
    reward["streak"] = n;
    grant(reward);
    Json milestone = checkin_milestone(static_cast<int64_t>(in_month));
    if (!milestone.empty()) {
        grant(milestone);
        // Only the number goes into the returned reward; the milestone's own prize has been
        // granted separately above.
        reward["milestone"] = in_month;
    }
    _save();
    return reward;
}

// ---- supply chest -------------------------------------------------------------------------------------------------

int64_t LiveOps::supply_left() {
    const int64_t span = SUPPLY_HOURS * 3600;
    int64_t last = json::get_int(_rec("supply"), "last", 0);
    // The upper bound keeps the wait within four hours even if the clock was set back after the
    // last opening. A profile that never opened the chest has last 0 and is ready.
    return std::clamp<int64_t>(sat_add(last, span) - ServerClock::utc_now(), 0, span);
}

bool LiveOps::supply_ready() {
    return supply_left() == 0;
}

Json LiveOps::claim_supply() {
    if (!supply_ready()) {
        return Json::object();
    }
    int64_t now = ServerClock::utc_now();
    // Seeded by the current second, so the draws depend on the moment of opening. Medals are drawn
    // before charms; swapping the two calls would change what a given second pays.
    Rng rng(string_hash(fmt("supply_%d", now)));
    int64_t medals = rng.randi_range(3, 6);
    int64_t charms_won = rng.randi_range(10, 25);
    if (streak() >= 3) {
        charms_won += 5;
    }
    Json& s = _rec("supply");
    s["last"] = now;
    s["opened"] = sat_add(std::max<int64_t>(0, json::get_int(s, "opened", 0)), 1);
    Json reward = {{"medals", medals}, {"charms", charms_won}};
    grant(reward);
    _save();
    return reward;
}

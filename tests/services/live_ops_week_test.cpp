// Eight days of a player on a fake clock, every four hours: the server-corrected clock runs ahead of the device,
// the device sits at UTC−5, so the local day (quests, events, wheel) and the check-in day (UTC+7) turn at
// different hours.

#include <set>

#include "services/live_ops_fixture.h"

namespace {

class LiveOpsWeekTest : public LiveOpsTest {
protected:
    static constexpr int TZ_MINUTES = -300;
    static constexpr int64_t STEP = 4 * HOUR;

    int64_t quest_xp = 0;

    // What a player does at one visit: a few won nights, then every claim the screens offer.
    void visit() {
        LiveOps::events_badge();
        LiveOps::pass_badge();
        if (LiveOps::can_checkin()) {
            ASSERT_FALSE(LiveOps::claim_checkin().empty());
        }
        if (LiveOps::supply_ready()) {
            ASSERT_FALSE(LiveOps::claim_supply().empty());
        }
        if (LiveOps::can_spin_free()) {
            ASSERT_EQ(LiveOps::spin_x(1).size(), 1u);
        }
        for (int night = 0; night < 2; ++night) {
            for (int k = 0; k < 40; ++k) {
                p().add_kill("enemy_wraith", k == 0);
            }
            p().record_night("plain", night + 1, 3);
            p().stat_add("hero_skills", 2);
            p().stat_add("towers_built", 5);
            LiveOps::on_night_won(3);
        }
        for (bool weekly : {false, true}) {
            Json list = weekly ? LiveOps::weekly_quests() : LiveOps::daily_quests();
            for (Json& q : list) {
                if (LiveOps::claim_quest(q, weekly)) {
                    quest_xp += weekly ? LiveOps::WEEKLY_REWARD : LiveOps::DAILY_REWARD;
                }
            }
        }
        for (const EventInstance& e : LiveOps::active_events()) {
            Json list = LiveOps::event_quests(e);
            for (Json& q : list) {
                LiveOps::claim_equest(e, q);
            }
            LiveOps::claim_event(e);
            if (LiveOps::shop_left(e, "spin") > 0) {
                LiveOps::buy_event_item(e, "spin");
            }
        }
        LiveOps::claim_all();
        LiveOps::take_receipt();
    }
};

TEST_F(LiveOpsWeekTest, AWeekOfVisitsKeepsEveryDailyAndWeeklyRuleInStep) {
    // Local Monday 00:00 at UTC−5 is 05:00 UTC; the device clock runs three days behind the server's.
    const int64_t first = at(MONDAY, 5);
    Clock::set_fake_tz_minutes(TZ_MINUTES);
    set_time(first - 3 * DAY_SECONDS);
    ServerClock::get()->set_server_time(first);
    ASSERT_EQ(LiveOps::day(), MONDAY);

    std::set<int64_t> local_days;
    std::set<int64_t> checkin_days;
    std::set<std::vector<std::string>> daily_draws;
    int64_t first_weekend_day = -1;
    int steps = 0;
    for (int64_t t = first; t < first + 8 * DAY_SECONDS; t += STEP, ++steps) {
        if (t > first) {
            Clock::advance_msec(STEP * 1000);
        }
        ASSERT_EQ(ServerClock::utc_now(), t);
        const int64_t today = LiveOps::day();
        local_days.insert(today);
        checkin_days.insert(LiveOps::checkin_day());
        ASSERT_NO_THROW(visit()) << "at " << t;

        // Quests belong to today and this week.
        const Json& quests = d()["quests"];
        EXPECT_EQ(quests["day"], today);
        EXPECT_EQ(quests["week"], LiveOps::week());
        std::vector<std::string> ids;
        for (const Json& q : quests["daily"]) {
            ids.push_back(json::get_string(q, "id"));
        }
        EXPECT_EQ(ids.size(), LiveOps::DAILY_COUNT);
        daily_draws.insert(ids);

        // The weekly event turns on Monday; the weekend runs Friday to Sunday only.
        std::vector<EventInstance> events = LiveOps::active_events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0].key, today < MONDAY + 7 ? "w2962" : "w2963");
        EXPECT_EQ(events[0].id, today < MONDAY + 7 ? "boss_hunt" : "charm_rain");
        int weekday = LiveOps::date_of(today).weekday;
        bool weekend = events.size() > 1 && events[1].id == "weekend";
        EXPECT_EQ(weekend, weekday == 5 || weekday == 6 || weekday == 0) << "day " << today;
        if (weekend && first_weekend_day < 0) {
            first_weekend_day = today;
        }
        EXPECT_EQ(LiveOps::weekend_mod() != nullptr, weekend);

        // Everything that could be claimed at this visit was.
        EXPECT_FALSE(LiveOps::can_checkin());
        EXPECT_FALSE(LiveOps::can_spin_free());
        EXPECT_EQ(LiveOps::supply_left(), LiveOps::SUPPLY_HOURS * HOUR);
        EXPECT_FALSE(LiveOps::tiers_claimable());
    }

    EXPECT_EQ(steps, 48);
    EXPECT_EQ(local_days.size(), 8u);
    EXPECT_EQ(first_weekend_day, MONDAY + 4);
    EXPECT_GT(daily_draws.size(), 1u);
    // A check-in every check-in day: an unbroken streak, the seventh of the month paid its milestone.
    EXPECT_EQ(checkin_days.size(), 9u);
    EXPECT_EQ(LiveOps::checkin_count(), 9);
    EXPECT_EQ(LiveOps::streak(), 9);
    EXPECT_EQ(LiveOps::checkin_month_count(), 9);
    // The chest was ready at every visit, four hours apart.
    EXPECT_EQ(json::get_int(d()["supply"], "opened"), steps);
    EXPECT_EQ(json::get_int(d()["wheel"], "total"), 8);
    // Pass XP came only from the quests claimed.
    EXPECT_GT(quest_xp, 0);
    EXPECT_EQ(LiveOps::pass_xp(), quest_xp);
    EXPECT_GE(LiveOps::charms(), 0);
    EXPECT_GE(LiveOps::banked_shards("boss_hunt"), 0);
    // The whole state survives a restart from the saved file.
    ASSERT_TRUE(p().save());
    Json before = d();
    start(Clock::unix_time());
    EXPECT_EQ(nlohmann::json::parse(json::dump(d())), nlohmann::json::parse(json::dump(before)));
}

} // namespace

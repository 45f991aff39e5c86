// Timed events: the schedule, milestones, the shard wallet and older profiles, the event shop and event quests.

#include "data/game_modes.h"
#include "services/live_ops_fixture.h"

namespace {

// Flattens each instance to "id/key", so a whole day's schedule compares as one list and a wrong
// id, key or order shows up in the failure message.
std::vector<std::string> described(const std::vector<EventInstance>& events) {
    std::vector<std::string> out;
    for (const EventInstance& e : events) {
        out.push_back(e.id + "/" + e.key);
    }
    return out;
}

// Each test begins on the fixture's Monday noon, when boss_hunt is the weekly event and the
// weekend event is still closed.
class LiveOpsEventsTest : public LiveOpsTest {
protected:
    // The running instance of an id on the current day.
    static EventInstance running(std::string_view id) {
        for (const EventInstance& e : LiveOps::active_events()) {
            if (e.id == id) {
                return e;
            }
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and the test carries on with an empty instance.
        ADD_FAILURE() << "not running: " << id;
        return {};
    }
};

// The order of the list is checked too: weekly event, then weekend, then festival. The weekly ids
// fit a rotation of seven by week number: 2962 mod 7 = 1 is boss_hunt, while 2933 and 2975, both
// divisible by 7, are blood_week.
TEST_F(LiveOpsEventsTest, ScheduleRunsTheWeeklyEventTheWeekendFromFridayAndTheFestivals) {
    struct Case {
        int y, m, d;
        std::vector<std::string> events;
    };
    // The dates sit on the edges of the ranges. 8 October is a Thursday without the weekend event,
    // the 9th a Friday with it. End days are inclusive: halloween still runs on 31 October and is
    // gone on 1 November, and lunar ends on 13 February, the day before valentine starts.
    const Case cases[] = {
        {2026, 10, 5, {"boss_hunt/w2962"}},
        {2026, 10, 8, {"boss_hunt/w2962"}},
        {2026, 10, 9, {"boss_hunt/w2962", "weekend/we2962"}},
        {2026, 10, 11, {"boss_hunt/w2962", "weekend/we2962"}},
        {2026, 10, 15, {"charm_rain/w2963", "halloween/halloween2026"}},
        {2026, 10, 31, {"streak/w2965", "weekend/we2965", "halloween/halloween2026"}},
        {2026, 11, 1, {"streak/w2965", "weekend/we2965"}},
        {2027, 1, 3, {"shards/w2974", "weekend/we2974", "winter/winter2026"}},
        {2027, 1, 5, {"blood_week/w2975", "winter/winter2026"}},
        {2027, 1, 6, {"blood_week/w2975"}},
        {2027, 2, 13, {"wanted/w2980", "weekend/we2980", "lunar/lunar2027"}},
        {2027, 2, 14, {"wanted/w2980", "weekend/we2980", "valentine/valentine2027"}},
        {2026, 3, 20, {"blood_week/w2933", "weekend/we2933", "sakura/sakura2026"}},
        {2026, 4, 5, {"charm_rain/w2935", "weekend/we2935", "sakura/sakura2026"}},
        {2026, 4, 6, {"elite_hunt/w2936"}},
    };
    for (const Case& c : cases) {
        set_day(day_of(c.y, c.m, c.d));
        EXPECT_EQ(described(LiveOps::active_events()), c.events) << c.y << "-" << c.m << "-" << c.d;
    }
}

// The key takes the year of the start day, so on 3 January 2027 the event is still winter2026 and
// progress filed under that key is not split at New Year.
TEST_F(LiveOpsEventsTest, FestivalCrossingTheNewYearKeepsTheYearItStarted) {
    set_day(day_of(2027, 1, 3));
    EventInstance winter = running("winter");
    EXPECT_EQ(winter.start, day_of(2026, 12, 15));
    EXPECT_EQ(winter.end, day_of(2027, 1, 5));
    EXPECT_EQ(LiveOps::event_goals(winter).size(), 5u);

    // The first date is the day of asking; the s and e dates are the expected first and last day
    // of the next festival.
    struct Case {
        int y, m, d;
        const char* id;
        int sy, sm, sd, ey, em, ed;
    };
    // A festival that is already running is passed over: on 20 December winter has begun, so the
    // answer is lunar in the following year.
    const Case cases[] = {
        {2027, 1, 6, "lunar", 2027, 1, 28, 2027, 2, 13},   {2026, 10, 5, "halloween", 2026, 10, 15, 2026, 10, 31},
        {2026, 11, 1, "winter", 2026, 12, 15, 2027, 1, 5}, {2026, 12, 20, "lunar", 2027, 1, 28, 2027, 2, 13},
        {2026, 2, 14, "sakura", 2026, 3, 20, 2026, 4, 5},
    };
    for (const Case& c : cases) {
        set_day(day_of(c.y, c.m, c.d));
        std::optional<EventInstance> next = LiveOps::next_seasonal();
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->id, c.id) << c.y << "-" << c.m << "-" << c.d;
        // An upcoming festival is returned with an empty key, so unlike a running instance it does
        // not name a record under "events".
        EXPECT_EQ(next->key, "");
        EXPECT_EQ(next->start, day_of(c.sy, c.sm, c.sd));
        EXPECT_EQ(next->end, day_of(c.ey, c.em, c.ed));
    }
}

// Kind 1 is a weekly event, 2 the weekend and 3 a festival. An id that is not known falls back to
// kind 1 and is not seasonal.
TEST_F(LiveOpsEventsTest, KindsAndTheBattleQuestions) {
    struct Case {
        const char* id;
        int kind;
        bool seasonal;
    };
    for (const Case& c : {Case{"weekend", 2, false}, Case{"winter", 3, true}, Case{"valentine", 3, true},
                          Case{"blood_week", 1, false}, Case{"unknown", 1, false}}) {
        EXPECT_EQ(LiveOps::event_kind(c.id), c.kind) << c.id;
        EXPECT_EQ(LiveOps::is_seasonal(c.id), c.seasonal) << c.id;
    }
    EXPECT_TRUE(LiveOps::event_active("boss_hunt"));
    EXPECT_FALSE(LiveOps::event_active("weekend"));
    EXPECT_FALSE(LiveOps::event_active("wanted"));
    // Asked on a Monday, both calls answer for the weekend of the same week, Friday to Sunday,
    // although it is not open yet.
    EXPECT_EQ(LiveOps::weekend_open_day(), MONDAY + 4);
    EXPECT_EQ(LiveOps::weekend_end_day(), MONDAY + 6);
}

TEST_F(LiveOpsEventsTest, WeekendRuleAppliesFromFridayWhileBattleEventsAreOn) {
    // Thursday is the last day without a rule, so the gold modifier hands back its base of 1.0.
    set_day(MONDAY + 3);
    EXPECT_EQ(LiveOps::weekend_mod(), nullptr);
    EXPECT_DOUBLE_EQ(ItemDB::mod("mod_gold", 1.0, Json::object()), 1.0);
    // Week 2962: entry 2962 mod 5 = 2, "rich".
    set_day(MONDAY + 4);
    ASSERT_NE(LiveOps::weekend_mod(), nullptr);
    EXPECT_EQ(LiveOps::weekend_mod()->id, "rich");
    EXPECT_DOUBLE_EQ(ItemDB::mod("mod_gold", 1.0, Json::object()), 1.5);
    // With battle events off the run hands no weekend rule to the modifiers.
    GameStateOptions no_events;
    no_events.battle_events = false;
    // The restart keeps the faked time, so it is still Friday and the run option alone accounts
    // for the missing rule.
    start(Clock::unix_time(), no_events);
    EXPECT_EQ(GameState::get()->run_weekend_mod(), nullptr);
    EXPECT_DOUBLE_EQ(ItemDB::mod("mod_gold", 1.0, Json::object()), 1.0);
    // Restarting with default options turns battle events on again. The day is then Sunday of week
    // 2963, and 2963 mod 5 = 3 gives "horde".
    start(Clock::unix_time());
    set_day(MONDAY + 7 + 6);
    EXPECT_EQ(LiveOps::weekend_mod()->id, "horde");
}

// Follows one instance through partial progress, single and bulk claims, spending and overshoot.
// The wallet and the progress grow together but are separate: purchases lower the wallet, and the
// last goal caps the progress.
TEST_F(LiveOpsEventsTest, MilestonesFillWithShardsAndPayInOrder) {
    EventInstance e = running("boss_hunt");
    EXPECT_EQ(LiveOps::event_goals(e), (std::vector<int64_t>{10, 20, 30, 40, 50}));
    EXPECT_EQ(LiveOps::event_tier_reward(e, 3), (Json{{"medals", 8}, {"item", "con_spin"}}));
    EXPECT_EQ(LiveOps::event_tier_reward(e, 4), (Json{{"charms", 50}, {"item", "frame_blood"}}));

    LiveOps::add_shards(e, 25);
    // A negative amount is ignored rather than subtracted, so the wallet stays at 25.
    LiveOps::add_shards(e, -4);
    EXPECT_EQ(LiveOps::shards(e), 25);
    EXPECT_EQ(LiveOps::event_progress(e), 25);
    EXPECT_TRUE(LiveOps::event_claimable(e));
    // Tier indexes start at 0, so tier 2 needs 30 shards and is refused at 25. Tiers 0 and 1, at
    // 10 and 20, are within reach.
    EXPECT_FALSE(LiveOps::claim_event_tier(e, 2));
    EXPECT_FALSE(LiveOps::claim_event_tier(e, -1));
    EXPECT_TRUE(LiveOps::claim_event_tier(e, 0));
    EXPECT_FALSE(LiveOps::claim_event_tier(e, 0));
    EXPECT_EQ(LiveOps::charms(), 20);
    // Claims the reached tiers that are still open, here just tier 1 with its 4 medals. A second
    // call finds nothing to pay and returns false.
    EXPECT_TRUE(LiveOps::claim_event(e));
    EXPECT_FALSE(LiveOps::claim_event(e));
    EXPECT_FALSE(LiveOps::event_claimable(e));
    EXPECT_EQ(p().medals(), 4);
    // Read back from profile.json, which shows that the claims have reached the disk and not just
    // the memory.
    EXPECT_EQ((*saved())["events"]["w2962"]["tiers"], Json::array({0, 1}));

    // Spending shards leaves the progress where it is.
    ASSERT_TRUE(LiveOps::buy_event_item(e, "reroll"));
    EXPECT_EQ(LiveOps::shards(e), 15);
    EXPECT_EQ(LiveOps::event_progress(e), 25);

    // The wallet goes from 15 to 115, but progress stops at the last goal, 50. Done means that
    // goal is reached; claimed also needs the tiers to be paid out.
    LiveOps::add_shards(e, 100);
    EXPECT_EQ(LiveOps::event_progress(e), 50);
    EXPECT_TRUE(LiveOps::event_done(e));
    EXPECT_FALSE(LiveOps::event_claimed(e));
    // Empties the receipt of the earlier claims and the purchase, so the one read below lists what
    // the final claim paid. Tiers 2 to 4 are paid in ascending order, hence con_spin before
    // frame_blood.
    LiveOps::take_receipt();
    EXPECT_TRUE(LiveOps::claim_event(e));
    EXPECT_TRUE(LiveOps::event_claimed(e));
    EXPECT_TRUE(LiveOps::owns("frame_blood"));
    Json r = LiveOps::take_receipt();
    EXPECT_EQ(r["items"], Json::array({"con_spin", "frame_blood"}));
}

TEST_F(LiveOpsEventsTest, WeekendHasThreeMilestonesWithTheGrandRewardOnTheThird) {
    set_day(MONDAY + 5);
    EventInstance e = running("weekend");
    EXPECT_EQ(e.start, MONDAY + 4);
    EXPECT_EQ(e.end, MONDAY + 6);
    EXPECT_EQ(LiveOps::event_goals(e), (std::vector<int64_t>{10, 20, 30}));
    EXPECT_EQ(LiveOps::event_tier_reward(e, 0), (Json{{"charms", 20}}));
    EXPECT_EQ(LiveOps::event_tier_reward(e, 1), (Json{{"medals", 4}}));
    EXPECT_EQ(LiveOps::event_tier_reward(e, 2), (Json{{"medals", 20}, {"charms", 80}}));
}

TEST_F(LiveOpsEventsTest, EventShopRowsHaveTheirPricesAndLimits) {
    set_day(MONDAY + 4);
    EventInstance weekend = running("weekend");
    EXPECT_EQ(LiveOps::shop_cost(weekend, "excl"), 45);
    EXPECT_EQ(LiveOps::shop_item(weekend, "excl"), (Json{{"item", "tskin_sakura_archer"}}));
    EXPECT_EQ(LiveOps::shop_left(weekend, "excl"), 1);
    // One shard short of the price of 45: the purchase is refused and the wallet is left
    // untouched.
    LiveOps::add_shards(weekend, 44);
    EXPECT_FALSE(LiveOps::buy_event_item(weekend, "excl"));
    EXPECT_EQ(LiveOps::shards(weekend), 44);
    LiveOps::add_shards(weekend, 1);
    EXPECT_TRUE(LiveOps::buy_event_item(weekend, "excl"));
    EXPECT_EQ(LiveOps::shards(weekend), 0);
    EXPECT_TRUE(LiveOps::owns("tskin_sakura_archer"));
    EXPECT_EQ(LiveOps::shop_left(weekend, "excl"), 0);

    // Owned in any other way, the exclusive look shows nothing left.
    EventInstance weekly = running("boss_hunt");
    EXPECT_EQ(LiveOps::shop_cost(weekly, "excl"), 100);
    // Unlocking the set through the profile, without a purchase, is enough to use up the row's
    // stock of one.
    p().unlock_skin("halloween");
    EXPECT_EQ(LiveOps::shop_left(weekly, "excl"), 0);

    LiveOps::add_shards(weekly, 100);
    for (int i = 0; i < 5; ++i) {
        // Five spins take the wallet from 100 to 25, so one costs 15. The sixth is therefore
        // refused by the limit and not for lack of shards.
        ASSERT_TRUE(LiveOps::buy_event_item(weekly, "spin")) << i;
    }
    EXPECT_EQ(LiveOps::shop_left(weekly, "spin"), 0);
    EXPECT_FALSE(LiveOps::buy_event_item(weekly, "spin"));
    EXPECT_EQ(LiveOps::inv("con_spin"), 5);
    EXPECT_EQ(LiveOps::shards(weekly), 25);
    EXPECT_FALSE(LiveOps::buy_event_item(weekly, "gold"));
    EXPECT_EQ(LiveOps::shop_left(weekly, "gold"), 0);
    // Shards are the event's, not the instance's: the weekend's purchases did not touch boss_hunt's wallet.
    EXPECT_EQ(LiveOps::banked_shards("boss_hunt"), 25);
    EXPECT_EQ(LiveOps::banked_shards("weekend"), 0);
}

// Drawing quests stores them in the event's record under "q" plus the day number, such as "q20724"
// for the first case. Later calls on that day return the same list, which the repeated call
// checks.
TEST_F(LiveOpsEventsTest, ThemeQuestComesFirstAndItsMetricLeavesThePool) {
    struct Case {
        int64_t day;
        const char* event;
        const char* theme; // "" none
        // The pool quest that counts the same metric as the theme quest and so must not be drawn
        // beside it; "" when there is no theme.
        const char* left_out;
    };
    // Week 2961 runs blood_week (theme on nights_won), week 2967 runs shards (no theme), 2965 streak.
    const Case cases[] = {{MONDAY - 7, "blood_week", "eq_t_blood", "eq_win"},
                          {MONDAY + 35, "shards", "", ""},
                          {MONDAY + 21, "streak", "eq_t_streak", "eq_win"}};
    for (const Case& c : cases) {
        set_day(c.day);
        EventInstance e = running(c.event);
        Json list = LiveOps::event_quests(e);
        ASSERT_EQ(list.size(), 3u) << c.event;
        EXPECT_EQ(list, LiveOps::event_quests(e));
        std::vector<int64_t> pts;
        for (size_t i = 0; i < list.size(); ++i) {
            std::string id = json::get_string(list[i], "id");
            pts.push_back(LiveOps::equest_points(list[i]));
            // An empty theme string makes this false, so for the shards event the first quest must
            // come from the pool as well.
            if (i == 0 && *c.theme) {
                EXPECT_EQ(id, c.theme);
            } else {
                EXPECT_TRUE(id.starts_with("eq_") && !id.starts_with("eq_t_")) << id;
                EXPECT_NE(id, c.left_out);
            }
        }
        // Points go by position, not by quest: 3, 3 and 4 make 10 a day, with or without a theme.
        EXPECT_EQ(pts, (std::vector<int64_t>{3, 3, 4})) << c.event;
        EXPECT_TRUE(d()["events"][e.key].contains("q" + std::to_string(c.day)));
    }
}

TEST_F(LiveOpsEventsTest, CompletedEventQuestPaysItsShardsOnce) {
    EventInstance e = running("boss_hunt");
    Json list = LiveOps::event_quests(e);
    // A reference into the local list, so the claimed flag set by claim_equest can be seen here.
    // The third quest is used because it pays 4 points.
    Json& q = list[2];
    QuestDef def = LiveOps::equest_def(json::get_string(q, "id"));
    ASSERT_FALSE(def.id.empty());
    EXPECT_FALSE(LiveOps::equests_claimable(e));
    EXPECT_FALSE(LiveOps::claim_equest(e, q));
    // Progress is measured from the base stored with the quest, so adding the full target to the
    // metric completes it exactly.
    p().stat_add(def.metric, def.target);
    EXPECT_EQ(LiveOps::equest_progress(q), def.target);
    EXPECT_TRUE(LiveOps::equests_claimable(e));
    // The argument is an event kind: the finished quest belongs to a weekly event, so kind 1 has
    // something to claim and the weekend, kind 2, has not.
    EXPECT_TRUE(LiveOps::events_claimable(1));
    EXPECT_FALSE(LiveOps::events_claimable(2));
    EXPECT_TRUE(LiveOps::claim_equest(e, q));
    EXPECT_EQ(q["claimed"], true);
    EXPECT_FALSE(LiveOps::claim_equest(e, q));
    EXPECT_EQ(LiveOps::shards(e), 4);
    EXPECT_EQ(LiveOps::event_progress(e), 4);
    // An unknown quest id gets a definition with target 1 and shows no progress, even with a
    // stored base of -10.
    EXPECT_EQ(LiveOps::equest_def("eq_nothing").target, 1);
    EXPECT_EQ(LiveOps::equest_progress(Json{{"id", "eq_nothing"}, {"base", -10}}), 0);

    // The next day brings three new quests; yesterday's record stays but is no longer read.
    set_day(MONDAY + 1);
    Json tuesday = LiveOps::event_quests(e);
    for (const Json& t : tuesday) {
        EXPECT_EQ(t["claimed"], false);
    }
    EXPECT_TRUE(d()["events"]["w2962"].contains("q" + std::to_string(MONDAY)));
}

TEST_F(LiveOpsEventsTest, OlderWalletsAndCoinsAreConvertedOnce) {
    // Old balances are divided by ten and capped at 50: 730 would give 73 and becomes 50, 120
    // becomes 12. Text and negative amounts count as 0. The ewallet_v2 flag keeps a balance from
    // being divided again.
    load_json(Json{{"ewallet", {{"boss_hunt", 730}, {"streak", 120}, {"bad", "x"}, {"low", -15}}}});
    EXPECT_EQ(LiveOps::banked_shards("boss_hunt"), 50);
    EXPECT_EQ(LiveOps::banked_shards("streak"), 12);
    EXPECT_EQ(LiveOps::banked_shards("bad"), 0);
    EXPECT_EQ(LiveOps::banked_shards("low"), 0);
    EXPECT_EQ(d()["ewallet_v2"], true);
    EXPECT_EQ(LiveOps::banked_shards("boss_hunt"), 50);

    // With the flag already set, the 7 banked shards are kept as they are. Coins inside event
    // records are a separate leftover, converted at the same rate and cap when their event is read
    // or settled.
    load_json(Json{{"ewallet_v2", true},
                   {"ewallet", {{"boss_hunt", 7}}},
                   {"events",
                    {{"w2962", {{"id", "boss_hunt"}, {"coins", 250}}},
                     {"w2950", {{"id", "wanted"}, {"coins", 9000}}},
                     {"w2951", {{"id", "wanted"}, {"claimed", true}}}}}});
    EventInstance e = running("boss_hunt");
    EXPECT_EQ(LiveOps::shards(e), 7 + 25);
    // The second read must not add the 25 again, which is why the record's coins are set to 0 once
    // moved.
    EXPECT_EQ(LiveOps::shards(e), 7 + 25);
    EXPECT_EQ(d()["events"]["w2962"]["coins"], 0);
    EXPECT_EQ(LiveOps::banked_shards("wanted"), 0);
    // The finished event's 9000 coins reach the wallet of the id stored in its record, capped at
    // 50. The return value is 0 even though shards were moved.
    EXPECT_EQ(LiveOps::settle_events(), 0);
    EXPECT_EQ(LiveOps::banked_shards("wanted"), 50);

    // An older record marked as claimed has every milestone claimed.
    EventInstance old{"wanted", "w2951", MONDAY - 77, MONDAY - 71};
    EXPECT_TRUE(LiveOps::event_claimed(old));
    EXPECT_TRUE(LiveOps::event_tier_claimed(old, 4));
}

TEST_F(LiveOpsEventsTest, DamagedEventRecordsStartAfresh) {
    load_json(Json{{"events", {{"w2962", "broken"}}}, {"ewallet", Json::array()}});
    EventInstance e = running("boss_hunt");
    EXPECT_EQ(LiveOps::shards(e), 0);
    EXPECT_EQ(LiveOps::event_progress(e), 0);
    EXPECT_EQ(LiveOps::event_quests(e).size(), 3u);
    // The calls above have replaced the "broken" text with a proper record; indexing into a string
    // by key would throw. Now two fields inside the record are damaged, and they read as no tier
    // claimed and nothing bought.
    d()["events"]["w2962"]["tiers"] = "all";
    d()["events"]["w2962"]["bought"] = 4;
    EXPECT_FALSE(LiveOps::event_tier_claimed(e, 0));
    EXPECT_EQ(LiveOps::shop_left(e, "spin"), 5);
}

} // namespace

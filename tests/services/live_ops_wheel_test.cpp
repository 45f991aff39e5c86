// The fortune wheel (weights, pity, payment order, limits), boosts, the charms of a won night and the red dots.

#include "services/live_ops_fixture.h"

namespace {

class LiveOpsWheelTest : public LiveOpsTest {
protected:
    // A wheel that has turned `total` times, its free spin used, with tickets in hand.
    void wheel_at(int64_t total, int64_t tickets = 100) {
        // Called for its effect and not its answer: it brings the wheel record to the current day,
        // so that a later call does not renew the free spin marked as used below.
        LiveOps::can_spin_free();
        d()["wheel"]["total"] = total;
        // True means the free spin is spent, not that it is available.
        d()["wheel"]["free"] = true;
        d()["inv"]["con_spin"] = tickets;
    }
    // The default of −1 tells a missing key from a count of 0.
    int64_t wheel(const char* key) { return json::get_int(d()["wheel"], key, -1); }
};

// The draw from 1 to 100 is matched against running sums of the weights 30, 20, 18, 12, 9, 6, 4
// and 1, so segment 0 takes 1–30 and segment 7 only 100. On each tenth spin the draw runs over
// segments 5 to 7 alone, 6 + 4 + 1 = 11.
TEST_F(LiveOpsWheelTest, DrawWalksTheSegmentsByWeightAndThePityDrawsOnlyBigPrizes) {
    struct Case {
        int64_t total; // spins before this one
        int64_t draw;
        int index;
    };
    // Both edges of most segments are tried. On spin 10, draws 1 to 6 give segment 5 and 7 gives
    // 6; on spin 30, draw 11 gives 7. Spin 11 is back on the full range, where draw 1 gives
    // segment 0.
    const Case cases[] = {
        {0, 1, 0},   {0, 30, 0}, {0, 31, 1}, {0, 50, 1}, {0, 51, 2},  {0, 68, 2},  {0, 69, 3},
        {0, 80, 3},  {0, 81, 4}, {0, 89, 4}, {0, 90, 5}, {0, 95, 5},  {0, 96, 6},  {0, 99, 6},
        {3, 100, 7}, {9, 1, 5},  {9, 6, 5},  {9, 7, 6},  {19, 10, 6}, {29, 11, 7}, {10, 1, 0},
    };
    for (const Case& c : cases) {
        wheel_at(c.total);
        // The range must match the one spin() will use: a count of 9 makes this the tenth spin, so
        // 11.
        int64_t span = (c.total + 1) % LiveOps::WHEEL_PITY == 0 ? 11 : 100;
        Rng rng = rigged(c.draw, 1, span);
        EXPECT_EQ(LiveOps::spin(&rng), c.index) << "spin " << c.total + 1 << " draw " << c.draw;
        EXPECT_EQ(wheel("total"), c.total + 1);
    }
}

// The pity follows the all-time count, so a big prize on spin 4 does not put off the one due on
// spin 10.
TEST_F(LiveOpsWheelTest, EveryTenthSpinIsABigPrizeWhateverCameBefore) {
    bool small_seen = false;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        // Clears the wheel for each seed. The free spin is then marked used, and 30 tickets pay
        // for the 30 spins.
        d()["wheel"] = Json::object();
        wheel_at(0, 30);
        Rng rng(seed);
        for (int64_t n = 1; n <= 30; ++n) {
            // Counts the coming spin: 10 before spin 1, 1 before spin 10, and 10 again before spin
            // 11.
            EXPECT_EQ(LiveOps::spins_to_pity(), 10 - (n - 1) % 10);
            int index = LiveOps::spin(&rng);
            ASSERT_GE(index, 0);
            if (n % 10 == 0) {
                EXPECT_GE(index, 5) << "seed " << seed << " spin " << n;
            } else {
                // Guards the test itself: a wheel that gave nothing but big prizes would pass the
                // check above.
                small_seen = small_seen || index < 5;
            }
        }
    }
    EXPECT_TRUE(small_seen);
    // This counter is in the profile's stats, so clearing the wheel record between seeds does not
    // touch it.
    EXPECT_EQ(p().stat("wheel_spins"), 20 * 30);
}

TEST_F(LiveOpsWheelTest, SpinsPayWithTheFreeSpinThenTicketsThenCharmsUpToTheDailyLimit) {
    // Five paid spins cost 250, so at least 50 charms are left and the refusal at the end comes
    // from the daily limit, not from an empty purse.
    LiveOps::add_charms(300);
    LiveOps::add_inv("con_spin", 1);
    Rng rng(7);
    struct Step {
        int64_t tickets_after;
        int64_t cost;
        int64_t paid_left_after;
    };
    // Free spin, the ticket, then five paid spins.
    const Step steps[] = {{1, 0, 5}, {0, 0, 5}, {0, 50, 4}, {0, 50, 3}, {0, 50, 2}, {0, 50, 1}, {0, 50, 0}};
    for (const Step& s : steps) {
        int64_t before = LiveOps::charms();
        // Empties the receipt, so the one taken after the spin holds this prize only.
        LiveOps::take_receipt();
        ASSERT_GE(LiveOps::spin(&rng), 0);
        // The prize may be charms too.
        int64_t won = json::get_int(LiveOps::take_receipt(), "charms", 0);
        EXPECT_EQ(LiveOps::charms(), before - s.cost + won);
        EXPECT_EQ(LiveOps::inv("con_spin"), s.tickets_after);
        EXPECT_EQ(LiveOps::paid_spins_left(), s.paid_left_after);
        EXPECT_FALSE(LiveOps::can_spin_free());
    }
    EXPECT_EQ((*saved())["wheel"]["free"], true);
    EXPECT_GE(LiveOps::charms(), 50);
    EXPECT_FALSE(LiveOps::can_spin());
    // Kept to show that a refused spin changes nothing, neither the count nor the daily use.
    Json before = d()["wheel"];
    EXPECT_EQ(LiveOps::spin(&rng), -1);
    EXPECT_EQ(d()["wheel"], before);
    // One free spin, one ticket and five paid.
    EXPECT_EQ(wheel("total"), 7);

    // A new local day renews the free spin and the paid spins; the count of all time stays.
    set_day(MONDAY + 1, 0);
    EXPECT_TRUE(LiveOps::can_spin_free());
    EXPECT_EQ(LiveOps::paid_spins_left(), 5);
    EXPECT_EQ(wheel("total"), 7);
}

TEST_F(LiveOpsWheelTest, NothingToPayWithRefusesTheSpin) {
    wheel_at(4, 0);
    // One charm short of a paid spin, with the free spin used and no tickets.
    LiveOps::add_charms(49);
    EXPECT_FALSE(LiveOps::can_spin());
    EXPECT_EQ(LiveOps::spin(), -1);
    EXPECT_EQ(LiveOps::charms(), 49);
    EXPECT_EQ(wheel("total"), 4);
    // Ticket-only spins need a ticket even while the free spin is there.
    d()["wheel"]["free"] = false;
    // The third way to pay is shut off as well: no ticket means refusal, and the free spin is not
    // used up in its place.
    EXPECT_EQ(LiveOps::spin(nullptr, true), -1);
    EXPECT_TRUE(LiveOps::can_spin_free());
    EXPECT_GE(LiveOps::spin(), 0);
}

TEST_F(LiveOpsWheelTest, ScreenSpinsUseTheFreeSpinForOneAndTicketsOtherwise) {
    LiveOps::add_inv("con_spin", 4);
    LiveOps::add_charms(1000);
    // Several spins at once take tickets only. Four are held, so five are refused whole although
    // the free spin and 1000 charms are there, and no ticket is taken.
    EXPECT_FALSE(LiveOps::can_spin_x(5));
    EXPECT_EQ(LiveOps::tickets_short(5), 1);
    EXPECT_TRUE(LiveOps::spin_x(5).empty());
    EXPECT_EQ(LiveOps::inv("con_spin"), 4);
    EXPECT_FALSE(LiveOps::can_spin_x(0));

    Rng rng(3);
    // A single spin uses the free one first and leaves the tickets alone; the next single spin
    // takes a ticket.
    EXPECT_EQ(LiveOps::spin_x(1, &rng).size(), 1u);
    EXPECT_FALSE(LiveOps::can_spin_free());
    EXPECT_EQ(LiveOps::inv("con_spin"), 4);
    EXPECT_EQ(LiveOps::spin_x(1, &rng).size(), 1u);
    EXPECT_EQ(LiveOps::inv("con_spin"), 3);
    EXPECT_EQ(LiveOps::spin_x(3, &rng).size(), 3u);
    EXPECT_EQ(LiveOps::inv("con_spin"), 0);
    EXPECT_EQ(LiveOps::tickets_short(1), 1);
    // Unlike spin(), this does not fall back on charms, so the five paid spins of the day are
    // still there at the end.
    EXPECT_TRUE(LiveOps::spin_x(1, &rng).empty());
    EXPECT_EQ(LiveOps::paid_spins_left(), 5);
}

TEST_F(LiveOpsWheelTest, MixedSpinsFollowThePlan) {
    LiveOps::add_inv("con_spin", 2);
    LiveOps::add_charms(120);
    // One free, two tickets and 120 / 50 = 2 paid make five, one short of six. The plan still
    // reports the parts it could cover.
    SpinPlan six = LiveOps::spin_plan(6);
    EXPECT_EQ(six.free, 1);
    EXPECT_EQ(six.tickets, 2);
    EXPECT_EQ(six.paid, 2);
    EXPECT_FALSE(six.ok);
    // A plan that is not ok spins nothing, not even the part that could be paid.
    EXPECT_TRUE(LiveOps::spin_many(6).empty());
    SpinPlan five = LiveOps::spin_plan(5);
    EXPECT_TRUE(five.ok);
    EXPECT_EQ(five.charms, 100);
    EXPECT_FALSE(LiveOps::spin_plan(0).ok);

    LiveOps::take_receipt();
    Rng rng(11);
    std::vector<int> got = LiveOps::spin_many(5, &rng);
    ASSERT_EQ(got.size(), 5u);
    Json receipt = LiveOps::take_receipt();
    // The two paid spins cost 100; charms won on the way are added back from the receipt.
    EXPECT_EQ(LiveOps::charms(), 120 - 100 + json::get_int(receipt, "charms", 0));
    EXPECT_EQ(LiveOps::inv("con_spin"), 0);
    EXPECT_FALSE(LiveOps::can_spin_free());
    EXPECT_EQ(LiveOps::paid_spins_left(), 3);
}

TEST_F(LiveOpsWheelTest, TicketPurchasesStayWithinLimitsAndBalance) {
    // Exactly the price of 100 tickets at 45 charms each.
    LiveOps::add_charms(45 * 100);
    EXPECT_FALSE(LiveOps::buy_tickets(101));
    EXPECT_FALSE(LiveOps::buy_tickets(0));
    EXPECT_TRUE(LiveOps::buy_tickets(100));
    EXPECT_EQ(LiveOps::charms(), 0);
    EXPECT_EQ(LiveOps::inv("con_spin"), 100);
    EXPECT_EQ(json::get_int(json::get_object(*saved(), "inv"), "con_spin"), 100);
    // The balance is now 0, so one more ticket is refused and the count stays.
    EXPECT_FALSE(LiveOps::buy_tickets(1));
    EXPECT_EQ(LiveOps::inv("con_spin"), 100);
}

TEST_F(LiveOpsWheelTest, BoostsMultiplyEventsByTheRemoteConfiguration) {
    const int64_t now = at(MONDAY, 12);
    struct Case {
        int64_t day;
        Json section;
        int64_t medal_boost;
        int64_t charm_boost;
    };
    // The event's factor is multiplied by the remote one: charm_rain 2 × 3 = 6. Remote factors are
    // held between 1 and 5, so 9 medals in a doubled week give 2 × 5 = 10 and 0 charms count as 1.
    // The section has ended once the clock reaches "until", and a factor that is not a number
    // counts as 1.
    const Case cases[] = {
        {MONDAY, Json::object(), 1, 1},
        {MONDAY - 7, Json::object(), 2, 1}, // blood_week
        {MONDAY + 7, Json::object(), 1, 2}, // charm_rain
        {MONDAY + 7, {{"until", now + 3600}, {"charms", 3}}, 1, 6},
        {MONDAY - 7, {{"until", now + 3600}, {"medals", 9}, {"charms", 0}}, 10, 1},
        {MONDAY, {{"until", now}, {"medals", 4}}, 1, 1},
        {MONDAY, {{"until", now + 1}, {"medals", 4}, {"charms", "x"}}, 4, 1},
    };
    for (const Case& c : cases) {
        // Same hour of the day as `now`, moved by whole days; "until" moves with it.
        set_day(c.day);
        Json section = c.section;
        if (section.contains("until")) {
            section["until"] = json::get_int(section, "until") + (c.day - MONDAY) * DAY_SECONDS;
        }
        // An empty section is sent too, which clears the one of the case before.
        Net::get()->use_config({{"boost", section}});
        EXPECT_EQ(LiveOps::medal_boost(), c.medal_boost) << c.day << " " << c.section.dump();
        EXPECT_EQ(LiveOps::charm_boost(), c.charm_boost) << c.day << " " << c.section.dump();
    }
}

TEST_F(LiveOpsWheelTest, WonNightPaysCharmsByStarsBoostsAndDoubleNights) {
    struct Case {
        int stars;
        int64_t charms;
    };
    // Stars outside 0 to 3 are held to that range, so −4 pays like 0 and 9 like 3.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{3, 3}, Case{-4, 1}, Case{9, 3}}) {
        int64_t before = LiveOps::charms();
        EXPECT_EQ(LiveOps::on_night_won(c.stars), c.charms) << c.stars;
        EXPECT_EQ(LiveOps::charms() - before, c.charms);
    }
    // Charms of a won night go straight to the balance and leave nothing in the receipt.
    EXPECT_EQ(LiveOps::take_receipt(), Json::object());

    set_day(MONDAY + 7); // charm_rain
    Net::get()->use_config({{"boost", {{"until", at(MONDAY + 7, 13)}, {"charms", 3}}}});
    // Three stars pay 3, times 2 for the event, times 3 from the remote configuration.
    EXPECT_EQ(LiveOps::on_night_won(3), 18);
    // A doubled night uses up one of these and pays 18 × 2 = 36. After two the pay is 18 again and
    // the count stops at 0.
    d()["double_left"] = 2;
    EXPECT_EQ(LiveOps::on_night_won(3), 36);
    EXPECT_EQ(d()["double_left"], 1);
    EXPECT_EQ(LiveOps::on_night_won(3), 36);
    EXPECT_EQ(LiveOps::on_night_won(3), 18);
    EXPECT_EQ(d()["double_left"], 0);
}

TEST_F(LiveOpsWheelTest, WonNightsOfThemedCampaignsAreCounted) {
    struct Case {
        const char* campaign;
        int64_t halloween;
        int64_t sakura;
    };
    for (const Case& c : {Case{"pumpkin", 1, 0}, Case{"blossom", 0, 1}, Case{"plain", 0, 0}, Case{"missing", 0, 0}}) {
        // Clears the counters, so each campaign is counted from 0.
        p().data["stats"] = Json::object();
        GameState::get()->campaign = c.campaign;
        LiveOps::on_night_won(2);
        EXPECT_EQ(p().stat("halloween_nights"), c.halloween) << c.campaign;
        EXPECT_EQ(p().stat("sakura_nights"), c.sakura) << c.campaign;
        EXPECT_EQ(p().stat("charms_earned"), 2) << c.campaign;
    }
}

// Each step removes one reason for the badge, so the next check shows the following reason on its
// own.
TEST_F(LiveOpsWheelTest, EventsBadgeAsksCheckinThenFreeSpinThenEvents) {
    EXPECT_TRUE(LiveOps::events_badge());
    LiveOps::claim_checkin();
    EXPECT_TRUE(LiveOps::events_badge());
    LiveOps::spin();
    EXPECT_FALSE(LiveOps::events_badge());
    EventInstance e = LiveOps::active_events()[0];
    // Reading the event's quests first fixes their bases; only then does adding the target
    // complete this one.
    Json q = LiveOps::event_quests(e)[1];
    QuestDef def = LiveOps::equest_def(json::get_string(q, "id"));
    p().stat_add(def.metric, def.target);
    EXPECT_TRUE(LiveOps::events_badge());
    EXPECT_TRUE(LiveOps::claim_equest(e, q));
    EXPECT_FALSE(LiveOps::events_badge());
    // Shards alone can light the badge too, once they reach a reward not yet claimed.
    LiveOps::add_shards(e, 10);
    EXPECT_TRUE(LiveOps::events_badge());
    EXPECT_TRUE(LiveOps::events_claimable(1));
    EXPECT_FALSE(LiveOps::events_claimable(3));
}

TEST_F(LiveOpsWheelTest, PassBadgeShowsClaimableTiersOrDoneQuests) {
    EXPECT_FALSE(LiveOps::pass_badge());
    Json q = LiveOps::daily_quests()[0];
    const QuestDef* def = LiveOps::quest_def(json::get_string(q, "id"));
    // The quest was drawn above, so the target counts in full from its base.
    p().stat_add(def->metric, def->target);
    EXPECT_TRUE(LiveOps::missions_badge());
    EXPECT_TRUE(LiveOps::pass_badge());
    ASSERT_TRUE(LiveOps::claim_quest(q, false));
    EXPECT_FALSE(LiveOps::missions_badge());
    EXPECT_FALSE(LiveOps::pass_badge());
    // Tops the XP up to exactly 1000, the first tier, whatever the quest paid.
    LiveOps::add_xp(1000 - LiveOps::pass_xp());
    EXPECT_TRUE(LiveOps::tiers_claimable());
    EXPECT_TRUE(LiveOps::pass_badge());
}

} // namespace

// The battle pass: seasons and their roll, tiers from XP, purchases, both tracks and claim-all.

#include "services/live_ops_fixture.h"

namespace {

class LiveOpsPassTest : public LiveOpsTest {
protected:
    void give_medals(int64_t n) { p().add_medals(n); }
    // Writes the XP straight into the record instead of going through add_xp, so a test can stand
    // at an exact point. A tier takes 1000 XP: 2500 is tier 2 with 500 to spare.
    void set_xp(int64_t xp) {
        LiveOps::is_premium(); // brings the record to the current season first
        d()["pass"]["xp"] = xp;
    }
};

// Seasons are blocks of 42 days counted from day 20731, a Monday, so the last day of season s is
// 20731 + 42 × (s + 1) − 1.
TEST_F(LiveOpsPassTest, SeasonsRollEveryFortyTwoDaysFromTheEpoch) {
    struct Case {
        int64_t day;
        int64_t season;
        int64_t end;
        const char* name;
    };
    // Days before 20731 count as season 0, not as a negative one. 20772 is the 42nd day of season
    // 0 and 20773 opens season 1. The names come round again, so season 4 is called the same as
    // season 0.
    const Case cases[] = {
        {0, 0, 20772, "Huyết Ấn"},
        {20730, 0, 20772, "Huyết Ấn"},
        {20731, 0, 20772, "Huyết Ấn"},
        {20772, 0, 20772, "Huyết Ấn"},
        {20773, 1, 20814, "Băng Hồn"},
        {20731 + 42 * 3, 3, 20731 + 42 * 4 - 1, "Hư Vô"},
        {20731 + 42 * 4 + 41, 4, 20731 + 42 * 5 - 1, "Huyết Ấn"},
    };
    for (const Case& c : cases) {
        set_day(c.day);
        EXPECT_EQ(LiveOps::season(), c.season) << c.day;
        EXPECT_EQ(LiveOps::season_end(), c.end) << c.day;
        EXPECT_EQ(LiveOps::season_name(), c.name) << c.day;
        // A season ends on a Sunday.
        EXPECT_EQ(LiveOps::date_of(c.end).weekday, 0) << c.day;
    }
}

// The roll happens inside the next call that reads the pass, here pass_tier, so the stored record
// stays old until then.
TEST_F(LiveOpsPassTest, NewSeasonStartsTheRecordAfreshOnFirstAccess) {
    d()["pass"] = Json{{"season", 0}, {"xp", 12500}, {"claimed", {1, 2}}, {"claimed_p", {1}}, {"premium", true}};
    set_day(20772);
    EXPECT_EQ(LiveOps::pass_tier(), 12);
    EXPECT_TRUE(LiveOps::is_premium());
    set_day(20773);
    EXPECT_EQ(LiveOps::pass_tier(), 0);
    EXPECT_FALSE(LiveOps::is_premium());
    EXPECT_FALSE(LiveOps::tier_claimed(1));
    EXPECT_EQ(d()["pass"]["season"], 1);
}

// The roll only goes forward: a stored season later than the clock's is kept, so a wrong device
// date cannot cost the player a paid pass.
TEST_F(LiveOpsPassTest, ClockSetBackNeverWipesALaterSeasonsPass) {
    const Json later = {{"season", 3}, {"xp", 7200}, {"claimed", {1, 2}}, {"claimed_p", {1}}, {"premium", true}};
    // The clock falls in season 2, in season 0 and before the first season, each time against a
    // record of season 3.
    for (int64_t back : {int64_t{20731 + 42 * 2}, int64_t{20731}, int64_t{100}}) {
        d()["pass"] = later;
        set_day(back);
        EXPECT_TRUE(LiveOps::is_premium()) << back;
        EXPECT_EQ(LiveOps::pass_xp(), 7200) << back;
        EXPECT_TRUE(LiveOps::tier_claimed(2)) << back;
        EXPECT_TRUE(LiveOps::tier_claimed(1, true)) << back;
        EXPECT_EQ(d()["pass"]["season"], 3) << back;
    }
    // Its own season, and a damaged season number, behave as usual.
    set_day(20731 + 42 * 3);
    EXPECT_TRUE(LiveOps::is_premium());
    // A season that is not a number counts as no season, so the record starts afresh and premium
    // goes with it.
    d()["pass"]["season"] = "three";
    EXPECT_FALSE(LiveOps::is_premium());
}

TEST_F(LiveOpsPassTest, ClaimListsAreRewrittenAsWholeNumbersWithoutRepeats) {
    // Makes the record one of the current season first; otherwise the roll would replace it and
    // the lists below with it.
    set_xp(0);
    d()["pass"]["claimed"] = Json::array({3, 3, "x", 2.0, nullptr, 3});
    d()["pass"]["claimed_p"] = "none";
    // This read does the cleaning, so it must come before the checks of the stored lists. The
    // first 3 stays, its repeats, "x" and null go, and 2.0 counts as 2, in order of first
    // appearance. A value that is no list becomes an empty one.
    EXPECT_TRUE(LiveOps::tier_claimed(3));
    EXPECT_EQ(d()["pass"]["claimed"], Json::array({3, 2}));
    EXPECT_EQ(d()["pass"]["claimed_p"], Json::array());
}

TEST_F(LiveOpsPassTest, TrackRewardsFollowTheirFirstMatchingRule) {
    struct Case {
        int64_t tier;
        Json free;
        Json premium;
    };
    // Special tiers come before the general rules: 10 is even but gives an item, 5 is odd but
    // gives medals. Otherwise odd tiers pay 20 + tier in charms, doubled on the premium track (29
    // gives 49 and 98), and even ones 5 or 10 medals. Tiers outside 1 to 30 give an empty object.
    const Case cases[] = {
        {1, {{"charms", 21}}, {{"charms", 42}}},
        {2, {{"medals", 5}}, {{"medals", 10}}},
        {5, {{"medals", 20}}, {{"medals", 30}}},
        {10, {{"item", "frame_void"}}, {{"item", "frame_dragon"}}},
        {15, {{"medals", 20}}, {{"item", "skin_void"}, {"medals", 20}}},
        {20, {{"item", "skin_blood"}}, {{"item", "frame_celestial"}}},
        {25, {{"medals", 20}}, {{"medals", 60}}},
        {29, {{"charms", 49}}, {{"charms", 98}}},
        {30, {{"item", "frame_gold"}, {"medals", 50}}, {{"item", "skin_holy"}, {"medals", 100}}},
        {0, Json::object(), Json::object()},
        {31, Json::object(), Json::object()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LiveOps::tier_reward(c.tier), c.free) << c.tier;
        EXPECT_EQ(LiveOps::premium_reward(c.tier), c.premium) << c.tier;
    }
    // Medals: 20 at each of 5, 15 and 25, 5 at twelve even tiers and 50 at 30, so 60 + 60 + 50.
    // Charms: twelve odd tiers, 12 × 20 plus their sum of 180.
    EXPECT_EQ(LiveOps::track_totals(false), (Json{{"medals", 170}, {"charms", 420}}));
    // Medals: 30 + 20 + 60 at 5, 15 and 25, 12 × 10 at even tiers and 100 at 30.
    EXPECT_EQ(LiveOps::track_totals(true), (Json{{"medals", 330}, {"charms", 840}}));
}

TEST_F(LiveOpsPassTest, BuyingTiersKeepsTheXpAlreadyPastTheTier) {
    set_xp(2500);
    EXPECT_EQ(LiveOps::pass_tier(), 2);
    give_medals(100);
    EXPECT_EQ(LiveOps::tier_buy_price(3), 90);
    EXPECT_TRUE(LiveOps::buy_tiers(3));
    // Each tier bought adds 1000 XP, so the 500 already past tier 2 carry over: 2500 + 3000.
    EXPECT_EQ(LiveOps::pass_xp(), 5500);
    EXPECT_EQ(LiveOps::pass_tier(), 5);
    EXPECT_EQ(p().medals(), 10);
    EXPECT_EQ(json::get_int(json::get_object(*saved(), "pass"), "xp"), 5500);
    EXPECT_FALSE(LiveOps::buy_tiers(1)); // 30 medals needed, 10 held
    EXPECT_EQ(p().medals(), 10);

    give_medals(1000);
    set_xp(28000);
    // From tier 28 only two are left, so three are refused as a whole although the 1010 medals
    // held would cover the 90.
    EXPECT_FALSE(LiveOps::can_buy_tiers(3));
    EXPECT_FALSE(LiveOps::buy_tiers(3));
    EXPECT_FALSE(LiveOps::can_buy_tiers(0));
    EXPECT_FALSE(LiveOps::can_buy_tiers(-2));
    EXPECT_TRUE(LiveOps::buy_tiers(2));
    EXPECT_EQ(LiveOps::pass_tier(), 30);
    EXPECT_EQ(LiveOps::tiers_left(), 0);
    EXPECT_FALSE(LiveOps::can_buy_tiers(1));
    // XP beyond the last tier still counts but adds no tier.
    LiveOps::add_xp(5000);
    // A negative amount is ignored: 28000 + 2000 bought + 5000 stays at 35000.
    LiveOps::add_xp(-100);
    EXPECT_EQ(LiveOps::pass_xp(), 35000);
    EXPECT_EQ(LiveOps::pass_tier(), 30);
}

TEST_F(LiveOpsPassTest, PremiumBoughtLateMakesEveryReachedTierClaimable) {
    set_xp(12000);
    // One medal short of the price of 300.
    give_medals(299);
    EXPECT_FALSE(LiveOps::can_buy_premium());
    EXPECT_FALSE(LiveOps::buy_premium());
    EXPECT_FALSE(LiveOps::can_claim(1, true));
    give_medals(1);
    EXPECT_TRUE(LiveOps::buy_premium());
    EXPECT_EQ(p().medals(), 0);
    EXPECT_FALSE(LiveOps::can_buy_premium());
    for (int64_t t = 1; t <= 12; ++t) {
        EXPECT_TRUE(LiveOps::can_claim(t, true)) << t;
    }
    EXPECT_FALSE(LiveOps::can_claim(13, true));
    EXPECT_FALSE(LiveOps::can_claim(0));

    LiveOps::take_receipt();
    LiveOps::grant(Json{{"charms", 1}}); // an older receipt is thrown away by claim_all
    Json r = LiveOps::claim_all();
    // Free 1-12: charms 21+23+27+29+31 (odd but 5) + 20 medals (5) + 5×5 medals (even but 10) + frame_void.
    // Premium 1-12: charms 42+46+54+58+62 + 30 medals (5) + 5×10 medals + frame_dragon.
    EXPECT_EQ(r["charms"], 21 + 23 + 27 + 29 + 31 + 42 + 46 + 54 + 58 + 62);
    EXPECT_EQ(r["medals"], 20 + 25 + 30 + 50);
    EXPECT_EQ(r["items"], Json::array({"frame_void", "frame_dragon"}));
    EXPECT_EQ(r["dupes"], Json::array());
    // claim_all returns the receipt and also leaves it to be taken, so a screen may use either.
    EXPECT_EQ(LiveOps::take_receipt(), r);
    EXPECT_EQ((*saved())["pass"]["claimed"].size(), 12u);
    EXPECT_FALSE(LiveOps::tiers_claimable());

    // With nothing to claim the result still has all four keys.
    Json none = LiveOps::claim_all();
    EXPECT_EQ(none, (Json{{"medals", 0}, {"charms", 0}, {"items", Json::array()}, {"dupes", Json::array()}}));
}

TEST_F(LiveOpsPassTest, SingleClaimsPayOncePerTrackAndConvertDuplicates) {
    set_xp(10000);
    // Owned beforehand, so the free reward of tier 10 is a duplicate and pays 99 charms and 99
    // medals instead.
    LiveOps::give_item("frame_void");
    EXPECT_TRUE(LiveOps::tiers_claimable());
    EXPECT_TRUE(LiveOps::claim_tier(10));
    EXPECT_FALSE(LiveOps::claim_tier(10));
    // Refused because premium was not bought; tier 11 below is refused because 10000 XP reaches
    // only tier 10.
    EXPECT_FALSE(LiveOps::claim_tier(10, true));
    EXPECT_FALSE(LiveOps::claim_tier(11));
    EXPECT_EQ(LiveOps::charms(), 99);
    EXPECT_EQ(p().medals(), 99);
    EXPECT_EQ(LiveOps::take_receipt()["dupes"], Json::array({"frame_void"}));
    EXPECT_TRUE(LiveOps::tier_claimed(10));
    EXPECT_FALSE(LiveOps::tier_claimed(10, true));
}

} // namespace

/*
 * These tests pin how ItemDB turns the current run, the clock and a campaign's nights into
 * difficulty scales, group sizes, maps, routes and modifiers. Most inputs reach ItemDB through the
 * shared run and the fake clock rather than as arguments, so a test sets those first and then
 * asks. The expected hit point figures follow one model: a curve over t, which goes from 0 on the
 * first night to 1 on the last, times an early push on the opening nights, times growth, tier and
 * modifiers.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "data/map_data.h"

using ItemDBNightsTest = ContentTest;

TEST_F(ItemDBNightsTest, TenNightCurves) {
    // blood_moon has ten nights and no growth, ramps or modifiers.
    struct Row {
        int night;
        double hp;
        double count;
    };
    // Night 1 is the bare early push, 1.0 × 1.3 for hit points and 1.0 × 1.22 for counts. The push
    // fades faster than the curve climbs, so both columns dip until night 5 and then rise to their
    // end values on night 10.
    const Row rows[] = {{1, 1.3, 1.22},      {2, 1.2759, 1.1959}, {3, 1.2193, 1.1498}, {4, 1.176, 1.1147},
                        {5, 1.0667, 1.0356}, {6, 1.1084, 1.0552}, {7, 1.1856, 1.09},   {8, 1.2765, 1.1307},
                        {9, 1.3814, 1.1774}, {10, 1.5, 1.23}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.night);
        EXPECT_NEAR(ItemDB::night_hp_scale(r.night), r.hp, 1e-4);
        EXPECT_NEAR(ItemDB::night_count_scale(r.night), r.count, 1e-4);
        EXPECT_DOUBLE_EQ(ItemDB::night_interval_scale(r.night), 1.0);
    }
}

// Night 9 is eight growth steps past the first, so the product is 1.3814 × (1 + 0.05 × 8) × 1.2 ×
// 1.3, about 3.0169.
TEST_F(ItemDBNightsTest, GrowthNightFactorRampsAndCampaignModifierMultiply) {
    run.campaign = "undead";
    // Night 9: growth 0.05, its own hp_mult 1.2, the campaign's "mod_hp" 1.3.
    EXPECT_NEAR(ItemDB::night_hp_scale(9), 3.016886, 1e-6);
    // The interval ramp 0.2 leaves 80 % of the gaps on the last night.
    EXPECT_DOUBLE_EQ(ItemDB::night_interval_scale(10), 0.8);
    // At t = 0 the ramp has taken nothing off yet, so the first night keeps its full gaps.
    EXPECT_DOUBLE_EQ(ItemDB::night_interval_scale(1), 1.0);
}

// The two scales treat a tier differently: at tier 2 hit points are multiplied by 2.6, while the
// count factor gains 0.55 and becomes 1.77.
TEST_F(ItemDBNightsTest, TierMultipliesHitPointsAndAddsToGroups) {
    run.tier = 2;
    EXPECT_NEAR(ItemDB::night_hp_scale(1), 1.3 * 2.6, 1e-12);
    EXPECT_NEAR(ItemDB::night_count_scale(1), 1.22 + 0.55, 1e-12);
}

TEST_F(ItemDBNightsTest, ScaledCount) {
    // 10 × 1.22 = 12.2, which comes out as 12 whole enemies.
    EXPECT_EQ(ItemDB::scaled_count(10, 1), 12);
    // A group of one stays one and an empty group stays empty at these tiers, even where the
    // factor is 1.77, so a lone enemy is not doubled by scaling.
    for (int tier = 0; tier < 4; ++tier) {
        run.tier = tier;
        for (int n = 1; n <= 10; ++n) {
            EXPECT_EQ(ItemDB::scaled_count(1, n), 1);
            EXPECT_EQ(ItemDB::scaled_count(0, n), 0);
        }
    }
}

TEST_F(ItemDBNightsTest, NightNumbersAreClampedIntoTheCampaign) {
    struct Case {
        int asked;
        int got;
    };
    const Case cases[] = {{0, 1}, {-3, 1}, {1, 1}, {10, 10}, {15, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(json::get_int(ItemDB::night(c.asked), "night"), c.got) << c.asked;
    }
}

// This campaign cannot be read, so every answer here is a fallback: no nights, an empty night
// object, the map map_gate and all three of its routes.
TEST_F(ItemDBNightsTest, CampaignWithoutNightsBehavesAsOneWithAnEmptyNight) {
    run.campaign = "sk_sakura";
    EXPECT_EQ(ItemDB::night_count(), 0);
    EXPECT_EQ(ItemDB::night(3), Json::object());
    const MapData* m = ItemDB::night_map(3);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->id, "map_gate");
    EXPECT_EQ(ItemDB::night_routes(3), (std::vector<int>{0, 1, 2}));
    // N counts as 2: night 2 is already the end of the curve (with its early push), later nights stay there.
    EXPECT_NEAR(ItemDB::night_hp_scale(2), 1.5 * (1.0 + 0.3 * 0.85), 1e-12);
    EXPECT_NEAR(ItemDB::night_hp_scale(5), 1.5, 1e-12);
}

// With one night there is no span to divide by, so t is 0 and only the full early push remains.
TEST_F(ItemDBNightsTest, OneNightCampaignStartsItsCurveAtZero) {
    run.campaign = "hw_pumpkin";
    EXPECT_NEAR(ItemDB::night_hp_scale(1), 1.3, 1e-12);
    EXPECT_NEAR(ItemDB::night_count_scale(1), 1.22, 1e-12);
}

TEST_F(ItemDBNightsTest, GeneratedModesGetNoEarlyPush) {
    run.campaign = "endless";
    // Night 1 of the endless run: t = 0, no early weight, no modifiers.
    EXPECT_NEAR(ItemDB::night_count_scale(1), 1.0, 1e-12);
    // The same night of an ordinary campaign would give 1.3 here and 1.22 for the count.
    EXPECT_NEAR(ItemDB::night_hp_scale(1), 1.0, 1e-12);
}

TEST_F(ItemDBNightsTest, RoutesFollowTheNightOrTheWholeMap) {
    EXPECT_EQ(ItemDB::night_routes(3), (std::vector<int>{2, 0}));
    EXPECT_EQ(ItemDB::night_routes(1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ItemDB::night_map(5)->id, "map_market");
    EXPECT_EQ(ItemDB::night_routes(5), (std::vector<int>{0}));
}

TEST_F(ItemDBNightsTest, RouteOutsideTheMapIsDroppedAndReported) {
    EXPECT_EQ(ItemDB::night_routes(7), (std::vector<int>{1}));
    // The repeated call must give the same routes without adding a second report.
    EXPECT_EQ(ItemDB::night_routes(7), (std::vector<int>{1}));
    EXPECT_EQ(logged("dùng tuyến 5"), 1);
}

// Hit point modifiers multiply, 1.3 × 1.3 = 1.69, while count modifiers add, 0.3 + 0.3 = 0.6. That
// is why the defaults are 1.0 for the first kind and 0.0 for the second.
TEST_F(ItemDBNightsTest, CampaignFloorAndWeekendModifiersStack) {
    const Json tough_daily = {{"mod_hp", 1.3}, {"mod_count", 0.3}};
    struct Case {
        int64_t now;
        const char* key;
        double def;
        const Json* record;
        double want;
    };
    const Case cases[] = {
        {WEDNESDAY, "mod_hp", 1.0, nullptr, 1.0},
        {FRIDAY_TOUGH, "mod_hp", 1.0, nullptr, 1.3},
        {FRIDAY_TOUGH, "mod_hp", 1.0, &tough_daily, 1.69},
        {FRIDAY_TOUGH, "mod_speed", 1.0, nullptr, 1.0},
        {WEDNESDAY, "mod_count", 0.0, &tough_daily, 0.3},
        // 2026-03-20 is a Friday of week 2933: the weekend rule is "horde".
        {1774008000, "mod_count", 0.0, &tough_daily, 0.6},
        {1774008000, "mod_count", 0.0, nullptr, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now << " " << c.key);
        Clock::set_fake_unix(c.now);
        double got = c.record ? ItemDB::mod(c.key, c.def, *c.record) : ItemDB::mod(c.key, c.def);
        EXPECT_NEAR(got, c.want, 1e-12);
    }
}

// The same Friday gives 1.3 when battle events are on.
TEST_F(ItemDBNightsTest, WeekendRuleNeedsBattleEvents) {
    Clock::set_fake_unix(FRIDAY_TOUGH);
    run.battle_events = false;
    EXPECT_DOUBLE_EQ(ItemDB::mod("mod_hp", 1.0), 1.0);
}

TEST_F(ItemDBNightsTest, FloorModifierAppliesOnlyWhileTheRunStandsOnThatFloor) {
    run.campaign = "tower";
    const Json& floors = ItemDB::campaign()->at("nights");
    // Zero stands for "not found", since nights are numbered from 1; the asserts below stop the
    // test before such a value reaches run.night.
    int hope_floor = 0;
    int other_floor = 0;
    for (const Json& f : floors) {
        int n = static_cast<int>(json::get_int(f, "night"));
        if (f["floor_mod"][0] == "mod_hope" && hope_floor == 0) {
            hope_floor = n;
        } else if (f["floor_mod"][0] == "mod_speed" && other_floor == 0) {
            other_floor = n;
        }
    }
    ASSERT_GT(hope_floor, 0);
    ASSERT_GT(other_floor, 0);
    run.night = hope_floor;
    EXPECT_DOUBLE_EQ(ItemDB::mod("mod_hope", 0.0), -1.0);
    EXPECT_DOUBLE_EQ(ItemDB::mod("mod_speed", 1.0), 1.0);
    run.night = other_floor;
    EXPECT_DOUBLE_EQ(ItemDB::mod("mod_hope", 0.0), 0.0);
    EXPECT_DOUBLE_EQ(ItemDB::mod("mod_speed", 1.0), 1.25);
    // A campaign without per-night modifiers ignores the floors.
    EXPECT_DOUBLE_EQ(ItemDB::mod("mod_speed", 1.0, *ItemDB::campaign("blood_moon")), 1.0);
}

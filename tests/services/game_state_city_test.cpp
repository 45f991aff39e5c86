// Research, city buildings, dawn income, run modifiers, prices and relocation.

#include "services/game_state_fixture.h"

#include <limits>

#include "data/building_data.h"
#include "data/tower_data.h"

namespace {

// The price tests use a tower built here rather than a fixture record, so the expected prices
// depend on cost_gold and the run's modifiers alone.
TowerData tower_of(int cost_gold) {
    TowerData t;
    t.id = "tower_test";
    t.cost_gold = cost_gold;
    return t;
}

} // namespace

// A refusal must leave no trace: resources, the researched list and the announcement count are
// compared after all the attempts together.
TEST_F(GameStateTest, RefusedResearchPaysNothing) {
    gs().resources = {{"gold", 500}, {"essence", 100}, {"scrap", 25}};
    gs().researched = {"tech_frost"};
    struct Case {
        std::string id;
        const char* why;
    };
    const Case cases[] = {{"tech_frost", "already researched"},
                          {"tech_plating", "requirement missing"},
                          {"tech_fusion", "one of two requirements missing"},
                          {"tech_nowhere", "no record"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(gs().research(c.id)) << c.why;
    }
    // One scrap short of the price, so this refusal comes from the cost check and not from a
    // requirement.
    gs().resources["scrap"] = 19;
    EXPECT_FALSE(gs().research("tech_walls")) << "costs 20 scrap";
    EXPECT_EQ(gs().resources, Json({{"gold", 500}, {"essence", 100}, {"scrap", 19}}));
    EXPECT_EQ(gs().researched, std::vector<std::string>{"tech_frost"});
    EXPECT_EQ(announced(), 0);
}

// The price is paid and announced before the tech is recorded, and a second announcement follows
// the recording. A handler that reads techs is therefore out of date after the first call and
// right after the second.
TEST_F(GameStateTest, ResearchAnnouncesTwiceAndTheSecondSeesTheTech) {
    gs().resources = {{"gold", 0}, {"essence", 0}, {"scrap", 50}};
    std::vector<bool> seen;
    EventBus::get()->resources_changed.connect([&] { seen.push_back(gs().has_tech("tech_walls")); });
    EXPECT_TRUE(gs().research("tech_walls"));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // 50 scrap less the price of 20.
    EXPECT_EQ(gs().get_res("scrap"), 30);
    EXPECT_TRUE(gs().walls_unlocked());
    // This tech was refused for a missing requirement in the test above; with tech_walls
    // researched it goes through.
    EXPECT_TRUE(gs().research("tech_plating"));
    EXPECT_EQ(gs().researched, (std::vector<std::string>{"tech_walls", "tech_plating"}));
}

TEST_F(GameStateTest, TechEffectsCountForTheirTowerKindOrForAll) {
    gs().researched = {"tech_frost", "tech_ward", "tech_fusion", "tech_gears", "tech_flame", "tech_missing"};
    // 0.1 from techs for all towers plus 0.15 that counts for the archer alone. The sniper below
    // gets just the 0.1.
    EXPECT_DOUBLE_EQ(gs().tech_effect_sum("damage", "tower_archer"), 0.25);
    EXPECT_DOUBLE_EQ(gs().tech_effect_sum("damage", "tower_sniper"), 0.1);
    EXPECT_DOUBLE_EQ(gs().tech_effect_sum("damage"), 0.1) << "a question without a kind counts only all-tower techs";
    EXPECT_DOUBLE_EQ(gs().tower_rate_mult("tower_sniper"), 1.1);
    EXPECT_DOUBLE_EQ(gs().tower_rate_mult("tower_archer"), 1.0);
    EXPECT_DOUBLE_EQ(gs().tower_splash_mult("tower_archer"), 1.3);
    EXPECT_FALSE(gs().walls_unlocked());
}

// Bad plot numbers, an unknown building and a missing resource are all refused without an
// announcement. The successful build then pays 150 gold and 20 scrap, leaving 250 and 20.
TEST_F(GameStateTest, BuildingAPlotPaysAndAnnouncesTwice) {
    gs().resources = {{"gold", 400}, {"essence", 0}, {"scrap", 40}};
    EXPECT_FALSE(gs().build_building(-1, "building_mine"));
    EXPECT_FALSE(gs().build_building(6, "building_mine"));
    EXPECT_FALSE(gs().build_building(0, "building_nowhere"));
    EXPECT_FALSE(gs().build_building(0, "building_forge")) << "needs 20 essence";
    EXPECT_EQ(announced(), 0);

    EXPECT_TRUE(gs().build_building(0, "building_mine"));
    // announced() also resets the counter, so this 2 covers just the one successful build.
    EXPECT_EQ(announced(), 2);
    EXPECT_EQ(gs().buildings[0], (PlotEntry{"building_mine", 1}));
    EXPECT_EQ(gs().resources, Json({{"gold", 250}, {"essence", 0}, {"scrap", 20}}));
    EXPECT_FALSE(gs().build_building(0, "building_vault")) << "the plot is taken";
    EXPECT_EQ(gs().get_res("gold"), 250);
}

// The level passed in is the current one, before the upgrade: going from 1 to 2 costs the base
// price once, going from 2 to 3 costs it twice.
TEST_F(GameStateTest, UpgradingABuildingCostsItsPriceTimesTheLevel) {
    const BuildingData* mine = ItemDB::building("building_mine");
    ASSERT_TRUE(mine);
    EXPECT_EQ(GameState::building_upgrade_cost(*mine, 1), Json({{"gold", 150}, {"scrap", 20}}));
    EXPECT_EQ(GameState::building_upgrade_cost(*mine, 2), Json({{"gold", 300}, {"scrap", 40}}));

    gs().buildings[3] = PlotEntry{"building_mine", 1};
    // The first upgrade takes 150 gold and 20 scrap, leaving 299 and 40. That is one gold short of
    // the second upgrade, while the scrap covers it exactly.
    gs().resources = {{"gold", 449}, {"essence", 0}, {"scrap", 60}};
    EXPECT_TRUE(gs().upgrade_building(3));
    EXPECT_EQ(gs().buildings[3].level, 2);
    EXPECT_FALSE(gs().upgrade_building(3)) << "299 gold left of 300";
    gs().resources["gold"] = 1000;
    EXPECT_TRUE(gs().upgrade_building(3));
    EXPECT_EQ(gs().resources, Json({{"gold", 700}, {"essence", 0}, {"scrap", 0}}));
    EXPECT_FALSE(gs().upgrade_building(3)) << "at max level";
    EXPECT_EQ(gs().get_res("gold"), 700);
    EXPECT_FALSE(gs().upgrade_building(2)) << "empty plot";
    EXPECT_FALSE(gs().upgrade_building(9));
    EXPECT_EQ(gs().building_level_total("building_mine"), 3);
}

// Mines bring 30 gold per level, so levels 1 and 2 give 90. Each harvest card adds a quarter of
// that: one card makes 112.5, rounded to 113, and two make 135. A resource without income is left
// out of the result, not listed as zero.
TEST_F(GameStateTest, DawnIncomeSumsLevelsAndTheHarvestCardRoundsHalvesUp) {
    struct Case {
        std::vector<PlotEntry> plots;
        int harvest;
        Json income;
    };
    const std::vector<PlotEntry> mines = {{"building_mine", 1}, {"building_mine", 2}};
    const Case cases[] = {
        {{}, 0, Json::object()},
        {mines, 0, {{"gold", 90}}},
        {mines, 1, {{"gold", 113}}},
        {mines, 2, {{"gold", 135}}},
        {{{"building_soulwell", 1}, {"building_vault", 3}}, 0, {{"essence", 10}, {"scrap", 5}}},
    };
    for (const Case& c : cases) {
        // The copy below fills just the first plots, so a new run is needed to clear what the
        // previous case left.
        gs().new_game();
        // Writes into the existing plots and doesn't add any, so a case must not list more
        // buildings than there are plots.
        std::copy(c.plots.begin(), c.plots.end(), gs().buildings.begin());
        gs().buffs.assign(static_cast<size_t>(c.harvest), "harvest");
        EXPECT_EQ(gs().dawn_income(), c.income) << c.harvest;
    }
}

TEST_F(GameStateTest, RunModifiersAddTechsBuildingsUpgradesAndCards) {
    profile().data["upgrades"] = {{"core_hp", 3}, {"tower_damage", 2}, {"kill_gold", 1}, {"tower_range", 2}};
    gs().researched = {"tech_frost", "tech_ward", "tech_salvage", "tech_walls", "tech_plating"};
    gs().buildings[0] = PlotEntry{"building_forge", 2};
    gs().buildings[1] = PlotEntry{"building_vault", 1};
    gs().buffs = {"sharp", "bulwark", "sharp", "eagle", "bounty", "slayer", "hero"};

    // 20 + 5 (5.5 truncated) + 4 + 3 + 5
    EXPECT_EQ(gs().core_max_hp(), 37);
    // 1 + 0.15 + 0.1 + 0.06 + 0.24
    EXPECT_DOUBLE_EQ(gs().tower_damage_mult("tower_archer"), 1.55);
    // The archer's 1.55 without the 0.15 that belongs to its own kind.
    EXPECT_DOUBLE_EQ(gs().tower_damage_mult("tower_sniper"), 1.4);
    EXPECT_DOUBLE_EQ(gs().tower_range_mult(), 1.0 + 0.06 + 0.08);
    EXPECT_DOUBLE_EQ(gs().gold_bonus_mult(), 1.0 + 0.2 + 0.05 + 0.15);
    EXPECT_DOUBLE_EQ(gs().boss_damage_mult(), 1.3);
    // The card takes 7 seconds, a fifth, off the 35.
    EXPECT_DOUBLE_EQ(gs().hero_cooldown(), 28.0) << "storm's 35 seconds with one hero card";
    EXPECT_EQ(gs().wall_max_hp(), 375);
    // The vault protects 0.4 per level, so level 3 would reach 1.2 without the cap of 0.8.
    EXPECT_DOUBLE_EQ(gs().loss_protection(), 0.4);
    gs().buildings[1].level = 3;
    EXPECT_DOUBLE_EQ(gs().loss_protection(), 0.8) << "1.2 is capped";

    gs().set_campaign("neon_city");
    // The campaign's factor multiplies the finished sum, 1.4 × 1.2 = 1.68; added to the other
    // bonuses it would give 1.6.
    EXPECT_DOUBLE_EQ(gs().gold_bonus_mult(), (1.0 + 0.2 + 0.05 + 0.15) * 1.2);
}

// Halving needs the option switched on and the final night reached: night 10 of blood_moon, night
// 9 of undead. The daily and endless campaigns keep full gold in the cases here.
TEST_F(GameStateTest, LastNightGoldIsHalvedOnlyOnTheLastNightOfLongCampaigns) {
    struct Case {
        std::string campaign;
        int night;
        bool enabled;
        double mult;
    };
    const Case cases[] = {{"blood_moon", 10, true, 0.5}, {"blood_moon", 9, true, 1.0}, {"blood_moon", 10, false, 1.0},
                          {"daily", 5, true, 1.0},       {"endless", 99, true, 1.0},   {"undead", 9, true, 0.5}};
    for (const Case& c : cases) {
        GameStateOptions run;
        run.late_gold = c.enabled;
        // The option is read from the start-up settings, so each case restarts the services. This
        // destroys the old GameState, which is why gs() is called again afterwards and no
        // reference is held across it.
        start(NOON, run);
        gs().set_campaign(c.campaign);
        gs().night = c.night;
        EXPECT_DOUBLE_EQ(gs().late_gold_mult(), c.mult) << c.campaign << " " << c.night;
    }
}

// Percentages are added before they are applied: 10 % from the upgrade and 10 % for each of two
// cards take 30 off 100. Six cards would make 70 % off, but the price stops at half. Halves round
// up, as 45 less 10 % is 40.5 and costs 41.
TEST_F(GameStateTest, TowerPricesFromTheWorkedExamples) {
    struct Case {
        int cost_gold;
        int tower_cost_level;
        int discounts;
        int64_t price;
    };
    // A 10 % upgrade is level 5 of "tower_cost".
    const Case cases[] = {{100, 5, 2, 70}, {100, 5, 6, 50}, {100, 0, 0, 100}, {45, 0, 1, 41}};
    for (const Case& c : cases) {
        profile().data["upgrades"] = {{"tower_cost", c.tower_cost_level}};
        gs().buffs.assign(static_cast<size_t>(c.discounts), "discount");
        EXPECT_EQ(gs().tower_cost(tower_of(c.cost_gold)), c.price) << c.cost_gold << " " << c.discounts;
    }
    gs().buffs.assign(6, "discount");
    // The upgrade and evolve prices are static functions of the tower, so they can't see the six
    // cards set above. The upgrade factor is 0.7 + 0.3 × level, which is 1 at level 1 and 1.3 at
    // level 2.
    EXPECT_EQ(GameState::tower_upgrade_cost(tower_of(50), 1), 50) << "no discount on upgrades";
    EXPECT_EQ(GameState::tower_upgrade_cost(tower_of(50), 2), 65);
    EXPECT_EQ(GameState::tower_evolve_cost(tower_of(50)), 100);
    // The exact product would be 58.5 and round to 59. In doubles it falls slightly short, so the
    // result is 58; rearranging the formula could change this price.
    EXPECT_EQ(GameState::tower_upgrade_cost(tower_of(45), 2), 58) << "0.7 + 0.3 × 2 is just below 1.3";
}

TEST_F(GameStateTest, TowerKindsUnlockByTheirOwnTech) {
    const TowerData* cannon = ItemDB::tower("tower_cannon");
    const TowerData* archer = ItemDB::tower("tower_archer");
    ASSERT_TRUE(cannon && archer);
    // The archer is available with nothing researched, while the cannon waits for its tech.
    EXPECT_TRUE(gs().is_tower_unlocked(*archer));
    EXPECT_FALSE(gs().is_tower_unlocked(*cannon));
    gs().researched = {"tech_gatling"};
    EXPECT_TRUE(gs().is_tower_unlocked(*cannon));
}

// Moving to another map sells all towers for the gold invested in them and pays scrap for walls by
// their remaining strength. The refund is both returned and added to the resources.
TEST_F(GameStateTest, RelocationRefundsEverythingInvestedAndStandingWalls) {
    struct Case {
        const char* name;
        std::string towers_map;
        std::map<int, TowerEntry> towers;
        std::map<int, int> walls;
        Json refund;
        int64_t gold_after, scrap_after;
        bool kept;
    };
    const std::map<int, TowerEntry> two = {{1, {"tower_archer", 1, 100, "first", false}},
                                           {4, {"tower_cannon", 3, 230, "strong", true}}};
    // Investments as a hand-edited save may hold them: the refund holds at the limit instead of wrapping round.
    const int64_t max = std::numeric_limits<int64_t>::max();
    // Adding the two investments would overflow int64_t, and so would adding the refund to the 10
    // gold already held. Both sums have to stop at the limit.
    const std::map<int, TowerEntry> huge = {{1, {"tower_archer", 1, max, "first", false}},
                                            {4, {"tower_cannon", 3, max, "strong", true}}};
    // For the new map, 100 + 230 invested gives 330 gold, and the wall with 120 left gives 12
    // scrap while the broken one gives nothing. An empty refund means that no relocation was paid
    // out; a real move with nothing to refund still returns its three zero entries. An empty
    // towers_map clears the towers without paying.
    const Case cases[] = {
        {"same map", "map_market", two, {{0, 300}}, Json::object(), 10, 10, true},
        {"first battle", "", two, {{0, 300}}, Json::object(), 10, 10, false},
        {"new map", "map_gate", two, {{0, 120}, {1, 0}}, {{"gold", 330}, {"scrap", 12}, {"towers", 2}}, 340, 22, false},
        {"only a broken wall", "map_gate", {}, {{1, 0}}, {{"gold", 0}, {"scrap", 0}, {"towers", 0}}, 10, 10, false},
        {"huge investments", "map_gate", huge, {}, {{"gold", max}, {"scrap", 0}, {"towers", 2}}, max, 10, false},
    };
    for (const Case& c : cases) {
        gs().resources = {{"gold", 10}, {"essence", 0}, {"scrap", 10}};
        gs().towers_map = c.towers_map;
        gs().towers = c.towers;
        gs().walls = c.walls;
        EXPECT_EQ(gs().relocate_to("map_market"), c.refund) << c.name;
        EXPECT_EQ(gs().towers_map, "map_market") << c.name;
        EXPECT_EQ(gs().get_res("gold"), c.gold_after) << c.name;
        EXPECT_EQ(gs().get_res("scrap"), c.scrap_after) << c.name;
        EXPECT_EQ(!gs().towers.empty(), c.kept && !c.towers.empty()) << c.name;
    }
}

// The night field already holds the night to be played next: at 3 the map is still map_gate, at 4
// it is map_market and the towers have to move.
TEST_F(GameStateTest, NextNightRelocatesWhenItsMapDiffersFromTheTowers) {
    gs().set_campaign("blood_moon");
    gs().new_game();
    gs().towers_map = "map_gate";
    gs().night = 3;
    EXPECT_FALSE(gs().next_night_relocates()) << "no towers";
    gs().towers[0] = TowerEntry{"tower_archer", 1, 50, "first", false};
    EXPECT_FALSE(gs().next_night_relocates());
    gs().night = 4;
    EXPECT_TRUE(gs().next_night_relocates());
    // Without a recorded map there is nothing to move from, even with a tower placed. This matches
    // the "first battle" case of relocate_to().
    gs().towers_map = "";
    EXPECT_FALSE(gs().next_night_relocates());
}

// Building, upgrading, evolving and selling; synergies by distance; walls; commands after the night ended.

#include "battle_fixture.h"

namespace {

// The base fixture has to run first, because start() needs its services and a fresh run. Each test
// then begins on night 1 in simulation mode with 100000 gold, so price refuses nothing until a
// test lowers the gold itself. A test that needs other run state at the start of a battle sets it
// and calls start() again.
class BuildTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        start(1);
    }
    static std::vector<std::string> names(const Tower* t) { return t->synergy.names; }
};

// The two flame towers bracket the limit: slot 1 is 170 from the frost tower and slot 2 is 180
// from it. Only the flame tower gains the bonus, so the rule has a receiver and a giver, and the
// frost tower's own list stays empty.
TEST_F(BuildTest, SynergiesReachOneHundredSeventyFiveUnitsAndGoOneWay) {
    Tower* frost = build(0, "tower_frost");
    Tower* near = build(1, "tower_flame"); // 170 from the frost tower
    EXPECT_EQ(names(near), std::vector<std::string>{"Sốc Nhiệt"});
    EXPECT_DOUBLE_EQ(near->synergy.dmg, 0.3);
    EXPECT_TRUE(names(frost).empty());
    b().sell_tower(1);
    Tower* far = build(2, "tower_flame"); // 180 from it
    EXPECT_TRUE(names(far).empty());
}

// Slots 3, 4 and 5 are all within 175 of each other (160 and about 161), so every tower here has
// both others as partners. The lightning tower has two frost partners but gets its rule once,
// giving a chain bonus of 1 rather than 2.
TEST_F(BuildTest, EachRuleCountsOncePerTowerHoweverManyPartnersQualify) {
    Tower* frost_a = build(3, "tower_frost");
    Tower* frost_b = build(4, "tower_frost");
    Tower* lightning = build(5, "tower_lightning");
    for (Tower* f : {frost_a, frost_b}) {
        // The comparison is exact, so the order in which the names are listed matters as well.
        EXPECT_EQ(names(f), (std::vector<std::string>{"Đồng Đội", "Băng Điện"}));
        EXPECT_NEAR(f->synergy.rate, 0.23, 1e-12);
    }
    EXPECT_EQ(names(lightning), std::vector<std::string>{"Dẫn Điện"});
    EXPECT_EQ(lightning->synergy.chain, 1);
    EXPECT_EQ(lightning->chain_count(), 3);
    // The partner is the first one found; links hold each partner once.
    EXPECT_EQ(lightning->synergy.links.size(), 1u);
}

TEST_F(BuildTest, SellingRemovesTheBonusesATowerGaveItsNeighbours) {
    build(3, "tower_frost");
    Tower* lightning = build(5, "tower_lightning");
    // Without this check the test could pass on a bonus that was never given. The same tower
    // pointer is read again after the sale, so the sale has to update the neighbour in place.
    ASSERT_EQ(lightning->synergy.chain, 1);
    b().sell_tower(3);
    EXPECT_EQ(lightning->synergy.chain, 0);
    EXPECT_TRUE(names(lightning).empty());
}

TEST_F(BuildTest, ASaleRefundsSixTenthsOfTheInvestedGoldRoundedDown) {
    struct Case {
        int64_t invested;
        int64_t refund;
    };
    for (const Case& c : {Case{100, 60}, Case{99, 59}, Case{70, 42}}) {
        build(6, "tower_archer");
        // Overwriting the run entry shows that the refund follows the invested gold and not the
        // tower's price: 99 × 0.6 = 59.4 gives 59. Each pass can build on slot 6 again only
        // because the sale before it emptied the slot.
        gs().towers[6].invested = c.invested;
        EXPECT_EQ(b().sell_value(6), c.refund);
        int64_t gold = gs().get_res("gold");
        EXPECT_EQ(b().sell_tower(6), c.refund);
        EXPECT_EQ(gs().get_res("gold") - gold, c.refund);
        EXPECT_EQ(gs().towers.count(6), 0u);
        EXPECT_EQ(b().tower_at(6), nullptr);
    }
    // Selling an empty slot is harmless and returns 0.
    EXPECT_EQ(b().sell_tower(6), 0);
}

TEST_F(BuildTest, BuildingPaysRecordsTheEntryAndCountsTheTower) {
    int64_t gold = gs().get_res("gold");
    Tower* t = build(6, "tower_sniper");
    EXPECT_EQ(gold - gs().get_res("gold"), 150);
    const TowerEntry& entry = gs().towers.at(6);
    EXPECT_EQ(entry.id, "tower_sniper");
    EXPECT_EQ(entry.level, 1);
    EXPECT_EQ(entry.invested, 150);
    EXPECT_EQ(entry.target, "strong");
    EXPECT_EQ(t->target_mode, "strong");
    EXPECT_EQ(b().night_stats["towers_built"].get<int>(), 1);
    EXPECT_FALSE(b().can_build_tower(6, "tower_archer")); // taken
    EXPECT_FALSE(b().can_build_tower(99, "tower_archer"));
    EXPECT_FALSE(b().can_build_tower(5, "tower_nowhere"));
    // The gold is lowered last, so that the refusals above cannot come from the price. Slot 5 is
    // free and the kind is known, which leaves 10 gold against a price of 70 as the reason here.
    gs().resources["gold"] = 10;
    EXPECT_FALSE(b().can_build_tower(5, "tower_archer"));
}

TEST_F(BuildTest, UpgradesStopAtLevelThreeAndEvolutionNeedsItOnce) {
    build(6, "tower_archer");
    EXPECT_FALSE(b().can_evolve(6));
    EXPECT_FALSE(b().try_evolve_tower(6));
    EXPECT_TRUE(b().try_upgrade_tower(6));
    EXPECT_TRUE(b().try_upgrade_tower(6));
    EXPECT_FALSE(b().try_upgrade_tower(6));
    // The build costs 70, level 2 another 70 and level 3 another 91, in all 231. The refused
    // upgrade and evolutions add nothing to it, and the evolution then brings it to 371.
    EXPECT_EQ(gs().towers.at(6).invested, 70 + 70 + 91);
    EXPECT_TRUE(b().try_evolve_tower(6));
    EXPECT_FALSE(b().try_evolve_tower(6));
    EXPECT_TRUE(gs().towers.at(6).evolved);
    EXPECT_EQ(gs().towers.at(6).invested, 70 + 70 + 91 + 140);
}

TEST_F(BuildTest, AnEvolvedEntryBelowTheTopLevelIsRestoredUnevolved) {
    gs().towers_map = "map_gate";
    // The entries are written before the second start(), which makes a new battle that restores
    // its towers from them. Only the level decides whether the evolved flag survives: 2 loses it,
    // 3 keeps it.
    gs().towers[0] = TowerEntry{"tower_archer", 2, 140, "first", true};
    gs().towers[1] = TowerEntry{"tower_archer", 3, 231, "first", true};
    start(1);
    EXPECT_FALSE(b().tower_at(0)->evolved);
    EXPECT_TRUE(b().tower_at(1)->evolved);
}

TEST_F(BuildTest, TargetModesAreOnlyFirstAndStrong) {
    build(6, "tower_archer");
    b().set_target_mode(6, "strong");
    EXPECT_EQ(gs().towers.at(6).target, "strong");
    // An unknown mode is ignored and does not fall back to a default, so the earlier choice stays.
    b().set_target_mode(6, "weakest");
    EXPECT_EQ(b().tower_at(6)->target_mode, "strong");
}

TEST_F(BuildTest, WallsNeedResearchAnOpenRouteAndAFallenWallToBuild) {
    gs().resources["scrap"] = 100;
    EXPECT_FALSE(b().try_build_wall(0)); // not researched
    // The research is added while the battle is already running, so the wall command has to look
    // it up at each call.
    gs().researched.push_back("tech_walls");
    EXPECT_FALSE(b().try_build_wall(3)); // on no road
    EXPECT_TRUE(b().try_build_wall(0));
    EXPECT_EQ(gs().get_res("scrap"), 88);
    EXPECT_FALSE(b().try_build_wall(0));  // still standing
    EXPECT_FALSE(b().try_repair_wall(0)); // at full hit points: refused and free
    EXPECT_EQ(gs().get_res("scrap"), 88);
    gs().walls[0] -= 50;
    // The repair of 50 lost hit points costs 5 scrap, from 88 to 83, and fills the wall
    // completely.
    EXPECT_TRUE(b().try_repair_wall(0));
    EXPECT_EQ(gs().walls[0], gs().wall_max_hp());
    EXPECT_EQ(gs().get_res("scrap"), 83);
    gs().walls[0] = 0;
    EXPECT_FALSE(b().try_repair_wall(0)); // a fallen wall is built again, not repaired
}

TEST_F(BuildTest, EveryCommandThatPaysOrSellsIsRefusedAfterTheNightEnded) {
    gs().researched.push_back("tech_walls");
    gs().resources["scrap"] = 100;
    build(6, "tower_archer");
    b().core_hp = 1;
    // The road is 1000 long, so the wraith stands half a unit from its end and leaks within the
    // next step, taking the core's last hit point.
    enemy("enemy_wraith", 999.5);
    b().step(0.1);
    ASSERT_EQ(b().state, Battle::State::ENDED);
    // The gold is read after the loss, so that only the refused commands are measured.
    int64_t gold = gs().get_res("gold");
    EXPECT_FALSE(b().try_build_tower(5, "tower_archer"));
    EXPECT_FALSE(b().try_upgrade_tower(6));
    EXPECT_FALSE(b().try_evolve_tower(6));
    EXPECT_EQ(b().sell_tower(6), 0);
    EXPECT_FALSE(b().try_build_wall(0));
    EXPECT_FALSE(b().start_next_wave());
    EXPECT_FALSE(b().cast_hero());
    EXPECT_EQ(gs().get_res("gold"), gold);
}

} // namespace

// Damage, kills and rewards: what counts as dealt and as a big hit, kill gold with its caps and halving, splits.

#include "battle_fixture.h"

namespace {

// The first two cases both deal three tenths of the maximum (30 of 100 and 15 of 50), yet only the
// killing hit is drawn big. The label shows the hit points actually taken, so a hit of 500 on 30
// left reads "30".
TEST_F(BattleTest, DamageBeyondTheHitPointsLeftIsNotCountedAndBigHitsAreMarked) {
    struct Case {
        double max_hp;
        double hp;
        double hit;
        const char* shown;
        bool big;
    };
    // A killing hit shows its number at once; the others gather until the next damage-number tick.
    const Case cases[] = {{100, 30, 500, "30", true}, {50, 50, 15, "15", false}, {1000, 1000, 150, "150", false}};
    // The battle runs outside simulation mode because the test reads the floating damage numbers.
    start(1, false);
    for (const Case& c : cases) {
        Enemy* e = enemy("enemy_wraith", 50.0);
        e->max_hp = c.max_hp;
        e->hp = c.hp;
        // The count before the hit is the index of the first text the hit adds, which is why the
        // kill's later gold text does not disturb the lookup.
        size_t texts = b().fx->texts().size();
        b().damage_enemy(e, c.hit, true);
        if (e->alive) {
            // A step of zero length lets a survivor's gathered damage appear without any time
            // passing.
            b().step(0.0);
        }
        // A kill adds its gold after the number.
        ASSERT_GE(b().fx->texts().size(), texts + 1) << c.hit;
        const FxText& number = b().fx->texts()[texts];
        EXPECT_EQ(number.label, c.shown);
        EXPECT_EQ(number.size, c.big ? 26 : 17) << c.hit;
    }
}

TEST_F(BattleTest, KillGoldIsCappedForBossesAndHalvedForOthersOnTheLastNight) {
    struct Case {
        int night;
        const char* kind;
        int64_t gold;
        int64_t essence;
    };
    // 400 capped at 150, × 1.25 = 187.5 → 188, on any night; 5 × 0.5 × 1.25 = 3.125 → 3 on the last of 8 nights.
    const Case cases[] = {{1, "enemy_tyrant", 188, 20},
                          {8, "enemy_tyrant", 188, 20},
                          {1, "enemy_wraith", 6, 0},
                          {8, "enemy_wraith", 3, 0}};
    for (const Case& c : cases) {
        // A new battle for each case starts the night's counters afresh, so they are compared
        // directly below. Gold and essence belong to the run and carry over, so they are compared
        // as differences.
        start(c.night);
        int64_t gold = gs().get_res("gold");
        int64_t essence = gs().get_res("essence");
        Enemy* e = enemy(c.kind, 50.0);
        b().damage_enemy(e, 1.0e9, true);
        EXPECT_EQ(gs().get_res("gold") - gold, c.gold) << c.kind << " night " << c.night;
        EXPECT_EQ(gs().get_res("essence") - essence, c.essence) << c.kind;
        EXPECT_EQ(b().night_stats["gold"].get<int64_t>(), c.gold);
        EXPECT_EQ(b().night_stats["kills"].get<int>(), 1);
    }
}

TEST_F(BattleTest, AKillIsCountedInTheNightAndTheRun) {
    start(1);
    int64_t kills = json::get_int(gs().stats, "kills");
    Enemy* e = enemy("enemy_wraith", 50.0);
    b().damage_enemy(e, 1.0e9, true);
    // The kill takes effect inside damage_enemy, with no step needed. The dead enemy leaves the
    // list at once, but its object can still be read and hit again, and the second hit must not
    // pay or count twice.
    EXPECT_FALSE(e->alive);
    EXPECT_TRUE(b().enemies.empty());
    EXPECT_EQ(json::get_int(gs().stats, "kills"), kills + 1);
    // A second hit on the dead enemy changes nothing.
    b().damage_enemy(e, 1.0e9, true);
    EXPECT_EQ(b().night_stats["kills"].get<int>(), 1);
}

TEST_F(BattleTest, SplitChildrenStandFourteenApartAndNeverBeforeTheRoutesStart) {
    start(1);
    Enemy* parent = enemy("enemy_splitter", 0.5);
    b().damage_enemy(parent, 1.0e9, true);
    ASSERT_EQ(b().enemies.size(), 3u);
    std::vector<double> at;
    for (Enemy* child : b().enemies) {
        at.push_back(child->progress);
        EXPECT_EQ(child->path_index, parent->path_index);
        EXPECT_DOUBLE_EQ(child->spawn_progress(), 0.5);
    }
    // The offsets are −14, 0 and +14 from the parent at 0.5, giving −13.5, 0.5 and 14.5. The first
    // two are raised to 1.0, while spawn_progress() still reports the parent's 0.5 for each child.
    EXPECT_EQ(at, (std::vector<double>{1.0, 1.0, 14.5}));
}

TEST_F(BattleTest, SplitsOnARouteShorterThanTwoUnitsDoNotBreakTheRange) {
    start(6); // a route 1.5 units long
    b().start_next_wave();
    // The step is kept tiny so that the wave's enemy appears but does not run off the end of a
    // route only 1.5 units long.
    b().step(0.001);
    ASSERT_EQ(b().enemies.size(), 1u);
    Enemy* parent = b().enemies.front();
    b().damage_enemy(parent, 1.0e9, true);
    ASSERT_EQ(b().enemies.size(), 3u);
    for (Enemy* child : b().enemies) {
        // Fourteen units either way overshoot both ends of this route, so all three children end
        // up on the lowest allowed place.
        EXPECT_DOUBLE_EQ(child->progress, 1.0);
    }
}

TEST_F(BattleTest, ASplitIntoAnUnknownKindMakesNoChildrenAndIsReportedOnce) {
    start(1);
    // Emptying the log here leaves only lines from the two kills to be counted. Both parents die
    // normally, but the unknown kind is logged for the first alone.
    Log::take();
    for (int i = 0; i < 2; ++i) {
        Enemy* e = enemy("enemy_broken_split", 50.0);
        b().damage_enemy(e, 1.0e9, true);
    }
    EXPECT_TRUE(b().enemies.empty());
    EXPECT_EQ(logged("không có loại quái 'enemy_nowhere'"), 1);
}

TEST_F(BattleTest, DamageNumbersGatherUntilTheirTickOutsideTheSimulation) {
    start(1, false);
    Enemy* e = enemy("enemy_brute", 50.0);
    b().damage_enemy(e, 40.0, true);
    b().damage_enemy(e, 40.0, true);
    // Both hits are summed on the enemy, and no number exists until a step releases them as a
    // single "80".
    EXPECT_DOUBLE_EQ(e->dmg_acc, 80.0);
    b().step(0.01);
    ASSERT_EQ(b().fx->texts().size(), 1u);
    EXPECT_EQ(b().fx->texts().front().label, "80");
    b().damage_enemy(e, 10.0, true);
    b().step(0.1);
    EXPECT_EQ(b().fx->texts().size(), 1u); // within 0.28 s of the last number
    // This step brings the time since the first number to 0.3 s, past the 0.28 s wait, so the
    // gathered 10 is shown.
    b().step(0.2);
    EXPECT_EQ(b().fx->texts().size(), 2u);
}

} // namespace

// Enemy movement: walls that hold and take blows, flyers, healing against burning and regeneration, curse auras,
// and leaks into the core.

#include "battle_fixture.h"

namespace {

class WallTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        gs().researched.push_back("tech_walls");
        gs().resources["scrap"] = 1000;
        start(1);
    }
};

TEST_F(WallTest, AnEnemyIsHeldByTheNearerWallAndStrikesTheNextAtOnceWhenItFalls) {
    ASSERT_TRUE(b().try_build_wall(0));
    ASSERT_TRUE(b().try_build_wall(1));
    Enemy* e = enemy("enemy_wraith", 300.0);
    frames(180);
    EXPECT_DOUBLE_EQ(e->progress, 400.0 - e->body_radius());
    EXPECT_TRUE(e->is_attacking_wall);
    EXPECT_LT(gs().walls[0], gs().wall_max_hp());
    EXPECT_EQ(gs().walls[1], gs().wall_max_hp());

    // The wall falls; the countdown has run past 0 by the time the enemy reaches the next one.
    gs().walls[0] = 0;
    e->attack_cooldown = -1.0;
    frames(1);
    for (int i = 0; i < 600 && !e->is_attacking_wall; ++i) {
        frames(1);
    }
    EXPECT_DOUBLE_EQ(e->progress, 600.0 - e->body_radius());
    EXPECT_EQ(gs().walls[1], gs().wall_max_hp() - 5);
}

TEST_F(WallTest, AWallBehindAnEnemysCentreDoesNotHoldIt) {
    ASSERT_TRUE(b().try_build_wall(0));
    Enemy* e = enemy("enemy_wraith", 401.0);
    frames(10);
    EXPECT_GT(e->progress, 401.0);
    EXPECT_FALSE(e->is_attacking_wall);
}

TEST_F(WallTest, FlyersPassEveryWallAndNeverStrike) {
    ASSERT_TRUE(b().try_build_wall(0));
    Enemy* bat = enemy("enemy_bat", 380.0);
    frames(30);
    EXPECT_GT(bat->progress, 400.0);
    EXPECT_EQ(gs().walls[0], gs().wall_max_hp());
}

TEST_F(WallTest, ABlowOfFourPointTwoTakesFiveHitPoints) {
    ASSERT_TRUE(b().try_build_wall(0));
    int full = gs().walls[0];
    b().damage_wall(0, 4.2);
    EXPECT_EQ(gs().walls[0], full - 5);
    b().damage_wall(0, 1.0e6);
    EXPECT_EQ(gs().walls[0], 0);
}

TEST_F(BattleTest, ABurningEnemyDoesNotRegenerateButAHealerStillHealsIt) {
    start(1);
    Enemy* brute = enemy("enemy_brute", 50.0);
    brute->hp = 200.0;
    brute->apply_burn(0.0001, 5.0);
    b().step(0.5);
    EXPECT_LT(brute->hp, 200.0); // only the burn
    Enemy* mender = enemy("enemy_mender", 50.0);
    place(mender, brute->position);
    double before = brute->hp;
    b().step(0.5);
    EXPECT_GT(brute->hp, before); // healed by the mender, not by its regeneration
    EXPECT_NEAR(brute->hp, before + 8.0 * 0.5 - 0.0001 * 0.5, 1e-6);
    (void)mender;
}

TEST_F(BattleTest, AnEnemyKilledByItsBurnDoesNotMoveInThatStep) {
    start(1);
    Enemy* e = enemy("enemy_wraith", 50.0);
    e->hp = 1.0;
    e->apply_burn(100.0, 2.0);
    Vec2 at = e->position;
    b().step(0.1);
    EXPECT_FALSE(e->alive);
    EXPECT_EQ(e->position, at);
    EXPECT_DOUBLE_EQ(e->progress, 50.0);
}

TEST_F(BattleTest, CurseAurasDoNotAddUpTheStrongestCounts) {
    start(1);
    Tower* weak = build(0, "tower_curse");
    Tower* strong = build(1, "tower_curse");
    ASSERT_TRUE(b().try_upgrade_tower(1));
    Enemy* e = enemy("enemy_wraith", 50.0);
    place(e, (weak->position + strong->position) * 0.5);
    b().step(0.0);
    EXPECT_DOUBLE_EQ(e->curse_mult, 1.3);
    // The step moved it back onto its road, out of both auras.
    b().step(0.0);
    EXPECT_DOUBLE_EQ(e->curse_mult, 1.0);
}

TEST_F(BattleTest, AWalkerIsCursedExactlyWhileItStandsInAnAuraAsAurasComeAndGrow) {
    // The walk skips the aura test while a walker is known to be far from every aura; that must never show. With
    // and without a healer on the field (which makes the step lay the curses in a pass of their own).
    for (bool with_healer : {false, true}) {
        gs().towers.clear();
        start(1);
        Tower* south = build(3, "tower_curse"); // (200, 600): reaches road 0 from y 488 to 712
        Enemy* e = enemy("enemy_wraith", 0.0);
        if (with_healer) {
            enemy("enemy_mender", 0.0, 1);
        }
        Tower* north = nullptr;
        for (int i = 0; i < 400 && e->alive; ++i) {
            if (i == 10) {
                north = build(7, "tower_curse"); // (160, 120): an aura comes over the walker's head
            }
            Vec2 from = e->position;
            if (from.y > 560.0 && south->level == 1) {
                ASSERT_TRUE(b().try_upgrade_tower(3)); // a stronger aura where the walker stands
            }
            b().step(0.05);
            double want = 1.0;
            for (Tower* t : {south, north}) {
                if (t && from.distance_squared_to(t->position) <= 150.0 * 150.0) {
                    want = std::max(want, 1.0 + t->aura_bonus());
                }
            }
            ASSERT_EQ(e->curse_mult, want) << "step " << i << " at y " << from.y << " healer " << with_healer;
        }
        EXPECT_EQ(south->level, 2);
    }
}

TEST_F(BattleTest, ALeakThatEmptiesTheCoreStopsTheStepAndLosesTheNight) {
    start(1);
    b().core_hp = 1;
    Enemy* first = enemy("enemy_brute", 999.0, 0);
    Enemy* second = enemy("enemy_wraith", 990.0, 1);
    bool lost = false;
    b().night_finished.connect([&](bool won, Json report) {
        lost = !won;
        EXPECT_EQ(json::get_string(report, "type"), "lost");
    });
    b().step(0.5);
    EXPECT_EQ(b().core_hp, 0);
    EXPECT_DOUBLE_EQ(second->progress, 990.0);
    EXPECT_EQ(b().state, Battle::State::ENDED);
    EXPECT_TRUE(lost);
    EXPECT_EQ(b().night_stats["leaks"].get<int>(), 1);
    EXPECT_EQ(b().night_stats["leaked_by"]["enemy_brute"].get<int>(), 1);
    EXPECT_TRUE(b().enemies.empty());
    (void)first;
}

TEST_F(BattleTest, TheLossComesFirstWhenTheCoreFallsAsTheLastEnemyDies) {
    start(8); // one wave of one enemy
    b().start_next_wave();
    b().step(0.01);
    ASSERT_EQ(b().enemies.size(), 1u);
    Enemy* last = b().enemies.front();
    last->hp = 0.01;
    last->apply_burn(100.0, 1.0);
    enemy("enemy_wraith", 999.0);
    b().core_hp = 1;
    bool won = true;
    b().night_finished.connect([&](bool w, Json) { won = w; });
    b().step(0.1);
    EXPECT_FALSE(last->alive);
    EXPECT_EQ(b().state, Battle::State::ENDED);
    EXPECT_FALSE(won);
}

} // namespace

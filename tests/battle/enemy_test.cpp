// Enemy logic: armour, curses, burns, slows, speed factors, healing, and the last animations freeing the enemy.

#include "battle_fixture.h"

#include "data/enemy_data.h"

namespace {

// Each test finds a battle already running, started after the base fixture's own set-up; a test
// that needs drawn enemies calls start again with false.
class EnemyTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        start(1);
    }
};

TEST_F(EnemyTest, ArmourStopsAtMostThreeQuartersAndTheCurseMultipliesEveryHit) {
    // Against 30 armour a hit of 10 drops to its floor, a quarter: 2.5. A hit of 50 keeps 50 - 30
    // = 20, above its floor of 12.5. A curse of 1.5 turns 2.5 into 3.75, and 10 into 15 when
    // armour is ignored.
    struct Case {
        double amount;
        bool ignore_armor;
        double curse;
        double dealt;
    };
    // enemy_brute has 30 armour.
    const Case cases[] = {
        {10.0, false, 1.0, 2.5}, {10.0, true, 1.0, 10.0},  {10.0, false, 1.5, 3.75},
        {10.0, true, 1.5, 15.0}, {50.0, false, 1.0, 20.0}, {0.0, false, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        // A fresh enemy for each case, so neither lost hit points nor the curse carry over.
        Enemy* e = enemy("enemy_brute", 10.0);
        e->curse_mult = c.curse;
        EXPECT_DOUBLE_EQ(e->take_damage(c.amount, c.ignore_armor), c.dealt) << c.amount << " " << c.ignore_armor;
    }
}

TEST_F(EnemyTest, AuraArmourAddsToTheRecordButNeverPushesAHitBelowAQuarter) {
    Enemy* e = enemy("enemy_wraith", 10.0);
    e->aura_armor = 6.0;
    // 10 - 6 = 4 leaves no room for armour in the wraith's own record.
    EXPECT_DOUBLE_EQ(e->take_damage(10.0), 4.0);
    e->aura_armor = 100.0;
    EXPECT_DOUBLE_EQ(e->take_damage(10.0), 2.5);
}

TEST_F(EnemyTest, BurnsKeepTheStrongestRateAndTheLongestTime) {
    Enemy* e = enemy("enemy_wraith", 10.0);
    e->apply_burn(4.0, 5.0);
    e->burn_time -= 1.0; // the battle counts burns down
    // The rate rises from 4 to 10, but the 4 seconds left outlast the new 2.
    e->apply_burn(10.0, 2.0);
    EXPECT_DOUBLE_EQ(e->burn_dps, 10.0);
    EXPECT_DOUBLE_EQ(e->burn_time, 4.0);
    e->immune_burn = true;
    // Clearing the old burn means only the refused one could make is_burning true.
    e->burn_time = 0.0;
    e->apply_burn(50.0, 3.0);
    EXPECT_FALSE(e->is_burning());
}

TEST_F(EnemyTest, ASlowAfterAnEarlierOneRanOutStartsFromFullSpeed) {
    Enemy* e = enemy("enemy_wraith", 10.0);
    e->apply_slow(0.5, 0.5);
    e->tick_status(0.6);
    EXPECT_FALSE(e->is_slowed());
    e->apply_slow(0.3, 1.0);
    // 1 - 0.3 = 0.7; an expired 0.5 still counting would show as a lower factor.
    EXPECT_DOUBLE_EQ(e->slow_factor(), 0.7);
    Enemy* immune = enemy("enemy_wraith", 10.0);
    immune->immune_slow = true;
    immune->apply_slow(0.9, 5.0);
    EXPECT_DOUBLE_EQ(immune->current_speed(), 80.0);
}

TEST_F(EnemyTest, SpeedMultipliesHasteSlowAurasAndTheBossFactor) {
    Enemy* e = enemy("enemy_wraith", 10.0);
    e->haste_t = 1.0;
    e->apply_slow(0.5, 1.0);
    // 0.65 is haste's 1.3 times the slow's 0.5, giving 52; the aura's 1.2 then makes 62.4.
    EXPECT_DOUBLE_EQ(e->current_speed(), 80.0 * 0.65);
    e->aura_speed = 1.2;
    EXPECT_DOUBLE_EQ(e->current_speed(), 80.0 * 0.65 * 1.2);
    e->boss_speed = 0.0;
    EXPECT_DOUBLE_EQ(e->current_speed(), 0.0);
}

TEST_F(EnemyTest, HealingNeverPassesTheMaximumAndNeverReachesTheDead) {
    Enemy* e = enemy("enemy_wraith", 10.0);
    e->hp = 40.0;
    e->heal(100.0);
    EXPECT_DOUBLE_EQ(e->hp, e->max_hp);
    e->hp = 10.0;
    e->alive = false;
    e->heal(5.0);
    EXPECT_DOUBLE_EQ(e->hp, 10.0);
}

TEST_F(EnemyTest, AHalfGrownSummonReachesFullSizeAfterItsRestOfTheGrowIn) {
    Enemy* e = enemy("enemy_wraith", 10.0);
    e->set_spawn_progress(0.3);
    // The remaining 0.7 of the growth takes 0.28 s, so 0.27 falls just short and the next 0.01
    // completes it.
    e->tick_status(0.27);
    EXPECT_LT(e->spawn_progress(), 1.0);
    e->tick_status(0.01);
    EXPECT_DOUBLE_EQ(e->spawn_progress(), 1.0);
}

TEST_F(EnemyTest, EachLastAnimationFreesTheEnemyWhenItEnds) {
    struct Case {
        const char* what;
        double seconds;
    };
    const Case cases[] = {{"death", 0.35}, {"absorb", 0.25}, {"boss_fall", 0.8}};
    for (const Case& c : cases) {
        Enemy* e = enemy("enemy_wraith", 10.0);
        // The list holds plain pointers, so the enemy leaves it before its animation frees it.
        b().enemies.erase(std::find(b().enemies.begin(), b().enemies.end(), e));
        // The handle turns false once the enemy is freed, so the check never touches the dead
        // pointer.
        Handle<Enemy> h(e);
        std::string what = c.what;
        if (what == "death") {
            e->play_death();
        } else if (what == "absorb") {
            e->play_absorb(Vec2(350, 1100));
        } else {
            // Shorter than the shortest fall.
            e->play_boss_death(0.5);
        }
        // A second call, of any of them, changes nothing.
        e->play_absorb(Vec2(0, 0));
        // Two frames short of the end, then two past it: absorb's 0.25 s is 15 frames, checked at
        // 13 and 17.
        frames(static_cast<int>(c.seconds * 60.0) - 2);
        EXPECT_TRUE(h) << c.what;
        frames(4);
        EXPECT_FALSE(h) << c.what;
    }
}

TEST_F(EnemyTest, AbsorbDrawsTheEnemyIntoThePointAboveTheCore) {
    // Only a drawn enemy has a pose to move.
    start(1, false);
    Enemy* e = enemy("enemy_wraith", 10.0);
    b().enemies.erase(std::find(b().enemies.begin(), b().enemies.end(), e));
    e->play_absorb(Vec2(350, 1100));
    // One frame before the end, while the enemy still exists to be read.
    frames(14); // 0.233 s of 0.25
    EXPECT_GT(e->position.y, 900.0);
    EXPECT_LT(e->tint.a, 0.2);
}

TEST_F(EnemyTest, LeavingTheBattleEndsAFallingBossAtOnce) {
    start(1, false);
    Enemy* boss = enemy("enemy_tyrant", 40.0);
    Handle<Enemy> h(boss);
    b().damage_enemy(boss, 1.0e9, true);
    ASSERT_TRUE(boss->is_dying());
    frames(3);
    ASSERT_TRUE(h) << "still falling";
    _tree.set_root(nullptr);
    // The battle went with the tree's root, so the fixture's pointer to it must be dropped too.
    _battle = nullptr;
    EXPECT_FALSE(h);
}

} // namespace

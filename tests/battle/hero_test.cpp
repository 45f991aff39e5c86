// The hero's skill: when a cast is allowed, and what each of the four skills does to the enemies and the core.

#include <algorithm>

#include "boss_battle_fixture.h"
#include "data/heroes.h"
#include "services/profile.h"

namespace {

// Looks at the records still in the effects list, so a test has to count before they are aged out.
int records_of(const Battle& b, FxType type) {
    const auto& fx = b.fx->effects();
    return static_cast<int>(std::count_if(fx.begin(), fx.end(), [&](const EffectRecord& r) { return r.type == type; }));
}

} // namespace

// ready builds a new battle on each call, which lets a test with several cases start each from the
// same state. A full charge means hero_charge has reached hero_cd, here both 30.
class HeroTest : public BossBattleTest {
protected:
    // A battle in a wave with the hero fully charged.
    Battle& ready(const std::string& hero, int level = 1, bool sim = true) {
        // Has to come first, as the fields set below belong to the battle that start leaves
        // behind.
        start(sim);
        battle->state = Battle::State::WAVE;
        battle->hero_id = hero;
        battle->hero_level = level;
        battle->hero_cd = 30.0;
        battle->hero_charge = 30.0;
        return *battle;
    }
};

TEST_F(HeroTest, ACastOutsideAWaveOrBeforeFullChargeIsRefusedAndChangesNothing) {
    struct Case {
        Battle::State state;
        double charge;
        int level;
    };
    // Each case breaks one condition and meets the others: the state, the charge (0.1 short) or
    // the level, where 0 means no hero to cast.
    const Case cases[] = {
        {Battle::State::PREP, 30.0, 1},
        {Battle::State::WAVE, 29.9, 1},
        {Battle::State::WAVE, 30.0, 0},
        {Battle::State::ENDED, 30.0, 1},
    };
    for (const Case& c : cases) {
        ready("guardian");
        battle->state = c.state;
        battle->hero_charge = c.charge;
        battle->hero_level = c.level;
        // The guardian would push this enemy back and heal the core, so an enemy under way and a
        // core 5 points short make any effect of a refused cast visible.
        Enemy* e = spawn("enemy_ghoul", 50.0);
        battle->core_hp = battle->core_max_hp - 5;
        EXPECT_FALSE(battle->hero_ready());
        EXPECT_FALSE(battle->cast_hero());
        EXPECT_EQ(battle->hero_charge, c.charge);
        EXPECT_EQ(battle->core_hp, battle->core_max_hp - 5);
        EXPECT_EQ(e->progress, 50.0);
    }
}

TEST_F(HeroTest, ACastSpendsTheChargeAndCountsInTheProfile) {
    ready("frost");
    // The profile's count may already stand above zero, so the test compares with the value before
    // the cast.
    int64_t before = Profile::get()->stat("hero_skills");
    EXPECT_TRUE(battle->hero_ready());
    EXPECT_TRUE(battle->cast_hero());
    EXPECT_EQ(battle->hero_charge, 0.0);
    EXPECT_EQ(Profile::get()->stat("hero_skills"), before + 1);
    EXPECT_EQ(battle->shake_amount(), 16.0);
    EXPECT_FALSE(battle->cast_hero()) << "the charge is gone";
}

TEST_F(HeroTest, StormStrikesAtMostItsTargetsHighestHitPointsFirst) {
    ready("storm", 2);
    // Seven targets for three enemies: the spare bolts must not fall on someone twice.
    ASSERT_EQ(Heroes::storm_targets(2), 7);
    Enemy* a = spawn("enemy_ghoul", 100.0);
    Enemy* b = spawn("enemy_ghoul", 200.0);
    Enemy* c = spawn("enemy_ghoul", 300.0);
    for (Enemy* e : {a, b, c}) {
        // The maximum is raised first, so the hit points set below stay within it and each enemy
        // survives its bolt.
        e->max_hp = 1000.0;
    }
    a->hp = 300.0;
    b->hp = 900.0;
    c->hp = 500.0;
    double dmg = Heroes::storm_damage(2) * battle->hp_scale;
    std::vector<Vec2> struck;
    // Notes the place of each bolt in the order they fall; the hit points alone would not show who
    // was struck first.
    battle->hero_struck.connect([&](Vec2 p) { struck.push_back(p); });
    ASSERT_TRUE(battle->cast_hero());
    EXPECT_EQ(struck.size(), 3u) << "one bolt per enemy, no more";
    EXPECT_DOUBLE_EQ(a->hp, 300.0 - dmg);
    EXPECT_DOUBLE_EQ(b->hp, 900.0 - dmg);
    EXPECT_DOUBLE_EQ(c->hp, 500.0 - dmg);
    ASSERT_FALSE(struck.empty());
    EXPECT_EQ(struck.front(), b->position) << "the first bolt falls on the enemy with the most hit points";
}

TEST_F(HeroTest, StormStrikesOnlyTheStrongestAndIgnoresArmour) {
    ready("storm", 1);
    int targets = Heroes::storm_targets(1);
    std::vector<Enemy*> es;
    // Two more knights than there are targets, each with 100 hit points more than the one before,
    // so the first two are the weakest and must be spared.
    for (int i = 0; i < targets + 2; ++i) {
        Enemy* e = spawn("enemy_knight", 50.0 + 40.0 * i);
        e->hp = 1000.0 + 100.0 * i;
        es.push_back(e);
    }
    ASSERT_TRUE(battle->cast_hero());
    EXPECT_EQ(es[0]->hp, 1000.0);
    EXPECT_EQ(es[1]->hp, 1100.0);
    for (size_t i = 2; i < es.size(); ++i) {
        EXPECT_DOUBLE_EQ(es[i]->hp, 1000.0 + 100.0 * i - 70.0 * battle->hp_scale) << "full damage through armour 40";
    }
}

TEST_F(HeroTest, OutsideSimModeTheStormBoltsLandLaterAndSpareADeadTarget) {
    // Outside sim mode the bolts wait on the tree's timers, so nothing happens until the test
    // steps them.
    ready("storm", 1, false);
    Enemy* strong = spawn("enemy_ghoul", 100.0);
    Enemy* weak = spawn("enemy_ghoul", 200.0);
    strong->max_hp = weak->max_hp = 1000.0;
    strong->hp = 800.0;
    weak->hp = 400.0;
    ASSERT_TRUE(battle->cast_hero());
    EXPECT_EQ(strong->hp, 800.0) << "nothing lands within the cast";
    EXPECT_EQ(records_of(*battle, FxType::SkyBeam), 0);

    // 0.12 s lets the first bolt through at 0.1 s but not the second, so the order of the targets
    // can be seen.
    _tree->timers().step(0.12);
    EXPECT_LT(strong->hp, 800.0) << "the strongest is struck first, after 0.1 s";
    EXPECT_EQ(weak->hp, 400.0);

    // Kills the second target while its bolt is still waiting. The bolt must then cope with a dead
    // enemy: it still draws its beam, which makes two.
    battle->damage_enemy(weak, 1e6, true);
    ASSERT_FALSE(weak->alive);
    _tree->timers().step(0.1);
    EXPECT_EQ(records_of(*battle, FxType::SkyBeam), 2) << "the bolt still shows";
}

TEST_F(HeroTest, FrostSlowsABossByHalfAndEveryOtherEnemyBy95PercentForTheSameTime) {
    ready("frost", 3);
    Enemy* boss = risen("enemy_boss", 300.0);
    Enemy* ghoul = spawn("enemy_ghoul", 200.0);
    Enemy* crystal = risen("enemy_cosmic_boss", 400.0);
    ASSERT_TRUE(battle->cast_hero());
    EXPECT_DOUBLE_EQ(boss->slow_factor(), 0.5);
    // A slow of 95 percent leaves a factor of 1 - 0.95 = 0.05; the boss keeps half its speed.
    EXPECT_NEAR(ghoul->slow_factor(), 0.05, 1e-12);
    EXPECT_FALSE(crystal->is_slowed()) << "an enemy immune to slows ignores it";
    // Both run out together, after the level's freeze time.
    double t = Heroes::frost_time(3);
    // Status time is advanced by hand to 0.01 s before the end and then 0.01 s past it, which pins
    // the length without running the battle.
    ghoul->tick_status(t - 0.01);
    boss->tick_status(t - 0.01);
    EXPECT_TRUE(ghoul->is_slowed());
    EXPECT_TRUE(boss->is_slowed());
    ghoul->tick_status(0.02);
    boss->tick_status(0.02);
    EXPECT_FALSE(ghoul->is_slowed());
    EXPECT_FALSE(boss->is_slowed());
}

TEST_F(HeroTest, PyroBurnsEveryEnemyAndDropsBetweenSixAndSixteenMeteors) {
    struct Case {
        int enemies;
        int meteors;
    };
    // The number of meteors follows the number of enemies within limits: 0 and 3 enemies both give
    // the least, 6, and 20 enemies give the most, 16.
    for (const Case& c : {Case{0, 6}, Case{3, 6}, Case{20, 16}}) {
        ready("pyro", 4, false);
        std::vector<Enemy*> es;
        for (int i = 0; i < c.enemies; ++i) {
            es.push_back(spawn("enemy_ghoul", 20.0 + 20.0 * i));
        }
        ASSERT_TRUE(battle->cast_hero());
        // The meteors fall one after another on real time; nothing ages them without a step.
        _tree->timers().step(2.0);
        EXPECT_EQ(records_of(*battle, FxType::Meteor), c.meteors) << c.enemies << " enemies";
        for (Enemy* e : es) {
            EXPECT_TRUE(e->is_burning());
            // The burn grows with the battle's hit point scale, as the storm's damage does, so the
            // skill keeps its worth against tougher waves.
            EXPECT_DOUBLE_EQ(e->burn_dps, Heroes::pyro_dps(4) * battle->hp_scale);
            EXPECT_EQ(e->burn_time, 5.0);
        }
    }
}

TEST_F(HeroTest, GuardianHealsTheCoreAndPushesEveryEnemyButBossesBack) {
    ready("guardian", 5);
    Enemy* near_start = spawn("enemy_ghoul", 50.0);
    Enemy* walker = spawn("enemy_ghoul", 500.0);
    Enemy* boss = risen("enemy_boss", 400.0);
    battle->core_hp = battle->core_max_hp - 20;
    ASSERT_TRUE(battle->cast_hero());
    // The push is 80 along the path: 500 becomes 420, while 50 stops at 0 and does not go
    // negative.
    EXPECT_EQ(near_start->progress, 0.0);
    EXPECT_EQ(walker->progress, 420.0);
    EXPECT_EQ(boss->progress, 400.0);
    EXPECT_EQ(battle->core_hp, battle->core_max_hp - 20 + Heroes::guardian_heal(5));

    // The first cast spent the charge, so it is filled again by hand; the second cast would
    // otherwise be refused.
    battle->hero_charge = battle->hero_cd;
    battle->core_hp = battle->core_max_hp;
    ASSERT_TRUE(battle->cast_hero());
    EXPECT_EQ(battle->core_hp, battle->core_max_hp) << "never above the core's maximum";
}

TEST_F(HeroTest, AnUnknownHeroCastsTheGuardianSkill) {
    ready("nobody");
    Enemy* e = spawn("enemy_ghoul", 300.0);
    ASSERT_TRUE(battle->cast_hero());
    // The guardian's push of 80 again, 300 - 80 = 220: an unknown hero name falls back to that
    // skill, and the cast still succeeds.
    EXPECT_EQ(e->progress, 220.0);
}

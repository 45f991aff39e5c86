// Tower logic: stats by level, evolution and debuffs, the debuff table's rules, the fire cadence and aim.

#include "battle_fixture.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "data/tower_data.h"

namespace {

// Each test gets a started battle, whose towers and enemies it steps by calling tick() itself, so
// the time that passes is exactly what the test adds up.
class TowerTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        start(1);
    }
};

TEST_F(TowerTest, ALevelThreeEvolvedArcherDealsDoubleDamageAtFasterRateAndLongerRange) {
    Tower* t = build(6, "tower_archer");
    // The expected values are built from the kind's own data, so rebalancing the archer leaves the
    // test valid while changing the level or evolution factors does not.
    const TowerData& k = *t->data;
    t->level = 3;
    t->evolved = true;
    EXPECT_DOUBLE_EQ(t->damage(), 2.0 * k.damage);
    EXPECT_DOUBLE_EQ(t->attack_rate(), 1.45 * k.attack_rate);
    EXPECT_DOUBLE_EQ(t->attack_range(), 1.16 * k.attack_range);
}

TEST_F(TowerTest, DebuffFactorsMultiplyAndABindingMarkTakesATenthMore) {
    Tower* t = build(6, "tower_archer");
    double base = t->attack_rate();
    t->add_debuff("chain", 4.0);
    t->add_debuff("vines", 4.0);
    // The two factors multiply to 0.25 of the base rate. One chain stack then takes a tenth off
    // that: 0.25 × 0.9 = 0.225.
    EXPECT_DOUBLE_EQ(t->attack_rate(), 0.25 * base);
    t->chain_stacks = 1;
    EXPECT_DOUBLE_EQ(t->attack_rate(), 0.225 * base);
    // A name missing from the debuff table is ignored, so the list still holds just the chain and
    // the vines.
    t->add_debuff("no_such_debuff", 4.0);
    EXPECT_EQ(t->debuffs.size(), 2u);
}

TEST_F(TowerTest, LayingADebuffAgainKeepsTheLongerTimeAndNeverAddsUp) {
    Tower* t = build(6, "tower_archer");
    t->add_debuff("slime", 2.0);
    t->add_debuff("slime", 5.0);
    // The second number of an entry is its time left. Laying 5 over 2 gives 5, not 7, and laying 2
    // over 5 leaves 5.
    EXPECT_DOUBLE_EQ(t->debuffs[0].second, 5.0);
    t->add_debuff("slime", 2.0);
    EXPECT_DOUBLE_EQ(t->debuffs[0].second, 5.0);
}

TEST_F(TowerTest, SlowIsCappedAtNinetyPercentAndChainsShowOnlyOnChainKinds) {
    TowerData frost;
    frost.id = "tower_frost";
    // 0.85 is under the cap by itself; level 3 and evolution push it past 0.9, which is where it
    // must stop.
    frost.slow_percent = 0.85;
    Tower t;
    t.setup(&frost, -1, 3);
    t.evolved = true;
    EXPECT_DOUBLE_EQ(t.slow_percent(), 0.9);

    Tower* archer = build(6, "tower_archer");
    archer->synergy.chain = 1;
    EXPECT_EQ(archer->chain_count(), 0);
}

TEST_F(TowerTest, StatsAtLeavesLevelAndEvolutionAsTheyWere) {
    Tower* t = build(6, "tower_archer");
    Json at3 = t->stats_at(3, true);
    EXPECT_EQ(t->level, 1);
    EXPECT_FALSE(t->evolved);
    // The tower is still level 1 and not evolved, so damage() here is the base that the level-3
    // evolved figure doubles.
    EXPECT_DOUBLE_EQ(json::get_number(at3, "damage"), 2.0 * t->damage());
}

TEST_F(TowerTest, OffDebuffsAndStunsFreezeTheCooldown) {
    struct Case {
        const char* debuff;
        bool stun;
    };
    // The last case has no debuff name and stuns the tower instead. Each case builds in a slot of
    // its own, so no tower carries over an earlier one's debuff.
    const Case cases[] = {{"lock", false}, {"grab", false}, {"fear", false}, {"frog", false}, {"", true}};
    int slot = 0;
    for (const Case& c : cases) {
        Tower* t = build(slot++, "tower_archer");
        t->cooldown = 0.5;
        if (c.stun) {
            t->stun_t = 1.0;
        } else {
            t->add_debuff(c.debuff, 1.0);
        }
        // The tick is shorter than the debuff, which therefore lasts right through it. A cooldown
        // that ran would drop from 0.5 to 0.1.
        t->tick(0.4, b());
        EXPECT_DOUBLE_EQ(t->cooldown, 0.5) << c.debuff;
    }
}

TEST_F(TowerTest, AStunOfOneSecondStopsFiringForOneSecondOfBattleTime) {
    Tower* t = build(6, "tower_sniper");
    Enemy* e = enemy("enemy_brute", 10.0);
    place(e, t->position + Vec2(0, -200)); // straight above: no turret turn needed
    t->stun_t = 1.0;
    int fired = 0;
    // 58 ticks are about 0.97 s, just short of the stun's end. A shot is seen as a drop in the
    // enemy's health, and the loop below leaves half a second for the first one.
    for (int i = 0; i < 58; ++i) {
        double before = e->hp;
        t->tick(1.0 / 60.0, b());
        fired += e->hp < before ? 1 : 0;
    }
    EXPECT_EQ(fired, 0);
    for (int i = 0; i < 30 && fired == 0; ++i) {
        double before = e->hp;
        t->tick(1.0 / 60.0, b());
        fired += e->hp < before ? 1 : 0;
    }
    EXPECT_EQ(fired, 1);
}

TEST_F(TowerTest, ASniperNeedsAboutAThirdOfASecondToTurnToATargetAtItsSide) {
    Tower* t = build(6, "tower_sniper");
    Enemy* e = enemy("enemy_brute", 10.0);
    // Measured from the turret's pivot, not the tower's position, so that the target lies exactly
    // level and the turn from straight up is a full quarter.
    place(e, t->position + t->turret_pivot() + Vec2(-200, 0));
    double hp = e->hp;
    double waited = 0.0;
    while (e->hp == hp && waited < 1.0) {
        t->tick(1.0 / 120.0, b());
        waited += 1.0 / 120.0;
    }
    // π/2 at 5 rad/s, less the 0.09 rad of tolerance.
    EXPECT_NEAR(waited, (PI / 2.0 - Tower::AIM_TOLERANCE) / 5.0, 0.02);
}

TEST_F(TowerTest, AnIdleTurretSweepsExactlyAsTurningItStepByStepWould) {
    // With nothing to aim at a turret turns toward a sweep about straight up. However the tower keeps track of it,
    // the angle must be the very number that turning it step after step gives, through a stun, a root and steps
    // of every length the game takes (none, tiny, a frame, the longest).
    Tower* t = build(6, "tower_archer");
    const double turn = Tower::turret_row("tower_archer")->turn_speed;
    double aim = t->aim();
    double anim = t->anim();
    double stun = 0.0;
    double vines = 0.0;
    const double odd_steps[] = {0.1, 0.0, 1.0 / 30.0, 1e-8, 0.3, 0.05, 1e-3};
    for (int i = 0; i < 3000; ++i) {
        if (i == 700) {
            t->stun_t = 0.5;
            stun = 0.5;
        }
        if (i == 1500) {
            t->add_debuff("vines", 0.7);
            vines = 0.7;
        }
        // Every 40th step takes the next odd length, going round the list of seven.
        double dt = i % 40 == 39 ? odd_steps[(i / 40) % 7] : 1.0 / 60.0;
        t->tick(dt, b());

        // The model keeps the tick's order. The animation clock runs even while the turret is
        // held. Vines are counted down before they are checked, so the turret moves again in the
        // step that ends them; a stun is checked first, so the step that ends it still holds the
        // turret.
        anim += dt;
        if (vines > 0.0) {
            vines -= dt;
        }
        if (stun > 0.0) {
            stun -= dt;
        } else if (vines <= 0.0) {
            aim = rotate_toward(aim, -PI / 2.0 + 0.7 * std::sin(0.7 * anim), turn * dt);
        }
        // Compares the bits, because EXPECT_DOUBLE_EQ would let through a difference of a few last
        // places.
        ASSERT_EQ(std::bit_cast<uint64_t>(t->aim()), std::bit_cast<uint64_t>(aim)) << "step " << i;
    }
}

TEST_F(TowerTest, AuraTowersNeverFire) {
    Tower* t = build(6, "tower_curse");
    Enemy* e = enemy("enemy_wraith", 10.0);
    // Well inside the aura, for two seconds of ticks, so staying at full health is not a matter of
    // range or time.
    place(e, t->position + Vec2(0, -50));
    for (int i = 0; i < 120; ++i) {
        t->tick(1.0 / 60.0, b());
    }
    EXPECT_DOUBLE_EQ(e->hp, e->max_hp);
}

TEST_F(TowerTest, AHeldTargetThatLeavesTheRingIsReplacedInTheSameTick) {
    Tower* t = build(6, "tower_archer");
    Enemy* near = enemy("enemy_brute", 10.0);
    Enemy* other = enemy("enemy_brute", 10.0);
    place(near, t->position + Vec2(0, -100));
    place(other, t->position + Vec2(0, -150));
    t->tick(1.0 / 60.0, b());
    ASSERT_NE(t->held_target(), nullptr);
    // Either enemy may have been chosen, so the test moves away whichever one is held. The tick
    // after that is a mere millisecond: the replacement has to come at once, not on some later
    // search.
    Enemy* held = t->held_target();
    place(held, Vec2(-2000, -2000));
    t->tick(0.001, b());
    EXPECT_NE(t->held_target(), held);
    EXPECT_NE(t->held_target(), nullptr);
}

} // namespace

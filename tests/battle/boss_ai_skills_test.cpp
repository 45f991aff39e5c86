// What the skills do when their wind-up ends, the delayed strikes, jumps, summons, tower pickers and curses.

#include <cmath>

#include "battle/boss_ai.h"
#include "boss_battle_fixture.h"

namespace {
constexpr double STEP = 1.0 / 60.0;

// The offsets along the route of every enemy of a kind, in spawn order.
std::vector<double> offsets_of(const Battle& b, const std::string& id) {
    std::vector<double> out;
    for (const Enemy* e : b.enemies) {
        if (e->kind_id() == id) {
            out.push_back(e->progress);
        }
    }
    return out;
}
} // namespace

// The kind, count and placement are passed in directly, so one boss can try all three placements
// whatever its own kit says.
TEST_F(BossBattleTest, SummonsStandWhereTheirPlacementSays) {
    start();
    Enemy* b = risen("enemy_swarm_boss", 500.0);
    BossAI::spawn_near(*battle, *b, "enemy_swarm_wasp", 6, "at");
    // "at" centres the group on the boss with gaps of 16: six enemies span 80, so they run from
    // 500 − 40 to 500 + 40.
    EXPECT_EQ(offsets_of(*battle, "enemy_swarm_wasp"), (std::vector<double>{460, 476, 492, 508, 524, 540}));

    // "ahead" starts 60 in front of the boss and goes on in steps of 55.
    BossAI::spawn_near(*battle, *b, "enemy_hw_scarecrow", 3, "ahead");
    EXPECT_EQ(offsets_of(*battle, "enemy_hw_scarecrow"), (std::vector<double>{560, 615, 670}));

    // "core" ignores where the boss stands and starts at 72 % of the route, in steps of 30.
    BossAI::spawn_near(*battle, *b, "enemy_orb_trooper", 3, "core");
    EXPECT_EQ(offsets_of(*battle, "enemy_orb_trooper"),
              (std::vector<double>{0.72 * ROUTE, 0.72 * ROUTE + 30, 0.72 * ROUTE + 60}));
    for (const Enemy* e : battle->enemies) {
        if (e != b) {
            EXPECT_EQ(e->spawn_progress(), 0.3) << "summons grow in from 30 %";
            EXPECT_EQ(e->path_index, b->path_index);
        }
    }
}

TEST_F(BossBattleTest, SummonsAreClampedToTheRoute) {
    start();
    // Unclamped, the first two of six wasps around 10 would stand at −30 and −14, before the route
    // begins; both are lifted to at least 1.
    Enemy* near_start = risen("enemy_swarm_boss", 10.0);
    BossAI::spawn_near(*battle, *near_start, "enemy_swarm_wasp", 6, "at");
    // Starting 60 ahead of ROUTE − 50 would pass the end, so all three scarecrows stop at ROUTE −
    // 40. That still leaves them 10 in front of the boss.
    Enemy* near_end = risen("enemy_hw_pumpkin_king", ROUTE - 50.0);
    BossAI::spawn_near(*battle, *near_end, "enemy_hw_scarecrow", 3, "ahead");
    for (double o : offsets_of(*battle, "enemy_swarm_wasp")) {
        EXPECT_GE(o, 1.0);
    }
    for (double o : offsets_of(*battle, "enemy_hw_scarecrow")) {
        EXPECT_EQ(o, ROUTE - 40.0);
    }
    size_t before = battle->enemies.size();
    BossAI::spawn_near(*battle, *near_end, "enemy_unknown", 3, "at");
    EXPECT_EQ(battle->enemies.size(), before) << "an unknown kind makes nothing";
}

TEST_F(BossBattleTest, TheSummonSkillCallsItsKitsEnemies) {
    start();
    Enemy* b = risen("enemy_bio_boss", 400.0);
    // execute runs the skill at once, without wind-up or cooldown, so the tests can look at its
    // effect alone.
    BossAI::execute(*battle, *b);
    EXPECT_EQ(count_of("enemy_bio_slime"), 3);
}

// The full jump of 160 would carry the boss past the end. The limit of ROUTE − 60 lies behind its
// starting point here, so it lands 30 further back than it stood.
TEST_F(BossBattleTest, AHellBossNearTheEndJumpsBackToSixtyBeforeIt) {
    start();
    Enemy* b = risen("enemy_hell_boss", ROUTE - 30.0);
    BossAI::execute(*battle, *b);
    EXPECT_DOUBLE_EQ(b->progress, ROUTE - 60.0);
    // The position must follow the new progress within the same call. The test route runs straight
    // down, so y equals the progress.
    EXPECT_DOUBLE_EQ(b->position.y, ROUTE - 60.0);
}

TEST_F(BossBattleTest, TheHellDashHeatsTowersAlongItsTrail) {
    start(false);
    Enemy* b = risen("enemy_hell_boss", 300.0);
    // The jump runs from (360, 300) to (360, 460). This tower is 110 from the middle of that line
    // but about 136 from either end, so it is heated only if the whole trail counts.
    Tower* beside = tower("tower_archer", Vec2(470.0, 380.0));
    // Exactly 120 from the landing point: the limit itself still counts. The next two towers miss
    // it, one 125 beyond the landing and one 130 to the side.
    Tower* edge = tower("tower_archer", Vec2(360.0 + 120.0, 460.0));
    Tower* past = tower("tower_archer", Vec2(360.0, 460.0 + 125.0));
    Tower* off = tower("tower_archer", Vec2(490.0, 400.0));
    BossAI::execute(*battle, *b);
    EXPECT_DOUBLE_EQ(b->progress, 460.0);
    EXPECT_TRUE(beside->has_debuff("heat"));
    EXPECT_TRUE(edge->has_debuff("heat"));
    EXPECT_FALSE(past->has_debuff("heat"));
    EXPECT_FALSE(off->has_debuff("heat"));
    EXPECT_EQ(battle->fx->decals().size(), 6u) << "six scorch marks along the jump";
}

TEST_F(BossBattleTest, AnOrbitalMarkOnATowerSoldWithinTwoSecondsStrikesNothing) {
    start();
    Enemy* b = risen("enemy_orb_boss", 300.0);
    // A long cooldown keeps the boss from starting its own skill while the mark runs down.
    b->boss->cd = 100.0;
    Tower* t = tower("tower_archer", Vec2(460.0, 900.0));
    BossAI::tower_curse(*battle, *b);
    EXPECT_EQ(b->boss->mark_t, 2.0);
    sell(t);
    // The new tower stands on the very same spot, so the mark has to remember which tower it was
    // laid on and not merely where.
    Tower* other = tower("tower_archer", Vec2(460.0, 900.0));
    // Ticking 2.1 goes just past the mark's 2.0, so the strike has come due. A mark_tower of 0
    // means that no mark is pending.
    tick_bosses(2.1);
    EXPECT_EQ(b->boss->mark_tower, 0u);
    EXPECT_FALSE(other->has_debuff("lock")) << "a new tower is never taken for the sold one";
}

TEST_F(BossBattleTest, AnOrbitalMarkLocksAStandingTowerAtAnyDistance) {
    start();
    Enemy* b = risen("enemy_orb_boss", 100.0);
    b->boss->cd = 100.0;
    // This tower is about 1150 units from the boss, far outside the reach of the other curses
    // tested here.
    Tower* t = tower("tower_archer", Vec2(700.0, 1200.0));
    BossAI::tower_curse(*battle, *b);
    tick_bosses(1.9);
    EXPECT_FALSE(t->has_debuff("lock"));
    tick_bosses(0.2);
    EXPECT_TRUE(t->has_debuff("lock"));
    EXPECT_EQ(b->boss->mark_tower, 0u);
}

TEST_F(BossBattleTest, AMissileWhoseTowerWasSoldStillStunsAroundThePoint) {
    start();
    Enemy* b = risen("enemy_mech_boss", 300.0);
    // The only tower within the missile's reach of 420, and one 100 beyond it, inside the blast.
    Tower* aimed = tower("tower_archer", Vec2(360.0 + 400.0, 300.0));
    // This tower is 500 from the boss, too far to be aimed at, but 100 from the aimed tower and so
    // inside the blast radius of 110.
    Tower* neighbour = tower("tower_archer", Vec2(360.0 + 500.0, 300.0));
    // About 447 from the boss and 200 from the impact point, so it can be neither the target nor
    // caught in the blast.
    Tower* far = tower("tower_archer", Vec2(360.0 + 400.0, 300.0 + 200.0));
    // Setting force makes the boss begin its wind-up on the next tick instead of waiting for the
    // cooldown.
    b->boss->force = 1;
    tick_bosses(STEP);
    // The tick that starts the wind-up takes nothing off it, so the full time is still there and
    // can be compared exactly.
    ASSERT_EQ(b->boss->cast, BossAI::CAST_TIME);
    tick_bosses(1.0);
    // The wind-up has just ended and the missile has its whole flight ahead. Selling the tower
    // only now shows that the missile keeps the point it was aimed at.
    EXPECT_DOUBLE_EQ(b->boss->missile_t, BossAI::MISSILE_FLIGHT);
    sell(aimed);
    tick_bosses(0.5);
    EXPECT_GE(neighbour->stun_t, 3.0 - 1e-9);
    EXPECT_EQ(far->stun_t, 0.0);
}

TEST_F(BossBattleTest, TheSameSeedPicksTheSameTowers) {
    auto picks = [&](uint64_t seed) {
        // Each call builds a new battle, so both runs start from the same towers. They are
        // compared by slot, since pointers from different battles would not match.
        start();
        for (int i = 0; i < 8; ++i) {
            tower("tower_archer", Vec2(460.0, 200.0 + 40.0 * i));
        }
        // Seeding comes after the towers are built, so random numbers drawn during the setup
        // cannot shift the picks.
        battle->rng.seed(seed);
        std::vector<int> slots;
        for (int round = 0; round < 5; ++round) {
            // All eight towers are within about 206 units of the boss's spot, well inside 360, so
            // each of the five rounds finds two and the total is 10.
            for (Tower* t : BossAI::random_towers(*battle, on_route(300.0), 2, 360.0)) {
                slots.push_back(t->slot);
            }
        }
        return slots;
    };
    std::vector<int> a = picks(42);
    EXPECT_EQ(a.size(), 10u);
    EXPECT_EQ(a, picks(42));
    EXPECT_NE(a, picks(43));
}

TEST_F(BossBattleTest, RandomPicksNeverRepeatATowerAndStopWhenNoneAreLeft) {
    start();
    tower("tower_archer", Vec2(460.0, 300.0));
    tower("tower_archer", Vec2(260.0, 300.0));
    tower("tower_archer", Vec2(460.0, 1000.0));
    // Five are asked for, but two towers stand 100 away and the third is about 707 away. The
    // result is simply shorter, so callers must not count on getting the number they asked for.
    std::vector<Tower*> got = BossAI::random_towers(*battle, on_route(300.0), 5, 200.0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0], got[1]);
    EXPECT_TRUE(BossAI::random_towers(*battle, on_route(0.0), 2, 10.0).empty());
}

TEST_F(BossBattleTest, NearestAndStrongestPicksOrderTheirTowers) {
    start();
    Tower* far = tower("tower_cannon", Vec2(360.0, 300.0 + 300.0));
    Tower* mid = tower("tower_archer", Vec2(360.0, 300.0 + 200.0));
    Tower* close = tower("tower_archer", Vec2(360.0, 300.0 + 100.0));
    Tower* aura = tower("tower_curse", Vec2(360.0, 300.0 + 50.0));
    tower("tower_cannon", Vec2(360.0, 300.0 + 500.0));
    // Nearest goes by distance alone: the aura tower at 50 counts, and the cannon at 500 is
    // outside the reach of 400.
    EXPECT_EQ(BossAI::nearest_towers(*battle, on_route(300.0), 3, 400.0), (std::vector<Tower*>{aura, close, mid}));
    close->level = 3;
    // damage × rate: archer 14 × 1.4 = 19.6 (level 3: 39.2), cannon 40 × 0.5 = 20; the aura tower is skipped.
    EXPECT_EQ(BossAI::strongest_towers(*battle, on_route(300.0), 3, 400.0), (std::vector<Tower*>{close, far, mid}));
}

TEST_F(BossBattleTest, ABossWithOnlyAuraTowersInReachChainsNothing) {
    start();
    Enemy* b = risen("enemy_boss", 300.0);
    Tower* aura = tower("tower_curse", Vec2(460.0, 300.0));
    // execute runs the shield skill and then lays the boss's curse. The chain looks for the
    // strongest towers, skips the aura tower and finds none, yet the shield is raised as usual.
    BossAI::execute(*battle, *b);
    EXPECT_FALSE(aura->has_debuff("chain"));
    EXPECT_DOUBLE_EQ(b->boss->shield, 0.12 * b->max_hp);
    EXPECT_EQ(b->boss->shield_t, 4.0);
}

TEST_F(BossBattleTest, ACurseLaidAgainShowsNoTextAndKeepsTheLongerTime) {
    start(false);
    Tower* t = tower("tower_archer", Vec2(460.0, 300.0));
    BossAI::curse(*battle, t, "slime", 2.0);
    EXPECT_EQ(texts_saying("Dính Nhầy"), 1);
    // Laying a curse again keeps the larger of the two times: 2 grows to 5, and the later 1
    // changes nothing. The text appears only when the curse is new.
    BossAI::curse(*battle, t, "slime", 5.0);
    BossAI::curse(*battle, t, "slime", 1.0);
    EXPECT_EQ(texts_saying("Dính Nhầy"), 1);
    ASSERT_EQ(t->debuffs.size(), 1u);
    EXPECT_EQ(t->debuffs[0].second, 5.0);
    sell(t);
    BossAI::curse(*battle, t, "slime", 9.0);
    EXPECT_EQ(t->debuffs[0].second, 5.0) << "a tower that left the battle is skipped";
}

TEST_F(BossBattleTest, EachBossCursesItsOwnTowers) {
    struct Case {
        const char* boss;
        const char* debuff;
        // Towers cursed of those standing 100, 200, 300 and 400 units beside the boss.
        std::vector<bool> cursed;
    };
    const std::vector<Case> cases = {
        {"enemy_boss", "chain", {true, true, false, false}},
        {"enemy_zombie_boss", "corrode", {true, false, false, false}},
        {"enemy_bio_boss", "slime", {true, true, false, false}},
        {"enemy_nano_boss", "nano", {true, false, false, false}},
        {"enemy_hw_pumpkin_king", "vines", {true, true, false, false}},
        {"enemy_hw_grand_witch", "frog", {}},
        {"enemy_swarm_boss", "swarm", {}},
    };
    for (const Case& c : cases) {
        // Each case gets a new battle, so curses from the boss before cannot be counted again.
        start();
        Enemy* b = risen(c.boss, 300.0);
        std::vector<Tower*> ts;
        for (int i = 1; i <= 4; ++i) {
            ts.push_back(tower("tower_archer", Vec2(360.0 + 100.0 * i, 300.0)));
        }
        BossAI::tower_curse(*battle, *b);
        int n = 0;
        for (size_t i = 0; i < ts.size(); ++i) {
            bool has = ts[i]->has_debuff(c.debuff);
            n += has ? 1 : 0;
            // An empty list stands for a random curse. Which towers it hits depends on the
            // battle's random numbers, so the block below checks how many were hit and that the
            // tower 400 away was not.
            if (!c.cursed.empty()) {
                EXPECT_EQ(has, c.cursed[i]) << c.boss << " tower " << i;
            }
        }
        if (c.cursed.empty()) {
            // The random curses: one frog within 340, two swarms within 360.
            EXPECT_EQ(n, std::string(c.boss) == "enemy_swarm_boss" ? 2 : 1) << c.boss;
            EXPECT_FALSE(ts[3]->has_debuff(c.debuff)) << c.boss;
        }
    }
}

TEST_F(BossBattleTest, TheBatsFearTowersAlongTheirStretchOfPath) {
    start();
    Enemy* b = risen("enemy_hw_count", 300.0);
    // The bats' stretch runs from the boss at 300 to 480. Two towers stand 129 beside its ends and
    // two 131 beyond them, so the reach is pinned between those values.
    Tower* start_side = tower("tower_archer", Vec2(360.0 + 129.0, 300.0));
    Tower* end_side = tower("tower_archer", Vec2(360.0 + 129.0, 480.0));
    Tower* beyond = tower("tower_archer", Vec2(360.0, 480.0 + 131.0));
    Tower* behind = tower("tower_archer", Vec2(360.0, 300.0 - 131.0));
    BossAI::execute(*battle, *b);
    EXPECT_TRUE(b->untargetable);
    // The boss hides for its kit's 1.5 as the skill runs, and the fear is laid in the same call,
    // not when it comes back.
    EXPECT_EQ(b->boss->hide_t, 1.5);
    EXPECT_TRUE(start_side->has_debuff("fear"));
    EXPECT_TRUE(end_side->has_debuff("fear"));
    EXPECT_FALSE(beyond->has_debuff("fear"));
    EXPECT_FALSE(behind->has_debuff("fear"));
}

TEST_F(BossBattleTest, TheDiveGrabsTheTwoNearestTowersWhenTheBossResurfaces) {
    start();
    Enemy* b = risen("enemy_abyss_boss", 300.0);
    Tower* a = tower("tower_archer", Vec2(460.0, 440.0));
    Tower* c = tower("tower_archer", Vec2(260.0, 460.0));
    Tower* d = tower("tower_archer", Vec2(560.0, 440.0));
    // The dive only hides the boss for now; its curse waits until the boss is up again, at its new
    // place.
    BossAI::execute(*battle, *b);
    EXPECT_FALSE(a->has_debuff("grab"));
    // Calling resurface directly saves ticking through the hiding time. From the new spot at 440
    // the towers are 100, about 102 and 200 away, and the grab takes two.
    BossAI::resurface(*battle, *b);
    EXPECT_DOUBLE_EQ(b->progress, 440.0);
    EXPECT_TRUE(a->has_debuff("grab"));
    EXPECT_TRUE(c->has_debuff("grab"));
    EXPECT_FALSE(d->has_debuff("grab"));
}

TEST_F(BossBattleTest, StunsAndHacksReachTheirTowers) {
    start();
    Enemy* ai = risen("enemy_ai_boss", 300.0);
    Tower* in = tower("tower_archer", Vec2(360.0 + 170.0, 300.0));
    Tower* out = tower("tower_archer", Vec2(360.0 + 171.0, 300.0));
    BossAI::execute(*battle, *ai);
    // The radius of 170 includes its edge, while one unit further is out of reach.
    EXPECT_EQ(in->stun_t, 3.0);
    EXPECT_EQ(out->stun_t, 0.0);

    Enemy* orochi = risen("enemy_sk_orochi", 300.0);
    in->stun_t = 5.0;
    // The bite stuns for 2.5 and may take three towers, so both are hit. A stun never shortens one
    // already running: the 5.0 stays, and the other tower goes from 0 to 2.5.
    BossAI::execute(*battle, *orochi);
    EXPECT_EQ(in->stun_t, 5.0) << "a longer stun stays";
    EXPECT_EQ(out->stun_t, 2.5);

    Enemy* neon = risen("enemy_neon_boss", 300.0);
    BossAI::execute(*battle, *neon);
    EXPECT_EQ(in->hack_t, 5.0);
    EXPECT_EQ(out->hack_t, 5.0);
}

TEST_F(BossBattleTest, ABiteWithNoTowerInReachStillShakes) {
    start();
    Enemy* b = risen("enemy_sk_orochi", 300.0);
    // The arrival's shake dies down first.
    for (int i = 0; i < 10; ++i) {
        _tree->frame(0.1);
    }
    // The shake has to be at zero first, or the 5.0 below could be left over from the boss's
    // arrival.
    ASSERT_EQ(battle->shake_amount(), 0.0);
    BossAI::execute(*battle, *b);
    EXPECT_EQ(battle->shake_amount(), 5.0);
}

TEST_F(BossBattleTest, DevourEatsTheThreeEarliestSmallEnemiesNearby) {
    start(false);
    Enemy* b = risen("enemy_zombie_boss", 300.0);
    b->hp = 0.5 * b->max_hp;
    // This boss is earlier in the list and just 20 away, so it would be eaten first if bosses were
    // not skipped.
    Enemy* other_boss = risen("enemy_boss", 320.0);
    std::vector<Enemy*> small;
    // The first and the fourth of these are both 100 from the boss, yet only the first is eaten:
    // the choice follows spawn order, not distance.
    for (double at : {200.0, 250.0, 350.0, 400.0, 420.0}) {
        small.push_back(spawn("enemy_ghoul", at));
    }
    Enemy* far = spawn("enemy_ghoul", 470.0);
    int kills = json::get_int32(battle->night_stats, "kills");
    BossAI::execute(*battle, *b);
    EXPECT_FALSE(small[0]->alive);
    EXPECT_FALSE(small[1]->alive);
    EXPECT_FALSE(small[2]->alive);
    EXPECT_TRUE(small[3]->alive);
    EXPECT_TRUE(far->alive);
    EXPECT_TRUE(other_boss->alive);
    EXPECT_EQ(count_of("enemy_ghoul"), 3);
    // Each enemy eaten restores 3 % of the maximum, so three take the boss from 50 % to 59 %,
    // matching the text shown.
    EXPECT_DOUBLE_EQ(b->hp, 0.59 * b->max_hp);
    EXPECT_EQ(texts_saying("+9%"), 1);
    EXPECT_EQ(json::get_int32(battle->night_stats, "kills"), kills) << "eaten enemies are no kills";
}

TEST_F(BossBattleTest, DevourNearOnlyBossesEatsNothing) {
    start();
    Enemy* b = risen("enemy_zombie_boss", 300.0);
    b->hp = 0.5 * b->max_hp;
    risen("enemy_boss", 320.0);
    BossAI::execute(*battle, *b);
    EXPECT_DOUBLE_EQ(b->hp, 0.5 * b->max_hp);
    EXPECT_EQ(battle->enemies.size(), 2u);
}

TEST_F(BossBattleTest, TheRitualDrainsAFifthWithoutKillingAndHealsAtMostTenPercent) {
    start();
    Enemy* witch = risen("enemy_hw_grand_witch", 300.0);
    witch->hp = 0.5 * witch->max_hp;
    Enemy* weak = spawn("enemy_ghoul", 350.0);
    weak->hp = 3.0;
    Enemy* tiny = spawn("enemy_ghoul", 360.0);
    tiny->hp = 1.1;
    Enemy* far = spawn("enemy_ghoul", 600.0);
    BossAI::execute(*battle, *witch);
    // A fifth of 3.0 is 0.6, which leaves 2.4. A fifth of 1.1 would leave 0.88, so that enemy
    // stops at 1.0.
    EXPECT_DOUBLE_EQ(weak->hp, 2.4);
    EXPECT_DOUBLE_EQ(tiny->hp, 1.0);
    EXPECT_EQ(weak->haste_t, 4.0);
    EXPECT_EQ(far->haste_t, 0.0);
    // The heal adds the full fifth of each enemy, 0.6 and 0.22, even though the second one lost
    // just 0.1 before reaching the floor.
    EXPECT_DOUBLE_EQ(witch->hp, 0.5 * witch->max_hp + 0.6 + 0.22);

    for (int i = 0; i < 6; ++i) {
        // Other bosses are drained too, unlike with devour. Six at 900 would give 6 × 180 = 1080,
        // far above a tenth of the witch's maximum, so the cap decides.
        spawn("enemy_boss", 320.0 + i)->hp = 900.0;
    }
    double before = witch->hp;
    BossAI::execute(*battle, *witch);
    EXPECT_DOUBLE_EQ(witch->hp, before + 0.1 * witch->max_hp) << "the heal is capped at a tenth";
}

TEST_F(BossBattleTest, RebuildFailsWhileBurning) {
    start(false);
    Enemy* b = risen("enemy_nano_boss", 300.0);
    b->hp = 0.5 * b->max_hp;
    Tower* t = tower("tower_archer", Vec2(460.0, 300.0));
    // The burn makes the rebuild fail with a text and no healing, but execute still goes on to lay
    // the curse.
    b->apply_burn(5.0, 3.0);
    BossAI::execute(*battle, *b);
    EXPECT_DOUBLE_EQ(b->hp, 0.5 * b->max_hp);
    EXPECT_EQ(texts_saying("Thất bại!"), 1);
    EXPECT_TRUE(t->has_debuff("nano")) << "the curse follows either way";

    // The infected tower's hits heal the boss instead.
    b->boss->thr = 3;
    // on_hit returns the damage that is left to deal. A tower with the nano curse gets 0 back, and
    // half of its 40 is added to the boss's hit points.
    EXPECT_EQ(BossAI::on_hit(*battle, *b, 40.0, t), 0.0);
    EXPECT_DOUBLE_EQ(b->hp, 0.5 * b->max_hp + 20.0);

    b->burn_time = 0.0;
    BossAI::execute(*battle, *b);
    // With the burn gone the rebuild restores a tenth of the maximum, on top of the 20 from the
    // hit above.
    EXPECT_DOUBLE_EQ(b->hp, 0.6 * b->max_hp + 20.0);
}

TEST_F(BossBattleTest, TheWardCutsHitsAndDazzlesTheTowersThatFireIntoIt) {
    start();
    Enemy* b = risen("enemy_cosmic_boss", 300.0);
    b->boss->thr = 3;
    Tower* t = tower("tower_archer", Vec2(460.0, 300.0));
    BossAI::execute(*battle, *b);
    EXPECT_EQ(b->boss->ward_t, 3.0);
    // The ward lets 30 % of a hit through. The tower is passed along with the damage so that
    // on_hit can dazzle the one that fired.
    EXPECT_DOUBLE_EQ(BossAI::on_hit(*battle, *b, 100.0, t), 30.0);
    EXPECT_TRUE(t->has_debuff("dazzle"));
}

TEST_F(BossBattleTest, ABossThatDiesDuringItsWindUpNeverCasts) {
    start();
    Enemy* b = risen("enemy_ai_boss", 300.0);
    // At 100 units this tower is well inside the stun radius of 170, so a cast that still went off
    // would show in its stun time.
    Tower* t = tower("tower_archer", Vec2(460.0, 300.0));
    b->boss->force = 1;
    b->boss->thr = 3;
    battle->step(STEP);
    ASSERT_GT(b->boss->cast, 0.0);
    battle->damage_enemy(b, 1e9, true);
    ASSERT_FALSE(b->alive);
    // This step outlasts the wind-up, so a cast left running after the boss's death would have
    // ended within it.
    battle->step(1.5);
    EXPECT_EQ(t->stun_t, 0.0);
}

// A boss's step and the rules every hit passes through: the rise, enrage, thresholds with their cap and guard,
// focus, the passives, shields, and when casts begin.

#include <cmath>

#include "battle/boss_ai.h"
#include "boss_battle_fixture.h"
#include "data/tiers.h"

namespace {
// One frame at 60 frames a second, used where a test needs just one short boss step.
constexpr double STEP = 1.0 / 60.0;
}

TEST_F(BossBattleTest, ARisingBossCannotBeHurtAndCastsTheMomentItsRiseEnds) {
    start();
    Enemy* b = spawn("enemy_ai_boss");
    Tower* t = tower("tower_archer", on_route(350.0));
    // Three ways of hurting the boss are tried: on_hit directly, a burn, and damage_enemy. The
    // burn could only show in the ticks that follow.
    EXPECT_EQ(BossAI::on_hit(*battle, *b, 100.0, t), 0.0);
    b->apply_burn(10.0, 5.0);
    battle->damage_enemy(b, 500.0);
    EXPECT_EQ(b->hp, b->max_hp) << "no hit, burn tick or shot reaches a rising boss";

    tick_bosses(1.0);
    EXPECT_TRUE(b->untargetable);
    EXPECT_EQ(b->boss_speed, 0.0);
    EXPECT_EQ(b->boss->cast, 0.0);
    EXPECT_EQ(b->boss->cd, BossAI::FIRST_CAST) << "no cooldown runs while rising";

    // This single step both ends the rise and begins the cast. cast still holds the full CAST_TIME
    // afterwards, so none of the step's second is taken off the wind-up.
    tick_bosses(1.0);
    EXPECT_FALSE(b->untargetable);
    EXPECT_EQ(b->boss->cast, BossAI::CAST_TIME) << "the owed cast begins in the step the rise ends";
    EXPECT_EQ(b->boss->force, 0);
    EXPECT_EQ(b->boss->casts, 1);
    EXPECT_DOUBLE_EQ(b->boss->cd, 12.0 * Tiers::boss_cd_mult(0)) << "the cooldown restarts from the kit's full value";
    EXPECT_DOUBLE_EQ(b->boss->clock, 2.0);
}

TEST_F(BossBattleTest, EnrageComesBelowHalfOrBelowSeventyPercentForAnElite) {
    struct Case {
        bool elite;
        double fraction;
        bool enraged;
    };
    const Case cases[] = {{false, 0.51, false}, {false, 0.49, true}, {true, 0.71, false}, {true, 0.69, true}};
    for (const Case& c : cases) {
        start();
        Enemy* b = risen("enemy_ai_boss");
        b->elite = c.elite;
        // A wind-up of half a second outlasts the single step below, so no skill executes while
        // the enrage rule is being checked.
        b->boss->cast = 0.5;
        b->hp = c.fraction * b->max_hp;
        tick_bosses(STEP);
        EXPECT_EQ(b->enraged, c.enraged) << "elite " << c.elite << " at " << c.fraction;
        if (c.enraged) {
            EXPECT_DOUBLE_EQ(b->boss->speed, BossAI::ENRAGE_SPEED);
            EXPECT_DOUBLE_EQ(BossAI::cd(BossAI::kit("enemy_ai_boss"), *b), 12.0 * 0.75);
        }
    }
}

TEST_F(BossBattleTest, EnragedCooldownCarriesTheTierFactor) {
    GameState::get()->set_tier(2);
    start();
    Enemy* b = risen("enemy_sk_orochi");
    // The flag is set directly, so cd() is tested without a step. The three factors multiply: the
    // kit's 11 seconds, 0.75 for enrage and the tier's own factor.
    b->enraged = true;
    EXPECT_DOUBLE_EQ(BossAI::cd(BossAI::kit("enemy_sk_orochi"), *b), 11.0 * 0.75 * Tiers::boss_cd_mult(2));
}

TEST_F(BossBattleTest, ABigHitStopsOnePointPastTheNextLineAndOwesACast) {
    start();
    Enemy* b = risen("enemy_ai_boss");
    double max = b->max_hp;
    b->hp = 0.8 * max;
    battle->damage_enemy(b, 0.5 * max);
    // From 80 % of max_hp the hit would leave 30 %, passing the lines at 75 % and 50 %. The cap
    // stops it one point below the first, so only one threshold and one owed cast are counted.
    EXPECT_DOUBLE_EQ(b->hp, 0.75 * max - 1.0);
    EXPECT_EQ(b->boss->thr, 1);
    EXPECT_EQ(b->boss->force, 1);
    EXPECT_EQ(b->boss->guard_t, BossAI::GUARD_TIME);

    // The guard cuts the next hit to 40 %, and the next cap applies from the new line.
    double before = b->hp;
    battle->damage_enemy(b, 10.0);
    EXPECT_DOUBLE_EQ(before - b->hp, 4.0);
}

TEST_F(BossBattleTest, ReachingALineExactlyCrossesIt) {
    start();
    Enemy* b = risen("enemy_ai_boss");
    b->hp = 0.75 * b->max_hp + 10.0;
    // The hit brings hp down to exactly 75 % of max_hp. The comparison with the line must
    // therefore include equality, or thr would stay at 0.
    battle->damage_enemy(b, 10.0);
    EXPECT_EQ(b->boss->thr, 1);
}

TEST_F(BossBattleTest, ThresholdsCrossedDuringAWindUpGiveCastsOneAfterAnother) {
    start();
    Enemy* b = risen("enemy_ai_boss");
    b->boss->cast = 0.5;
    b->hp = 0.8 * b->max_hp;
    // Each hit is far larger than the boss's health, even the second one after the guard cuts it
    // to 400,000. The cap still spends them one line at a time, at 75 % and then 50 %, and the
    // running wind-up holds back both owed casts.
    battle->damage_enemy(b, 1e6, true);
    battle->damage_enemy(b, 1e6, true);
    EXPECT_DOUBLE_EQ(b->hp, 0.5 * b->max_hp - 1.0);
    EXPECT_EQ(b->boss->thr, 2);
    EXPECT_EQ(b->boss->force, 2);

    // 0.6 seconds outlast the 0.5 left of the wind-up. The step that executes a skill does not
    // begin the next one, so each owed cast needs a further step, which lowers force by one.
    tick_bosses(0.6);
    EXPECT_EQ(b->boss->cast, 0.0) << "the wind-up ended and the skill executed";
    int casts = b->boss->casts;
    tick_bosses(STEP);
    EXPECT_EQ(b->boss->casts, casts + 1);
    EXPECT_EQ(b->boss->force, 1);
    tick_bosses(1.0);
    tick_bosses(STEP);
    EXPECT_EQ(b->boss->casts, casts + 2);
    EXPECT_EQ(b->boss->force, 0);
}

TEST_F(BossBattleTest, FocusReducesEachHitPastThreeTowersUpToThirtyPercentWithOneNotice) {
    start(false);
    Enemy* b = risen("enemy_boss");
    // With thr at 3 no threshold is left, so neither the cap nor the guard can change the amounts
    // measured below. Other tests here set it for the same effect.
    b->boss->thr = 3;
    std::vector<Tower*> ts;
    for (int i = 0; i < 10; ++i) {
        ts.push_back(tower("tower_cannon", on_route(300.0 + i)));
    }
    // The factor on the hit of the n-th different tower within one second.
    const double factor[] = {1, 1, 1, 0.95, 0.9, 0.85, 0.8, 0.75, 0.7, 0.7};
    // Three towers are free, and each further one takes off 5 %: the 4th leaves 0.95 and the 9th
    // 0.7. The 10th would give 0.65 but is held at 0.7.
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(BossAI::on_hit(*battle, *b, 100.0, ts[static_cast<size_t>(i)]), 100.0 * factor[i], 1e-9)
            << "tower " << i + 1;
    }
    EXPECT_EQ(texts_saying("Ý Chí Chúa Tể!"), 1);
    EXPECT_EQ(BossAI::on_hit(*battle, *b, 100.0, nullptr), 100.0) << "a hit without a source is never reduced";

    // Past the window, the old hitters no longer count.
    b->boss->clock += 1.5;
    EXPECT_EQ(BossAI::on_hit(*battle, *b, 100.0, ts[0]), 100.0);
    // The ten old entries are removed from the list, not merely ignored, and the tower that has
    // just hit is entered afresh.
    EXPECT_EQ(b->boss->hitters.size(), 1u);
    EXPECT_EQ(texts_saying("Ý Chí Chúa Tể!"), 1);
}

TEST_F(BossBattleTest, HitsWithoutASourceDoNotCountTowardsFocus) {
    start();
    Enemy* b = risen("enemy_boss");
    b->boss->thr = 3;
    for (int i = 0; i < 6; ++i) {
        BossAI::on_hit(*battle, *b, 10.0, nullptr);
    }
    // Six hits are more than the three that go free. The empty list shows that hits with a null
    // source are not recorded, not even together as one shared hitter.
    EXPECT_TRUE(b->boss->hitters.empty());
}

TEST_F(BossBattleTest, ReactiveArmourHalvesSmallHitsWhateverTheSource) {
    start();
    Enemy* b = risen("enemy_mech_boss");
    b->boss->thr = 3;
    struct Case {
        double amount;
        double left;
    };
    // The limit is exclusive: 24 is halved to 12, while 25 passes whole. The 0.5 case shows that
    // on_hit does not raise a tiny hit to some minimum.
    for (const Case& c : {Case{24.0, 12.0}, Case{25.0, 25.0}, Case{0.5, 0.25}, Case{100.0, 100.0}}) {
        EXPECT_DOUBLE_EQ(BossAI::on_hit(*battle, *b, c.amount, nullptr), c.left) << c.amount;
    }
}

TEST_F(BossBattleTest, MachineLearningCountsHitsPerTowerKind) {
    start();
    Enemy* b = risen("enemy_ai_boss");
    b->boss->thr = 3;
    Tower* archer = tower("tower_archer", on_route(320.0));
    Tower* cannon = tower("tower_cannon", on_route(330.0));
    double last = 0.0;
    for (int i = 0; i < 50; ++i) {
        // The boss's clock is written by hand, which places the hits two seconds apart without
        // running any steps.
        b->boss->clock = i * 2.0;
        last = BossAI::on_hit(*battle, *b, 100.0, archer);
    }
    // Each hit of a kind takes off 0.4 %, the current one included: the 50th leaves 100 × (1 − 50
    // × 0.004) = 80. The cannon has its own count, so its first hit leaves 99.6.
    EXPECT_NEAR(last, 80.0, 1e-9);
    EXPECT_NEAR(BossAI::on_hit(*battle, *b, 100.0, cannon), 99.6, 1e-9);
    for (int i = 0; i < 100; ++i) {
        b->boss->clock = 200.0 + i * 2.0;
        last = BossAI::on_hit(*battle, *b, 100.0, archer);
    }
    // The archer has now hit 150 times, which would leave 40 without a floor. The reduction stops
    // growing at 40 %.
    EXPECT_NEAR(last, 60.0, 1e-9) << "from the 100th hit of a kind, 60 %";
}

TEST_F(BossBattleTest, AScarecrowNearALivingKingTakesNothing) {
    start();
    Enemy* king = risen("enemy_hw_pumpkin_king", 300.0);
    Enemy* near = spawn("enemy_hw_scarecrow", 400.0);
    Enemy* far = spawn("enemy_hw_scarecrow", 600.0);
    battle->damage_enemy(near, 50.0, true);
    near->apply_burn(10.0, 1.0);
    // The step gives the burn time to tick, so the check covers damage over time as well as the
    // direct hit.
    battle->step(0.5);
    EXPECT_EQ(near->hp, near->max_hp);
    battle->damage_enemy(far, 50.0, true);
    EXPECT_EQ(far->hp, far->max_hp - 50.0);

    // With thresholds left, the cap would stop even this huge hit one point past the next line,
    // and the king would survive.
    king->boss->thr = 3;
    battle->damage_enemy(king, 1e9, true);
    ASSERT_FALSE(king->alive);
    battle->damage_enemy(near, 30.0, true);
    EXPECT_EQ(near->hp, near->max_hp - 30.0) << "once the king is dead it takes damage normally";
}

TEST_F(BossBattleTest, FissionShedsOneSlimePerQuarterOnceEvenWhenOneHitPassesSeveral) {
    // The burst cap is switched off so that one hit can really pass several quarters.
    start(true, {.anti_burst = false});
    Enemy* b = risen("enemy_bio_boss");
    int before = count_of("enemy_bio_slime");
    battle->damage_enemy(b, 0.6 * b->max_hp, true);
    // Losing 60 % leaves 40 %, which is below the 75 % and 50 % lines, so two slimes appear. The
    // later hit of 30 % takes the boss to about 10 %, past the last line, for the third.
    EXPECT_EQ(count_of("enemy_bio_slime") - before, 2);
    EXPECT_EQ(b->boss->steps, 2);
    battle->damage_enemy(b, 0.1, true);
    EXPECT_EQ(count_of("enemy_bio_slime") - before, 2);
    battle->damage_enemy(b, 0.3 * b->max_hp, true);
    EXPECT_EQ(count_of("enemy_bio_slime") - before, 3);
    // Healing to full lets the next hit pass all the lines again. No slime follows, because steps
    // is not reset by healing.
    b->heal(b->max_hp);
    battle->damage_enemy(b, 0.95 * b->max_hp, true);
    EXPECT_EQ(count_of("enemy_bio_slime") - before, 3) << "at most three, each once";
}

TEST_F(BossBattleTest, EightLivesDropsSevenHeadsAndSlowsTheBoss) {
    start(false, {.anti_burst = false});
    Enemy* b = risen("enemy_sk_orochi");
    // A tenth of max_hp is less than one eighth, so seven of the eight heads are due in one call.
    // Each multiplies the speed by 0.95, which comes to about 0.698.
    b->hp = 0.1 * b->max_hp;
    BossAI::after_hit(*battle, *b, b->max_hp);
    EXPECT_EQ(b->boss->steps, 7);
    EXPECT_NEAR(b->boss->speed, std::pow(0.95, 7), 1e-12);
    EXPECT_EQ(texts_saying("Một đầu gục!"), 7);
    b->hp = 1.0;
    BossAI::after_hit(*battle, *b, b->max_hp);
    EXPECT_EQ(b->boss->steps, 7) << "the eighth head falls with the boss";
}

TEST_F(BossBattleTest, ShieldsAbsorbInOrderSkillShieldThenVirtualShieldThenHitPoints) {
    // The tier is set before the boss is spawned. The test needs a boss that starts with a virtual
    // shield, which the assertion below makes sure of.
    GameState::get()->set_tier(2);
    start(false);
    Enemy* b = risen("enemy_boss");
    b->boss->thr = 3;
    double vshield = b->boss->vshield;
    ASSERT_GT(vshield, 0.0);
    b->boss->shield = 50.0;
    b->boss->shield_t = 4.0;

    EXPECT_DOUBLE_EQ(BossAI::on_hit(*battle, *b, 30.0, nullptr), 0.0);
    EXPECT_DOUBLE_EQ(b->boss->shield, 20.0);
    EXPECT_DOUBLE_EQ(b->boss->vshield, vshield);

    // The skill shield has 20 left of its 50, so it takes 20 of this hit and the virtual shield
    // takes the other 10.
    EXPECT_DOUBLE_EQ(BossAI::on_hit(*battle, *b, 30.0, nullptr), 0.0);
    EXPECT_DOUBLE_EQ(b->boss->shield, 0.0);
    EXPECT_DOUBLE_EQ(b->boss->shield_t, 0.0) << "an emptied shield ends";
    EXPECT_DOUBLE_EQ(b->boss->vshield, vshield - 10.0);

    // The virtual shield is 10 short of its starting value, so a hit of that full value breaks it
    // and 10 pass through to the hit points.
    double left = BossAI::on_hit(*battle, *b, vshield, nullptr);
    EXPECT_DOUBLE_EQ(left, 10.0);
    EXPECT_DOUBLE_EQ(b->boss->vshield, 0.0);
    EXPECT_EQ(texts_saying("Giáp Ảo vỡ!"), 1);
    EXPECT_DOUBLE_EQ(BossAI::on_hit(*battle, *b, 5.0, nullptr), 5.0) << "the virtual shield never comes back";
}

TEST_F(BossBattleTest, ASkillShieldExpiresWithItsTime) {
    start();
    Enemy* b = risen("enemy_boss");
    // A long wind-up keeps the boss from executing a skill during the tick, so the shield can only
    // end by its timer. All 80 points are then dropped.
    b->boss->cast = 10.0;
    b->boss->shield = 80.0;
    b->boss->shield_t = 0.5;
    tick_bosses(0.6);
    EXPECT_EQ(b->boss->shield, 0.0);
}

TEST_F(BossBattleTest, AMissileWithNoTowerInReachIsDroppedAndRetriedAfterTwoSeconds) {
    start();
    Enemy* b = risen("enemy_mech_boss", 300.0);
    b->boss->force = 1;
    // This tower stands too far off to be a target, so the owed cast begins and is dropped in the
    // same step. The cooldown is set to 2 seconds rather than the kit's full value.
    tower("tower_archer", Vec2(360.0, 300.0 + 500.0));
    tick_bosses(STEP);
    EXPECT_EQ(b->boss->cast, 0.0);
    EXPECT_EQ(b->boss->cd, 2.0);
    EXPECT_EQ(b->boss->casts, 1) << "a dropped missile still counts as a cast begun";
    EXPECT_EQ(b->boss->force, 0) << "the owed cast is not given back";

    tower("tower_archer", Vec2(460.0, 300.0));
    // 1.9 seconds fall just short of the retry time, and the next 0.2 pass it. Having a tower in
    // reach does not bring the cast forward.
    tick_bosses(1.9);
    EXPECT_EQ(b->boss->cast, 0.0);
    tick_bosses(0.2);
    EXPECT_EQ(b->boss->cast, BossAI::CAST_TIME);
    EXPECT_EQ(b->boss->casts, 2);
    ASSERT_TRUE(b->boss->target.has_value());
    EXPECT_EQ(b->boss->target->x, 460.0);
}

TEST_F(BossBattleTest, ASelfAssemblingBossThatBurnsNeverRegenerates) {
    start();
    Enemy* b = risen("enemy_nano_boss");
    b->boss->thr = 3;
    b->boss->cast = 100.0;
    b->hp = 0.5 * b->max_hp;
    b->enraged = true;
    b->apply_burn(1.0, 100.0);
    // 300 steps make five seconds, longer than the three seconds without damage that regeneration
    // waits for. The burn keeps interrupting that wait, so hp only falls.
    for (int i = 0; i < 300; ++i) {
        battle->step(STEP);
    }
    EXPECT_LT(b->hp, 0.5 * b->max_hp);

    b->burn_time = 0.0;
    double hp = b->hp;
    for (int i = 0; i < 240; ++i) {
        tick_bosses(STEP);
    }
    // Of the four seconds ticked, the first three are the wait, leaving one second of healing at 2
    // % of max_hp. The tolerance of two steps' healing allows for the start falling a step early
    // or late.
    EXPECT_NEAR(b->hp - hp, 0.02 * b->max_hp * (4.0 - 3.0), 0.02 * b->max_hp * 2 * STEP);
}

TEST_F(BossBattleTest, AurasAreLaidWhileTheBossStandsNearAndGoneTheStepAfter) {
    start();
    Enemy* neon = risen("enemy_neon_boss", 300.0);
    Enemy* neon2 = risen("enemy_neon_boss", 310.0);
    Enemy* abyss = risen("enemy_abyss_boss", 500.0);
    Enemy* hell = risen("enemy_hell_boss", 700.0);
    for (Enemy* b : {neon, neon2, abyss, hell}) {
        b->boss->cast = 100.0;
    }
    Enemy* by_abyss = spawn("enemy_ghoul", 550.0);
    Enemy* by_hell = spawn("enemy_ghoul", 800.0);
    Enemy* alone = spawn("enemy_ghoul", 1000.0);
    Tower* near = tower("tower_archer", Vec2(460.0, 300.0));
    Tower* far = tower("tower_archer", Vec2(660.0, 300.0));
    tick_bosses(STEP);
    // The jamming factor is set, not multiplied: two bosses in reach would otherwise give 0.8 ×
    // 0.8 = 0.64.
    EXPECT_EQ(near->range_debuff, 0.8) << "two jamming bosses still give 0.8";
    EXPECT_EQ(far->range_debuff, 1.0);
    EXPECT_EQ(by_abyss->aura_armor, 6.0);
    EXPECT_EQ(by_hell->aura_speed, 1.2);
    EXPECT_EQ(alone->aura_armor, 0.0);
    EXPECT_EQ(alone->aura_speed, 1.0);

    // Only the flags change here. The range returns to normal because the next boss step lays the
    // auras anew from the living bosses.
    neon->alive = false;
    neon2->alive = false;
    tick_bosses(STEP);
    EXPECT_EQ(near->range_debuff, 1.0);
}

TEST_F(BossBattleTest, HexWardUndoesCurseAurasOnTheWitch) {
    start();
    Enemy* witch = risen("enemy_hw_grand_witch", 300.0);
    witch->boss->cast = 100.0;
    Enemy* ghoul = spawn("enemy_ghoul", 320.0);
    tower("tower_curse", Vec2(420.0, 310.0));
    battle->step(STEP);
    EXPECT_EQ(witch->curse_mult, 1.0);
    // The ghoul is the control: it stands 20 further along and is cursed, so the tower's aura was
    // at work and the witch's 1.0 comes from her ward.
    EXPECT_GT(ghoul->curse_mult, 1.0);
}

TEST_F(BossBattleTest, ChainBindSlowsEveryTowerThatHitsTheBoss) {
    start();
    Enemy* b = risen("enemy_boss");
    Tower* t = tower("tower_archer", on_route(350.0));
    // The rate is read before the hit, because a single hit is enough to add a stack and cut it by
    // a tenth.
    double rate = t->attack_rate();
    BossAI::on_hit(*battle, *b, 10.0, t);
    EXPECT_EQ(t->chain_stacks, 1);
    EXPECT_EQ(t->chain_decay, 3.0);
    EXPECT_DOUBLE_EQ(t->attack_rate(), rate * 0.9);
}

TEST_F(BossBattleTest, VampirismHealsOnEveryWallBlow) {
    start();
    Enemy* b = risen("enemy_hw_count");
    b->hp = 0.5 * b->max_hp;
    BossAI::on_wall_hit(*battle, *b);
    // The blow restores 3 % of max_hp. A share of the current health would give only 0.515 here.
    EXPECT_DOUBLE_EQ(b->hp, 0.53 * b->max_hp);
}

TEST_F(BossBattleTest, AHiddenBossCannotBeHurtAndItsCastsWait) {
    start();
    Enemy* b = risen("enemy_abyss_boss", 300.0);
    b->boss->force = 1;
    tick_bosses(STEP);
    ASSERT_EQ(b->boss->cast, BossAI::CAST_TIME);
    // The wind-up ends in this step and the boss hides. hide_t still holds its full two seconds,
    // so the hiding time starts to run in the next step.
    tick_bosses(1.0);
    EXPECT_TRUE(b->untargetable);
    EXPECT_DOUBLE_EQ(b->boss->hide_t, 2.0);
    battle->damage_enemy(b, 100.0);
    EXPECT_EQ(b->hp, b->max_hp);

    b->boss->force = 1;
    double cd = b->boss->cd;
    tick_bosses(1.0);
    EXPECT_EQ(b->boss->force, 1) << "owed casts wait while hidden";
    EXPECT_EQ(b->boss->cd, cd) << "and so does the cooldown";
    double at = b->progress;
    // The second of the two hidden seconds runs out here. As at the end of a rise, one step makes
    // the boss targetable again and begins the cast it owes.
    tick_bosses(1.0);
    EXPECT_FALSE(b->untargetable);
    EXPECT_DOUBLE_EQ(b->progress, at + 140.0) << "it resurfaces with its jump";
    EXPECT_EQ(b->boss->force, 0) << "and the owed cast begins at once";
    EXPECT_EQ(b->boss->cast, BossAI::CAST_TIME);
}

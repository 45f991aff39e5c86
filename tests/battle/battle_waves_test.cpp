// Waves and spawning: the start rules, the boss's entry, routes taken in turn, releases of long steps, the
// wave-cleared test and broken waves.

#include "battle_fixture.h"

namespace {

TEST_F(BattleTest, AWaveStartsOnlyBetweenWavesWhileOneIsLeft) {
    start(1);
    EXPECT_TRUE(b().start_next_wave());
    EXPECT_EQ(b().state, Battle::State::WAVE);
    EXPECT_FALSE(b().start_next_wave());
    EXPECT_EQ(b().wave_index, 0);
    // Writing the state by hand ends the wave without fighting it. This night has two waves, so
    // the next start moves wave_index from 0 to 1, and the one after that is refused although the
    // state is PREP again.
    b().state = Battle::State::PREP;
    EXPECT_TRUE(b().start_next_wave());
    b().state = Battle::State::PREP;
    EXPECT_FALSE(b().start_next_wave()); // the last wave already started
    EXPECT_EQ(b().wave_index, 1);
}

TEST_F(BattleTest, ABossWithoutDelayEntersBetweenSixAndTenSecondsIntoItsWave) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        Rng::global().seed(seed);
        start(2);
        b().start_next_wave();
        // The queue is read before any step runs, while the boss's entry is still waiting in it
        // with the time it was given at the wave's start.
        ASSERT_EQ(b().spawn_queue().size(), 1u);
        EXPECT_GE(b().spawn_queue().front().time, Battle::BOSS_DELAY_MIN);
        EXPECT_LE(b().spawn_queue().front().time, Battle::BOSS_DELAY_MAX);
    }
}

TEST_F(BattleTest, RoutesAreTakenInTurnAcrossTheWholeNight) {
    start(1);
    std::vector<int> routes;
    for (int i = 0; i < 5; ++i) {
        routes.push_back(b().spawn_enemy("enemy_wraith")->path_index);
    }
    EXPECT_EQ(routes, (std::vector<int>{0, 1, 0, 1, 0}));
    // Named routes (split children, summons) do not take a turn.
    b().spawn_enemy("enemy_wraith", 5.0, 0);
    // Five turns ended on route 0, so route 1 is due. Had the spawn on a named route used up a
    // turn, this one would come out on route 0.
    EXPECT_EQ(b().spawn_enemy("enemy_wraith")->path_index, 1);
}

TEST_F(BattleTest, EveryEntryDueInALongStepIsReleasedInThatStep) {
    start(1);
    b().start_next_wave();
    // The size must be read before the step, which empties the queue. An enemy may also die or
    // leak within the same long step, so kills, leaks and those still on the field are added up to
    // match it.
    size_t queued = b().spawn_queue().size();
    ASSERT_GE(queued, 3u);
    b().step(60.0);
    EXPECT_EQ(b().remaining_to_spawn(), 0);
    EXPECT_EQ(b().night_stats["kills"].get<int>() + b().night_stats["leaks"].get<int>() +
                  static_cast<int>(b().enemies.size()),
              static_cast<int>(queued));
}

TEST_F(BattleTest, ABossAvoidsEveryTowersReachOrEntersAtTheStartWhenNoPointIsFree) {
    start(2);
    double length = b().path_lengths[0];
    for (int i = 0; i < 6; ++i) {
        double at = b().boss_spawn_progress(0);
        // Difficulty 1: between a tenth and a fifth of the route.
        EXPECT_GE(at, 0.1 * length);
        EXPECT_LE(at, 0.2 * length);
    }
    // A sniper next to the road covers every candidate point.
    b().try_build_tower(7, "tower_sniper");
    // Zero lies below the lower bound of a tenth of the route, so this result cannot be confused
    // with a point chosen from the band.
    EXPECT_DOUBLE_EQ(b().boss_spawn_progress(0), 0.0);
}

TEST_F(BattleTest, AClearedWaveReturnsToPrepAndTheLastOneWinsTheNight) {
    start(1);
    b().start_next_wave();
    b().step(30.0);
    // The loop walks a copy of the list, so a kill that changes b().enemies cannot upset the
    // iteration.
    for (Enemy* e : std::vector<Enemy*>(b().enemies)) {
        b().damage_enemy(e, 1.0e9, true);
    }
    // Killing the last enemy does not change the state here. The short step lets the battle notice
    // that the queue and the field are both empty.
    b().step(0.01);
    EXPECT_EQ(b().state, Battle::State::PREP);
    bool won = false;
    b().night_finished.connect([&](bool w, Json) { won = w; });
    b().start_next_wave();
    b().step(30.0);
    for (Enemy* e : std::vector<Enemy*>(b().enemies)) {
        b().damage_enemy(e, 1.0e9, true);
    }
    b().step(0.01);
    EXPECT_EQ(b().state, Battle::State::ENDED);
    EXPECT_TRUE(won);
    EXPECT_EQ(gs().night, 2);
}

TEST_F(BattleTest, AnUnknownEnemyInAWaveIsSkippedAndReportedOnce) {
    start(4);
    Log::take();
    b().start_next_wave();
    b().step(10.0);
    EXPECT_EQ(logged("không có loại quái 'enemy_nowhere'"), 1);
    // Ten seconds may be enough for the known enemy to reach the end, so leaks count as seen. The
    // sum of 1 shows that the bad entry did not stop the good one from spawning.
    int seen = static_cast<int>(b().enemies.size()) + b().night_stats["leaks"].get<int>();
    EXPECT_EQ(seen, 1);
}

TEST_F(BattleTest, ANightWithoutWavesIsWonWhenItsFirstWaveStarts) {
    start(3);
    Log::take();
    // Unlike a start after the last wave, this one returns true. The night is then won by the
    // frame that follows, with full stars.
    EXPECT_TRUE(b().start_next_wave());
    EXPECT_EQ(logged("không có đợt quái"), 1);
    frames(1);
    EXPECT_EQ(b().state, Battle::State::ENDED);
    EXPECT_EQ(b().night_stats["stars"].get<int>(), 3);
}

} // namespace

// Battle set-up and the frame: routes and walls on them, the hero's charge, speeds, pause, the frame-time cap,
// hit-stop and slow motion, and the seeded generator.

#include "battle_fixture.h"

#include <cstdlib>

#include "battle/field/core_view.h"
#include "battle/field/fx_layer.h"
#include "battle/field/map_view.h"
#include "battle/hud/battle_hud.h"
#include "battle/map_layout.h"
#include "engine/platform/display.h"
#include "services/live_ops.h"

namespace {

TEST_F(BattleTest, SetUpAnnouncesWaveZeroOfTheNightsWaves) {
    std::vector<std::pair<int, int>> waves;
    gs().night = 1;
    auto made = std::make_unique<Battle>();
    made->sim_mode = true;
    made->wave_changed.connect([&](int w, int n) { waves.emplace_back(w, n); });
    _battle = made.get();
    _tree.set_root(std::move(made));
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0], std::make_pair(0, 2));
    EXPECT_EQ(b().state, Battle::State::PREP);
    EXPECT_EQ(b().core_hp, b().core_max_hp);
    EXPECT_EQ(b().pool().size(), 160u);
    // Shots draw over the flying enemies (30) and under the additive effects (40).
    EXPECT_EQ(b().pool().front()->effective_z(), 35);
}

TEST_F(BattleTest, TheBattleIsFittedIntoTheDisplaysSafeArea) {
    // A cut-out of 100 units at the top: the stage is scaled down into the rest and centred across.
    setenv("FAKE_SAFE", "100,0,0,0", 1);
    Display::reset_fake_safe();
    start(1);
    Transform2D fit = MapLayout::stage_transform(Display::visible_rect(), Display::safe_rect());
    unsetenv("FAKE_SAFE");
    Display::reset_fake_safe();
    EXPECT_LT(fit.get_scale().x, 1.0);
    EXPECT_GT(fit.origin.y, 100.0 - 1e-9);
    EXPECT_EQ(b().position, fit.origin);
    EXPECT_EQ(b().scale, fit.get_scale());
}

// On a screen taller than the stage the bottom bar moves down into the spare height below it, less the corner pad.
TEST_F(BattleTest, TheBottomBarIsFittedToTheSafeAreaAtSetUp) {
    struct Case {
        const char* insets;
        double bottom_top;
    };
    const Case cases[] = {
        {"0,0,0,0", MapLayout::BOTTOM_BAR_TOP},
        {"100,0,0,0", MapLayout::BOTTOM_BAR_TOP},
        // 540 units wide: scale 0.75, so 1280 / 0.75 − 1280 spare, of which 70 go above the stage.
        {"0,0,90,90", MapLayout::BOTTOM_BAR_TOP + (1280.0 / 0.75 - 1280.0 - 70.0) - MapLayout::CORNER_PAD},
    };
    for (const Case& c : cases) {
        setenv("FAKE_SAFE", c.insets, 1);
        Display::reset_fake_safe();
        start(1);
        unsetenv("FAKE_SAFE");
        Display::reset_fake_safe();
        EXPECT_NEAR(b().bottom_top, c.bottom_top, 1e-9) << c.insets;
    }
}

// The views hear the night through its signals and let go of them when they are freed; a night without a display
// has nobody listening.
TEST_F(BattleTest, ANightsViewsListenOnlyOnADisplayAndLetGoWhenFreed) {
    start(1);
    EXPECT_TRUE(b().enemy_killed.empty());
    EXPECT_TRUE(b().tower_moment.empty());
    EXPECT_EQ(b().find_child("BattleViews"), nullptr);

    start(1, false);
    EXPECT_EQ(b().enemy_killed.size(), 2u) << "the effects and the HUD";
    Enemy* e = enemy("enemy_wraith", 100.0);
    b().damage_enemy(e, 1.0e9, true);
    EXPECT_FALSE(b().fx->effects().empty()) << "the kill shows";
    for (Node* view : {b().find_child("BattleViews"), static_cast<Node*>(b().hud)}) {
        ASSERT_TRUE(view);
        view->free_later();
    }
    frames(1);
    EXPECT_TRUE(b().enemy_killed.empty());
    EXPECT_TRUE(b().slot_tapped.empty());
    b().damage_enemy(enemy("enemy_wraith", 120.0), 1.0e9, true);
    EXPECT_EQ(json::get_int(b().night_stats, "kills"), 2) << "the rules play on with nobody listening";
}

TEST_F(BattleTest, TheMapAndTheCoreWearTheEquippedLooks) {
    start(1, false);
    EXPECT_EQ(b().map_view->wall_style, "");
    EXPECT_EQ(b().core_view->style, "");
    for (const char* item : {"wall_ice", "core_jade"}) {
        LiveOps::give_item(item);
    }
    LiveOps::equip("wall", "wall_ice");
    LiveOps::equip("core", "core_jade");
    start(2, false);
    EXPECT_EQ(b().map_view->wall_style, "ice");
    EXPECT_EQ(b().core_view->style, "jade");
}

TEST_F(BattleTest, AWallOnNoOpenRouteHasNoOffsetAndIsNotActive) {
    start(2); // road 0 only
    ASSERT_EQ(b().wall_progress.size(), 4u);
    EXPECT_DOUBLE_EQ(b().wall_progress[0][0], 400.0);
    EXPECT_TRUE(b().wall_active(0));
    // Wall 2 stands on road 1, which is closed tonight; wall 3 on no road at all.
    EXPECT_EQ(b().wall_progress[2], std::vector<double>{-1.0});
    EXPECT_FALSE(b().wall_active(2));
    EXPECT_FALSE(b().wall_active(3));
}

TEST_F(BattleTest, TheHeroStartsHalfChargedAndChargesOnlyDuringWaves) {
    start(1);
    double half = b().hero_cd * 0.5;
    ASSERT_GT(half, 0.0);
    EXPECT_DOUBLE_EQ(b().hero_charge, half);
    frames(60);
    EXPECT_DOUBLE_EQ(b().hero_charge, half);
    b().speed_index = 2;
    b().start_next_wave();
    frames(60);
    EXPECT_NEAR(b().hero_charge, std::min(b().hero_cd, half + 3.0), 1e-6);
}

TEST_F(BattleTest, SpeedCyclesOneTwoThreeAndBackToOne) {
    start(1);
    EXPECT_DOUBLE_EQ(b().speed_mult(), 1.0);
    std::vector<double> seen;
    for (int i = 0; i < 3; ++i) {
        b().cycle_speed();
        seen.push_back(b().speed_mult());
    }
    EXPECT_EQ(seen, (std::vector<double>{2.0, 3.0, 1.0}));
}

TEST_F(BattleTest, AFrameWhilePausedMovesNothing) {
    start(1);
    Enemy* e = enemy("enemy_wraith", 50.0);
    b().paused = true;
    frames(30);
    EXPECT_DOUBLE_EQ(e->progress, 50.0);
    b().paused = false;
    frames(1);
    EXPECT_NEAR(e->progress, 50.0 + 80.0 / 60.0, 1e-9);
}

TEST_F(BattleTest, ALongFrameIsCappedSoEnemiesCannotLeapPastTheTowers) {
    start(1);
    b().speed_index = 2;
    Enemy* e = enemy("enemy_wraith", 50.0);
    frames(1, 5.0); // a stall of five seconds
    EXPECT_NEAR(e->progress, 50.0 + 80.0 * Battle::MAX_FRAME_TIME * 3.0, 1e-9);
}

TEST_F(BattleTest, ABossKillStopsTimeThenSlowsItOutsideTheSimulation) {
    start(2, false);
    Enemy* boss = enemy("enemy_tyrant", 100.0);
    Enemy* walker = enemy("enemy_wraith", 50.0);
    b().damage_enemy(boss, 1.0e9, true);
    EXPECT_DOUBLE_EQ(b().hitstop_left(), 0.1);
    EXPECT_DOUBLE_EQ(b().slowmo_left(), 0.4);
    frames(5); // within the 0.1 s of hit-stop
    EXPECT_DOUBLE_EQ(walker->progress, 50.0);
    frames(2); // the hit-stop has run out, the slow motion has begun
    b().speed_index = 2;
    double before = walker->progress;
    frames(1);
    // Slow motion at speed 3: 0.9 of the frame.
    EXPECT_NEAR(walker->progress - before, 80.0 * 0.9 / 60.0, 1e-9);
}

TEST_F(BattleTest, TheSameNightAndHopeSeedTheSameDraws) {
    start(1);
    uint32_t first = b().rng.next_u32();
    start(1);
    EXPECT_EQ(b().rng.next_u32(), first);
    gs().hope -= 1;
    start(1);
    EXPECT_NE(b().rng.next_u32(), first);
}

TEST_F(BattleTest, RunTowersOfUnknownKindsOrSlotsAreSkippedAndReported) {
    gs().towers_map = "map_gate";
    gs().towers[0] = TowerEntry{"tower_archer", 2, 140, "strong", false};
    gs().towers[3] = TowerEntry{"tower_nowhere", 1, 50, "first", false};
    gs().towers[40] = TowerEntry{"tower_archer", 1, 70, "first", false};
    Log::take();
    start(1);
    ASSERT_EQ(b().towers.size(), 1u);
    EXPECT_EQ(b().towers[0].first, 0);
    EXPECT_EQ(b().towers[0].second->level, 2);
    EXPECT_EQ(b().towers[0].second->target_mode, "strong");
    EXPECT_EQ(logged("không đặt được"), 2);
}

TEST_F(BattleTest, AnUnknownMapFallsBackToTheFirstMapAndIsReported) {
    Log::take();
    start(5);
    EXPECT_EQ(b().map->id, "map_gate");
    EXPECT_EQ(b().curves.size(), 2u);
    EXPECT_GE(logged("map_missing"), 1);
}

TEST_F(BattleTest, ARouteBeyondTheMapsPathsIsDroppedAndReported) {
    Log::take();
    start(7);
    EXPECT_EQ(b().routes, std::vector<int>{1});
    EXPECT_GE(logged("tuyến"), 1);
}

} // namespace

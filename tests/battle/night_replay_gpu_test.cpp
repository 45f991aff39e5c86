// One night played twice with the same seed: once headless in sim_mode, once on screen with its map, effects and HUD
// drawn offscreen every frame. Drawing takes its random numbers from the presentation stream only, so both nights
// must end alike: the same kills, leaks, core hit points, resources and number of steps. A hero's cast changes
// nothing either, except the storm's bolts, which land at once in sim_mode and on real time on screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/battle.h"
#include "data/item_db.h"
#include "enemies/enemy.h"
#include "engine/core/clock.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/render_fixture.h"
#include "engine/render/render_target.h"
#include "services/game_state.h"
#include "services/services.h"
#include "services/sfx.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
// Far more frames than the night takes at triple speed.
constexpr int FRAME_LIMIT = 20000;
// A small target: the test is about what drawing draws from, not about pixels.
constexpr int DRAW_W = 180;
constexpr int DRAW_H = 320;

struct Outcome {
    bool ended = false;
    int kills = 0;
    int leaks = 0;
    int core_hp = 0;
    int steps = 0;
    Json resources;
    Json night_stats;
    // Finer than the totals: every enemy's hit points and way, summed frame by frame, and where the rules' stream
    // stands at the end (drawing must have taken nothing from it).
    double trace = 0.0;
    uint64_t rules_stream = 0;
};

class NightReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::capture(true);
        ItemDB::clear_cache();
        ServicesOptions o;
        o.user_dir = _user.path();
        o.content_dir = KV_CONTENT_DIR;
        o.fake_clock = true;
        o.fake_unix = 1'790'000'000;
        // No weekend or live event: the wanted and elite enemies come only on screen.
        o.run.battle_events = false;
        _services = std::make_unique<Services>(o);
        if (Sfx* sfx = Sfx::get()) {
            sfx->set_sfx_on(false);
            sfx->set_music_on(false);
        }
    }
    void TearDown() override {
        _tree.set_root(nullptr);
        _services.reset();
        ItemDB::clear_cache();
        Log::capture(false);
    }

    // Night 2 of blood_moon (no boss, so no hit-stop on screen) from a fresh run, with two towers at the start and
    // three more once the first wave is beaten: a turret built late takes its phase (which sets when it first fires)
    // after the night drew its effects.
    // hero "" casts nothing; otherwise that hero casts once, a few seconds into the second wave.
    Outcome play(bool drawn, const std::string& hero) {
        GameState& gs = *GameState::get();
        Rng::global().seed(2026);
        // Seeded apart in each run: what it gives must not matter.
        Rng::presentation().seed(drawn ? 99 : 3);
        gs.set_campaign("blood_moon");
        gs.new_game();
        gs.night = 2;
        gs.resources["gold"] = 900;
        gs.researched = {"tech_lightning", "tech_frost"};

        auto made = std::make_unique<Battle>();
        made->sim_mode = !drawn;
        Battle* b = made.get();
        _tree.set_root(std::move(made));
        b->speed_index = 2;
        if (!hero.empty()) {
            b->hero_id = hero;
            b->hero_level = 3;
        }
        EXPECT_TRUE(b->try_build_tower(0, "tower_archer"));
        EXPECT_TRUE(b->try_build_tower(3, "tower_lightning"));

        std::unique_ptr<RenderTarget> target;
        CanvasRenderer renderer;
        if (drawn) {
            target = RenderTarget::create(DRAW_W, DRAW_H);
        }
        Outcome out;
        bool cast = false;
        double wave_time = 0.0;
        for (int i = 0; i < FRAME_LIMIT && b->state != Battle::State::ENDED; ++i) {
            if (b->state == Battle::State::PREP) {
                if (b->wave_index == 0) {
                    EXPECT_TRUE(b->try_build_tower(4, "tower_cannon"));
                    EXPECT_TRUE(b->try_build_tower(6, "tower_archer"));
                    EXPECT_TRUE(b->try_build_tower(1, "tower_frost"));
                    EXPECT_TRUE(b->try_upgrade_tower(0));
                }
                b->start_next_wave();
                wave_time = 0.0;
            }
            wave_time += FRAME * b->speed_mult();
            if (!hero.empty() && !cast && b->wave_index == 1 && wave_time > 6.0) {
                b->hero_charge = b->hero_cd;
                cast = b->cast_hero();
                EXPECT_TRUE(cast) << hero;
            }
            Clock::advance_msec(17);
            _tree.frame(FRAME);
            out.steps += 1;
            for (const Enemy* e : b->enemies) {
                out.trace += e->hp + e->progress;
            }
            if (drawn) {
                std::vector<Node*> roots{_tree.root()};
                renderer.render(roots, target.get(), DRAW_W, DRAW_H, Transform2D::from(Vec2(), 0.0, Vec2(0.25, 0.25)),
                                Color{0, 0, 0, 1});
            }
        }
        EXPECT_TRUE(hero.empty() || cast) << hero;
        out.ended = b->state == Battle::State::ENDED;
        out.kills = json::get_int32(b->night_stats, "kills");
        out.leaks = json::get_int32(b->night_stats, "leaks");
        out.core_hp = b->core_hp;
        out.resources = gs.resources;
        out.night_stats = b->night_stats;
        out.rules_stream = Rng::global().state();
        return out;
    }

    static void expect_same(const Outcome& headless, const Outcome& drawn, const std::string& what) {
        EXPECT_TRUE(headless.ended) << what;
        EXPECT_TRUE(drawn.ended) << what;
        EXPECT_GT(headless.kills, 0) << what;
        EXPECT_EQ(headless.kills, drawn.kills) << what;
        EXPECT_EQ(headless.leaks, drawn.leaks) << what;
        EXPECT_EQ(headless.core_hp, drawn.core_hp) << what;
        EXPECT_EQ(headless.steps, drawn.steps) << what;
        EXPECT_EQ(json::dump_compact(headless.resources), json::dump_compact(drawn.resources)) << what;
        EXPECT_EQ(json::dump_compact(headless.night_stats), json::dump_compact(drawn.night_stats)) << what;
        EXPECT_EQ(headless.trace, drawn.trace) << what;
        EXPECT_EQ(headless.rules_stream, drawn.rules_stream) << what;
    }

    TempDir _user;
    std::unique_ptr<Services> _services;
    Tree _tree;
};

TEST_F(NightReplayTest, GpuANightDrawnFrameByFrameEndsAsTheSameNightHeadless) {
    REQUIRE_GL();
    Outcome headless = play(false, "");
    Outcome drawn = play(true, "");
    expect_same(headless, drawn, "no hero");
}

TEST_F(NightReplayTest, GpuAHeroCastChangesNothingButTheStormsTimingOnScreen) {
    REQUIRE_GL();
    for (const std::string hero : {"frost", "pyro", "guardian"}) {
        Outcome headless = play(false, hero);
        Outcome drawn = play(true, hero);
        expect_same(headless, drawn, hero);
    }
    // The storm's bolts strike on real time on screen: the night still ends, with every enemy killed or leaked.
    Outcome headless = play(false, "storm");
    Outcome drawn = play(true, "storm");
    EXPECT_TRUE(headless.ended);
    EXPECT_TRUE(drawn.ended);
    EXPECT_EQ(headless.kills + headless.leaks, drawn.kills + drawn.leaks);
}

} // namespace

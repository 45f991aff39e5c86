#pragma once
// A fresh run of the fixture campaign (tests/fixtures/battle/content) on a temporary user folder and a fake clock
// on a Wednesday, with captured log lines, and a battle of one of its nights in a scene tree of its own.
//
// The fixture map "map_gate" has two straight roads down x = 100 and x = 600 (y 0 to 1000) and these slots:
//   0 (300, 200)  1 (470, 200): 170 from slot 0   2 (300, 380): 180 from slot 0
//   3 (200, 600)  4 (360, 600)  5 (280, 740): three slots about 160 apart
//   6 (700, 1250): far from everything   7 (160, 120)
// and walls 0 (100, 400) and 1 (100, 600) on road 0, 2 (600, 500) on road 1, 3 (400, 900) on no road.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/field/fx_layer.h"
#include "data/item_db.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "projectiles/projectile.h"
#include "services/game_state.h"
#include "services/services.h"
#include "services/sfx.h"
#include "engine/core/temp_dir.h"
#include "towers/tower.h"

class BattleTest : public ::testing::Test {
protected:
    // 2026-03-11 12:00:00 UTC, a Wednesday: no weekend rule.
    static constexpr int64_t WEDNESDAY = 1773230400;
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        Log::capture(true);
        ItemDB::clear_cache();
        Rng::global().seed(7);
        ServicesOptions o;
        o.user_dir = _user.path();
        o.content_dir = std::string(KV_FIXTURES_DIR) + "/battle/content";
        o.fake_clock = true;
        o.fake_unix = WEDNESDAY;
        _services = std::make_unique<Services>(o);
        if (Sfx* sfx = Sfx::get()) {
            sfx->set_sfx_on(false);
            sfx->set_music_on(false);
        }
        gs().set_campaign("blood_moon");
        gs().new_game();
        gs().resources["gold"] = 100000;
    }

    void TearDown() override {
        _tree.set_root(nullptr);
        _services.reset();
        ItemDB::clear_cache();
        Log::capture(false);
    }

    GameState& gs() { return *GameState::get(); }

    // A battle of that night, set up in the tree (sim_mode unless told otherwise).
    Battle& start(int night = 1, bool sim = true) {
        gs().night = night;
        auto made = std::make_unique<Battle>();
        made->sim_mode = sim;
        _battle = made.get();
        _tree.set_root(std::move(made));
        return *_battle;
    }
    Battle& b() { return *_battle; }

    // An enemy of that kind on a route at an offset, placed at once (no step yet).
    Enemy* enemy(const std::string& id, double progress, int route = 0) {
        Enemy* e = b().spawn_enemy(id, std::max(progress, 1.0), route);
        if (e && progress < 1.0) {
            e->progress = progress;
            e->position = b().curves[static_cast<size_t>(route)].sample(progress);
        }
        return e;
    }
    // Moves an enemy to a point of the stage (off its road, for geometry tests).
    static void place(Enemy* e, Vec2 p) { e->position = p; }

    Tower* build(int slot, const std::string& kind) {
        EXPECT_TRUE(b().try_build_tower(slot, kind)) << kind << " on slot " << slot;
        return b().tower_at(slot);
    }

    // Runs frames of real time dt (the battle's frame step with its speed, hit-stop and slow motion).
    void frames(int n, double dt = FRAME) {
        for (int i = 0; i < n; ++i) {
            _tree.frame(dt);
        }
    }

    // Logged lines so far containing part; the log is emptied.
    static int logged(const std::string& part) {
        auto lines = Log::take();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
    }

    TempDir _user;
    std::unique_ptr<Services> _services;
    Tree _tree;
    Battle* _battle = nullptr;
};

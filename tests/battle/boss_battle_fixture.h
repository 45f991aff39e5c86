#pragma once
// A battle on the boss fixture content (tests/fixtures/bosses): one straight route from (360, 0) down to the core
// at (360, 1100), every boss id of the game as a plain 1000-hit-point record, a few small enemies, and three
// tower kinds (archer, cannon and the aura tower). The battle runs in sim_mode by default, with no live events;
// towers are placed anywhere by hand and steps are driven by the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle.h"
#include "battle/boss_ai.h"
#include "battle/field/fx_layer.h"
#include "data/item_db.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/services.h"
#include "engine/core/temp_dir.h"
#include "towers/tower.h"

class BossBattleTest : public ::testing::Test {
protected:
    // The route's length.
    static constexpr double ROUTE = 1100.0;

    void SetUp() override {
        Log::capture(true);
        ItemDB::clear_cache();
        ServicesOptions o;
        o.user_dir = _user.path();
        o.content_dir = std::string(KV_FIXTURES_DIR) + "/bosses/content";
        o.fake_clock = true;
        o.fake_unix = 1773230400;
        o.run.battle_events = false;
        _services = std::make_unique<Services>(o);
        Rng::global().seed(7);
        GameState* gs = GameState::get();
        ASSERT_NE(gs, nullptr);
        gs->set_campaign("blood_moon");
        gs->set_tier(0);
        gs->new_game();
    }

    void TearDown() override {
        _tree.reset();
        _services.reset();
        ItemDB::clear_cache();
        Log::capture(false);
    }

    // Makes the night's battle (call once per test, after choosing the tier).
    Battle& start(bool sim = true, const BattleOptions& options = {}) {
        _tree = std::make_unique<Tree>();
        auto made = std::make_unique<Battle>(options);
        made->sim_mode = sim;
        battle = made.get();
        _tree->set_root(std::move(made));
        EXPECT_EQ(battle->curves.size(), 1u);
        return *battle;
    }

    // A boss (or any enemy) on the route at an offset.
    Enemy* spawn(const std::string& id, double at = 300.0) {
        Enemy* e = battle->spawn_enemy(id, at, 0);
        EXPECT_NE(e, nullptr) << id;
        return e;
    }

    // A boss past its rise and its first cast, ready for the rules of a walking boss.
    Enemy* risen(const std::string& id, double at = 300.0) {
        Enemy* e = spawn(id, at);
        if (e && e->boss) {
            e->boss->rise = 0.0;
        }
        e->untargetable = false;
        return e;
    }

    // A tower of a kind standing at a point, as if built on a slot of its own.
    Tower* tower(const std::string& kind, Vec2 at) {
        Tower* t = battle->add<Tower>();
        int slot = 100 + static_cast<int>(battle->towers.size());
        t->setup(ItemDB::tower(kind), slot, 1);
        t->position = at;
        battle->towers.emplace_back(slot, t);
        return t;
    }

    // The tower leaves the battle, as a sale does.
    void sell(Tower* t) {
        auto& ts = battle->towers;
        ts.erase(std::remove_if(ts.begin(), ts.end(), [t](const auto& p) { return p.second == t; }), ts.end());
        t->free_later();
    }

    // A point of the route at an offset.
    static Vec2 on_route(double offset) { return Vec2(360.0, offset); }

    // Runs the bosses' rules for dt, as the battle's step does before the enemies move.
    void tick_bosses(double dt) {
        BossAI::reset_auras(*battle);
        std::vector<Enemy*> copy = battle->enemies;
        for (Enemy* e : copy) {
            if (e->alive && e->is_boss()) {
                BossAI::tick(*battle, *e, dt);
            }
        }
    }

    // How many enemies of a kind are on the field.
    int count_of(const std::string& id) const {
        return static_cast<int>(std::count_if(battle->enemies.begin(), battle->enemies.end(),
                                              [&](const Enemy* e) { return e->kind_id() == id; }));
    }

    // How many floating texts say exactly this (a battle on a display: one in sim_mode shows none).
    int texts_saying(const std::string& label) const {
        const auto& ts = battle->fx->texts();
        return static_cast<int>(std::count_if(ts.begin(), ts.end(), [&](const FxText& x) { return x.label == label; }));
    }

    Battle* battle = nullptr;
    TempDir _user;
    std::unique_ptr<Services> _services;
    std::unique_ptr<Tree> _tree;
};

// The end of the night: stars from the core, the hand-over to the run state, the towers a loss destroys.

#include "battle_fixture.h"

#include <functional>

#include "battle/hud/battle_hud.h"

namespace {

TEST_F(BattleTest, TheNightsStarsFollowTheCoresHitPoints) {
    struct Case {
        int core_hp;
        int stars;
    };
    for (const Case& c : {Case{20, 3}, Case{10, 2}, Case{9, 1}}) {
        gs().new_game();
        start(8); // one wave of one enemy
        ASSERT_EQ(b().core_max_hp, 20);
        b().start_next_wave();
        b().step(0.01);
        for (Enemy* e : std::vector<Enemy*>(b().enemies)) {
            b().damage_enemy(e, 1.0e9, true);
        }
        b().core_hp = c.core_hp;
        Json report;
        b().night_finished.connect([&](bool, Json r) { report = r; });
        b().step(0.01);
        ASSERT_EQ(b().state, Battle::State::ENDED);
        EXPECT_EQ(b().night_stats["stars"].get<int>(), c.stars) << c.core_hp;
        // The last night of the campaign: its report is the victory.
        EXPECT_EQ(json::get_string(report, "type"), "victory");
    }
}

TEST_F(BattleTest, WholeNightsPlayToTheirEndAndEveryEnemyFreesItself) {
    // Drawn, every look runs too: the drawn status tick, moving effects, the last animations of enemies and a boss's
    // fall on real time. Headless, the enemy layer only waits out each last animation.
    for (bool sim : {false, true}) {
        for (int night : {1, 2}) {
            gs().new_game();
            gs().towers.clear();
            gs().resources["gold"] = 100000;
            start(night, sim);
            build(3, "tower_archer");
            build(0, "tower_curse");
            build(4, "tower_cannon");
            frames(1);
            // The HUD (drawn only) comes and goes with its own popups and titles: the enemies are counted without it.
            auto hud_nodes = [this] {
                std::function<size_t(const Node*)> count = [&](const Node* n) {
                    size_t c = 1;
                    for (const auto& child : n->children())
                        c += count(child.get());
                    return c;
                };
                return b().hud ? count(b().hud) : size_t(0);
            };
            const size_t nodes_before = Node::live_count() - hud_nodes();
            bool finished = false;
            b().night_finished.connect([&](bool, Json) { finished = true; });
            for (int i = 0; i < 60 * 600 && !finished; ++i) {
                if (b().state == Battle::State::PREP) {
                    b().start_next_wave();
                }
                frames(1);
            }
            const std::string where = std::string(sim ? "headless" : "drawn") + " night " + std::to_string(night);
            EXPECT_TRUE(finished) << where;
            EXPECT_EQ(b().state, Battle::State::ENDED) << where;
            frames(240); // the last animations run out and free their enemies
            EXPECT_TRUE(b().enemies.empty()) << where;
            EXPECT_EQ(Node::live_count() - hud_nodes(), nodes_before) << where << ": every enemy freed itself";
        }
    }
}

TEST_F(BattleTest, ALostNightInTheSimulationIsFinishedAtOnceAndRemovesTheDestroyedTowers) {
    start(1);
    for (int s : {0, 1, 2, 3, 4, 5, 6, 7}) {
        build(s, "tower_archer");
    }
    b().core_hp = 1;
    enemy("enemy_wraith", 999.5);
    Json report;
    bool called = false;
    b().night_finished.connect([&](bool won, Json r) {
        called = true;
        EXPECT_FALSE(won);
        report = r;
    });
    b().step(0.1);
    ASSERT_TRUE(called);
    EXPECT_EQ(json::get_string(report, "type"), "lost");
    EXPECT_EQ(gs().hope, gs().max_hope() - 1);
    // Every tower still on the field has its run entry; the others were destroyed by the loss.
    EXPECT_LT(b().towers.size(), 8u);
    for (const auto& [slot, tower] : b().towers) {
        EXPECT_EQ(gs().towers.count(slot), 1u);
    }
    for (Projectile* p : b().pool()) {
        EXPECT_FALSE(p->active);
    }
}

} // namespace

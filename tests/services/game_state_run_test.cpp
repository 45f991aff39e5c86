// Whole fixture runs, night by night, against a stand-in for the battle and the city, to a victory and to a game
// over; the profile and progress files are checked on disk afterwards.

#include "services/game_state_fixture.h"

#include "data/map_data.h"
#include "data/tower_data.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/rng.h"

namespace {

// What the battle does to the run during a night: moves to the night's map, builds archers on free slots while
// the gold lasts, and counts kills and time.
void play_battle(GameState& g) {
    g.in_run = true;
    const MapData* map = ItemDB::night_map(g.night);
    ASSERT_TRUE(map);
    g.relocate_to(map->id);
    const TowerData* archer = ItemDB::tower("tower_archer");
    ASSERT_TRUE(archer);
    for (int slot = 0; slot < static_cast<int>(map->slots.size()); ++slot) {
        int64_t price = g.tower_cost(*archer);
        if (g.towers.count(slot) || !g.pay({{"gold", price}})) {
            continue;
        }
        g.towers[slot] = TowerEntry{archer->id, 1, price, "first", false};
        g.stats["towers_built"] = json::get_int(g.stats, "towers_built") + 1;
    }
    g.stats["kills"] = json::get_int(g.stats, "kills") + 20;
    g.stats["play_time"] = json::get_number(g.stats, "play_time") + 60.5;
}

void win(GameState& g, int stars) {
    play_battle(g);
    g.on_night_won({{"kills", 20}, {"stars", stars}}, json::get_object(ItemDB::night(g.night), "reward"));
}

void lose(GameState& g) {
    play_battle(g);
    // Seeded from the night and the hope left, as the battle's own generator is.
    Rng rng(string_hash(fmt("%d_%d", g.night, g.hope)));
    g.on_night_lost({{"kills", 5}}, rng);
}

// The day between nights: shows the report, takes an offered card, builds and researches what it can, and
// presses the night button.
void visit_city(GameState& g) {
    ASSERT_TRUE(g.save_game());
    g.pending_report = Json::object();
    if (!g.card_offer.empty()) {
        g.pick_card(g.card_offer.front());
    }
    for (int plot = 0; plot < GameState::CITY_PLOTS; ++plot) {
        if (g.buildings[static_cast<size_t>(plot)].empty()) {
            g.build_building(plot, "building_mine");
            break;
        }
    }
    if (!g.has_tech("tech_walls")) {
        g.research("tech_walls");
    }
    g.pending_report = Json::object();
    ASSERT_TRUE(g.save_game());
}

} // namespace

TEST_F(GameStateTest, AScriptedCampaignRunsToVictory) {
    start_run("blood_moon");
    int stars = 0;
    int losses = 0;
    while (!gs().is_campaign_won() && !gs().is_game_over()) {
        visit_city(gs());
        if (gs().night == 5 && losses == 0) {
            lose(gs());
            ++losses;
            EXPECT_EQ(gs().pending_report["type"], "lost");
            EXPECT_EQ(gs().night, 5);
            continue;
        }
        int s = 1 + gs().night % 3;
        int before = gs().night;
        win(gs(), s);
        stars += s;
        if (!gs().is_campaign_won()) {
            EXPECT_EQ(gs().pending_report["type"], "won") << before;
            EXPECT_TRUE(gs().has_save());
        }
        ASSERT_LT(gs().night, 20);
    }

    EXPECT_EQ(gs().pending_report["type"], "victory");
    EXPECT_EQ(gs().hope, 2);
    EXPECT_EQ(gs().stats["stars"], stars);
    EXPECT_EQ(gs().stats["nights_lost"], 1);
    EXPECT_EQ(gs().towers_map, "map_market");
    EXPECT_EQ(gs().buffs.size(), 3u) << "offers after nights 3, 6 and 9";
    EXPECT_FALSE(Files::user_exists("save_blood_moon.json"));

    std::optional<Json> progress = read("progress.json");
    ASSERT_TRUE(progress);
    EXPECT_EQ((*progress)["blood_moon"], Json({{"best", 10}, {"completed", true}, {"victories", 1}}));
    EXPECT_EQ((*progress)["last"], "blood_moon");

    std::optional<Json> saved = read("profile.json");
    ASSERT_TRUE(saved);
    const Json& p = *saved;
    EXPECT_EQ(p["history"][0]["c"], "blood_moon");
    EXPECT_EQ(p["history"][0]["w"], true);
    EXPECT_EQ(p["history"][0]["n"], 10);
    EXPECT_EQ(p["history"][0]["s"], stars);
    EXPECT_EQ(json::get_int(p["stats"], "nights_won"), 10);
    EXPECT_EQ(json::get_int(p["stats"], "campaigns_won"), 1);
    EXPECT_EQ(json::get_int(p["stats"], "cards_picked"), 3);
    EXPECT_EQ(p["stars"]["blood_moon"].size(), 10u);
    EXPECT_GT(json::get_int(p, "medals"), 0);
    EXPECT_EQ(p["medals"], profile().medals());
    EXPECT_TRUE(p["notes"]["ready"].get<bool>());

    // The finished run stays in memory; the next start picks the campaign up again with a fresh run.
    start();
    EXPECT_EQ(gs().campaign, "blood_moon");
    EXPECT_EQ(gs().night, 1);
    EXPECT_FALSE(gs().has_save());
}

TEST_F(GameStateTest, AScriptedCampaignRunsToGameOver) {
    start_run("undead", 1);
    visit_city(gs());
    win(gs(), 2);
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(gs().is_game_over());
        visit_city(gs());
        lose(gs());
    }

    EXPECT_TRUE(gs().is_game_over());
    EXPECT_EQ(gs().pending_report["type"], "game_over");
    EXPECT_EQ(gs().night, 2);
    EXPECT_EQ(gs().stats["nights_lost"], 3);
    EXPECT_FALSE(Files::user_exists("save_undead.json"));

    std::optional<Json> progress = read("progress.json");
    ASSERT_TRUE(progress);
    EXPECT_EQ((*progress)["undead"], Json({{"best", 1}}));
    EXPECT_EQ((*progress)["last"], "undead");

    std::optional<Json> saved = read("profile.json");
    ASSERT_TRUE(saved);
    const Json& p = *saved;
    EXPECT_EQ(p["history"][0]["c"], "undead");
    EXPECT_EQ(p["history"][0]["t"], 1);
    EXPECT_EQ(p["history"][0]["w"], false);
    EXPECT_EQ(p["history"][0]["n"], 2);
    EXPECT_EQ(json::get_int(p["stats"], "nights_won"), 1);
    EXPECT_EQ(json::get_int(p["stats"], "campaigns_won"), 0);
    EXPECT_EQ(p["stars"]["undead#t1"]["1"], 2);
    EXPECT_TRUE(p["notes"]["ready"].get<bool>());
}

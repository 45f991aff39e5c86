// Statistics and metrics, achievements and their claims, progress notes, and the run report to the online service.

#include "services/profile_fixture.h"

namespace {

// The flag marks a boss, which counts as a kill too: three kills, one boss, two kinds. A kind that
// was never killed and an unknown metric read as 0.
TEST_F(ProfileTest, KillsCountKindsAndBosses) {
    p().add_kill("enemy_ghoul", false);
    p().add_kill("enemy_ghoul", false);
    p().add_kill("enemy_lich", true);
    EXPECT_EQ(p().kills_of("enemy_ghoul"), 2);
    EXPECT_EQ(p().kills_of("enemy_bat"), 0);
    EXPECT_EQ(p().stat("kills"), 3);
    EXPECT_EQ(p().stat("bosses"), 1);
    EXPECT_EQ(p().discovered_count(), 2);
    EXPECT_EQ(p().metric("discovered"), 2);
    EXPECT_EQ(p().metric("kills"), 3);
    EXPECT_EQ(p().metric("no_such_metric"), 0);
}

TEST_F(ProfileTest, StatMaxKeepsTheLarger) {
    p().stat_max("endless_best", 7);
    p().stat_max("endless_best", 3);
    EXPECT_EQ(p().stat("endless_best"), 7);
    // The amount defaults to 1, so the two calls make 1 + 4 = 5.
    p().stat_add("cards_picked");
    p().stat_add("cards_picked", 4);
    EXPECT_EQ(p().stat("cards_picked"), 5);
}

TEST_F(ProfileTest, OneCallUnlocksEveryReachedAchievementInTableOrderOnce) {
    std::vector<std::string> announced;
    p().achievement_unlocked.connect([&](std::string id) { announced.push_back(id); });
    // The counters are set directly, so the unlocking is left to check_achievements. 800 kills
    // reach first_blood and kills_500, and one daily reaches daily_1.
    p().data["stats"]["kills"] = 800;
    p().data["stats"]["dailies"] = 1;

    const std::vector<std::string> expected = {"first_blood", "kills_500", "daily_1"};
    EXPECT_EQ(p().check_achievements(), expected);
    EXPECT_EQ(announced, expected);
    EXPECT_EQ(p().notes()["ach"], Json(expected));
    EXPECT_EQ(p().medals(), 0) << "unlocking pays nothing";

    // The same counters again must unlock nothing, announce nothing and add no second note, since
    // the ids are already recorded.
    EXPECT_TRUE(p().check_achievements().empty());
    EXPECT_EQ(announced.size(), 3u);
    EXPECT_EQ(p().notes()["ach"].size(), 3u);
    EXPECT_EQ(p().data["achievements"], Json(expected));
}

TEST_F(ProfileTest, ComputedMetricsUnlockTheirAchievements) {
    for (int n = 1; n <= 50; ++n) {
        for (int c = 0; c < 2; ++c) {
            // Two campaign keys times 50 nights times 3 stars is where the 300 stars and 100
            // perfect nights below come from.
            p().record_night(Profile::star_key("undead", c), n, 3);
        }
    }
    for (int i = 0; i < 25; ++i) {
        // A new name per kill gives 25 kinds from 25 kills: enough for bestiary_20 but short of
        // bestiary_50 and kills_500.
        p().add_kill("enemy_" + std::to_string(i), false);
    }
    p().data["upgrades"] = {{"start_gold", 8}, {"tower_damage", 8}, {"core_hp", 4}};
    std::vector<std::string> got = p().check_achievements();
    // 300 stars, 100 nights of which 100 perfect, 25 kinds, 20 upgrade levels.
    for (const char* id : {"stars_100", "bestiary_20", "upgrades_10", "night_10", "perfect_50", "first_blood"}) {
        EXPECT_NE(std::find(got.begin(), got.end(), id), got.end()) << id;
    }
    for (const char* id : {"stars_300", "bestiary_50", "kills_500", "night_100"}) {
        EXPECT_EQ(std::find(got.begin(), got.end(), id), got.end()) << id;
    }
}

TEST_F(ProfileTest, ClaimPaysOnce) {
    p().data["stats"]["kills"] = 800;
    p().check_achievements();
    struct Case {
        const char* id;
        int64_t paid;
    };
    // The cases share one profile, so their order matters: the second claim of kills_500 pays 0
    // because the first one paid 2. kills_5000 is not unlocked at 800 kills, and an unknown id
    // also pays 0. The total is 2 + 1 = 3 medals.
    const Case cases[] = {{"kills_500", 2}, {"kills_500", 0}, {"kills_5000", 0}, {"no_such", 0}, {"first_blood", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(p().claim_achievement(c.id), c.paid) << c.id;
    }
    EXPECT_EQ(p().medals(), 3);
    EXPECT_TRUE(p().achievement_claimed("kills_500"));
    EXPECT_TRUE(p().achievements_claimable().empty());
}

TEST_F(ProfileTest, ClaimAllPaysInTableOrderAndSavesOnlyWhenPaid) {
    int saves = 0;
    // The changed signal is counted as the sign of a save: claiming nothing must not emit it, and
    // three claims at once emit it a single time.
    p().changed.connect([&] { ++saves; });
    EXPECT_EQ(p().claim_all_achievements(), 0);
    EXPECT_EQ(saves, 0);

    p().data["stats"]["bosses"] = 15;
    p().data["stats"]["kills"] = 1;
    p().check_achievements();
    // The table decides the order, not the order in which the counters were set: bosses came first
    // above, yet first_blood leads.
    EXPECT_EQ(p().achievements_claimable(), (std::vector<std::string>{"first_blood", "boss_1", "boss_10"}));
    EXPECT_EQ(p().claim_all_achievements(), 1 + 2 + 5);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(json::get_int(saved().value_or(Json()), "medals"), 8);
    EXPECT_EQ(p().claim_all_achievements(), 0);
    EXPECT_EQ(saves, 1);
}

TEST_F(ProfileTest, NotesOutsideARunAreReadyAtOnce) {
    EXPECT_FALSE(p().notes_pending());
    p().add_cmd_xp(150);
    EXPECT_TRUE(p().notes_pending());
    Json taken = p().take_notes();
    EXPECT_EQ(taken, Json({{"levels", Json::array({2})}, {"ach", Json::array()}}));
    EXPECT_FALSE(p().notes_pending());
    // take_notes empties the notes on disk as well, so a restart does not bring them back.
    // unordered is used so that the key order of the saved record does not matter.
    EXPECT_EQ(unordered(json::get_object(saved().value_or(Json()), "notes")),
              unordered({{"levels", Json::array()}, {"ach", Json::array()}, {"ready", false}}));
    EXPECT_EQ(p().take_notes(), Json({{"levels", Json::array()}, {"ach", Json::array()}}));
}

TEST_F(ProfileTest, NotesDuringARunWaitUntilMarkedReady) {
    // During a run notes pile up while notes_pending stays false; after notes_mark_ready the level
    // and the achievement come out together.
    GameState::get()->in_run = true;
    p().add_cmd_xp(150);
    p().data["stats"]["kills"] = 1;
    p().check_achievements();
    EXPECT_FALSE(p().notes_pending());
    p().notes_mark_ready();
    EXPECT_TRUE(p().notes_pending());
    EXPECT_EQ(p().take_notes(), Json({{"levels", Json::array({2})}, {"ach", Json::array({"first_blood"})}}));
}

TEST_F(ProfileTest, DamagedNotesAreRebuilt) {
    // A number, an array and an object whose fields have the wrong types. The text "yes" does not
    // count as ready, and after marking ready the damaged value comes out as empty lists.
    for (Json bad : {Json(5), Json::array({1}), Json({{"levels", "x"}, {"ready", "yes"}})}) {
        p().data["notes"] = bad;
        EXPECT_FALSE(p().notes_pending()) << bad;
        p().notes_mark_ready();
        EXPECT_EQ(p().take_notes(), Json({{"levels", Json::array()}, {"ach", Json::array()}})) << bad;
    }
}

// The usage events queued from index `from` on, as "kind key n".
std::vector<std::string> events_from(size_t from) {
    std::vector<std::string> out;
    const auto& queue = Net::get()->event_queue();
    for (size_t i = from; i < queue.size(); ++i) {
        out.push_back(json::get_string(queue[i], "kind") + " " + json::get_string(queue[i], "key") + " " +
                      std::to_string(json::get_int(queue[i], "n")));
    }
    return out;
}

TEST_F(ProfileTest, FinishedRunsAreReportedByMode) {
    struct Case {
        const char* cid;
        int tier;
        bool won;
        int nights;
        int stars;
        std::vector<std::string> events;
        // The board the run's score is queued on, with [score, extra]; none for a campaign.
        const char* board;
        Json pending;
    };
    // Daily queues 409, which is 4 * 100 + 9, with nights and stars as extra text. Endless and
    // tower queue the recorded best, 15 and 11, not the 12 and 8 nights of this run. A lost run
    // adds night_lost with campaign, tier and night; a won one has run_end alone.
    const Case cases[] = {
        {"daily",
         0,
         false,
         4,
         9,
         {"run_end daily:0:lose 1", "night_lost daily:0:4 1"},
         "daily:20261005",
         Json::array({409, "4 đêm · 9★"})},
        {"endless",
         0,
         false,
         12,
         0,
         {"run_end endless:0:lose 1", "night_lost endless:0:12 1"},
         "endless",
         Json::array({15, ""})},
        {"tower",
         0,
         false,
         8,
         0,
         {"run_end tower:0:lose 1", "night_lost tower:0:8 1"},
         "tower:2962",
         Json::array({11, ""})},
        {"undead", 2, false, 6, 14, {"run_end undead:2:lose 1", "night_lost undead:2:6 1"}, nullptr, Json()},
        {"undead", 1, true, 10, 27, {"run_end undead:1:win 1"}, nullptr, Json()},
    };
    p().stat_max("endless_best", 15);
    p().data["tower"] = {{"week", WEEK}, {"best", 11}};
    for (const Case& c : cases) {
        // The event queue and the pending scores carry over from case to case, so the sizes before
        // the run are the base for comparison.
        size_t before = Net::get()->event_queue().size();
        size_t boards = json::get_object(Net::get()->account(), "pending").size();
        p().record_run(c.cid, c.tier, c.won, c.nights, c.stars);
        EXPECT_EQ(events_from(before), c.events) << c.cid;
        const Json& pending = json::get_object(Net::get()->account(), "pending");
        if (c.board) {
            // A board that was not queued reads as null and differs from the expected pair.
            EXPECT_EQ(pending.value(c.board, Json()), c.pending) << c.cid;
        } else {
            EXPECT_EQ(pending.size(), boards) << c.cid;
        }
    }
}

} // namespace

// The outcome of a night (won, lost, revived) and the buff cards.

#include "services/game_state_fixture.h"

#include <functional>

#include "data/buff_cards.h"
#include "data/game_modes.h"
#include "engine/core/files.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"

namespace {

// An absent key reads as 0, so a fresh profile works as a baseline. Callers take the value before
// and after a win and compare the difference.
int64_t xp_of(const Profile& p) {
    return json::get_int(p.data, "cmd_xp", 0);
}

// Counts the ids of a that also occur in b. An id repeated in a counts each time it appears.
int shared(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return static_cast<int>(std::count_if(
        a.begin(), a.end(), [&](const std::string& id) { return std::find(b.begin(), b.end(), id) != b.end(); }));
}

} // namespace

// ---- won nights -------------------------------------------------------------------------------------------------

TEST_F(GameStateTest, WonNightThreeOfTenPaysAndOffersCards) {
    start_run("blood_moon");
    // A new run stands on night 1. Setting the counter by hand lets a single call play the third
    // win, the first one that brings cards.
    gs().night = 3;
    gs().buildings[0] = PlotEntry{"building_mine", 1};
    // Experience, medals and charms belong to the player and not to the run, so they are checked
    // as differences from the values held before the call.
    int64_t xp = xp_of(profile());
    int64_t medals = profile().medals();
    int64_t charms = LiveOps::charms();
    Json night_stats = {{"kills", 12}, {"leaks", 1}, {"stars", 2}};

    gs().on_night_won(night_stats, {{"gold", 70}});

    EXPECT_EQ(xp_of(profile()) - xp, 32);
    EXPECT_EQ(gs().night, 4);
    // The seed string holds the night just reached, 4, and not the night won, 3: the counter moves
    // on before the cards are drawn. Equal strings give equal offers, which lets the test compute
    // the expected cards itself.
    EXPECT_EQ(gs().card_offer, BuffCards::offer(string_hash("blood_moon_4_0")));
    // 240 is the starting gold, 70 the reward and 30 the dawn income of the level 1 mine, 340 in
    // all.
    EXPECT_EQ(gs().get_res("gold"), 240 + 70 + 30);
    EXPECT_EQ(gs().stats["stars"], 2);
    EXPECT_EQ(profile().medals() - medals, 1);
    EXPECT_EQ(LiveOps::charms() - charms, 2);
    // The report is compared whole, so an extra key fails as well as an absent one. In particular,
    // save_failed does not appear when the save was written.
    EXPECT_EQ(gs().pending_report, Json({{"type", "won"},
                                         {"night_stats", night_stats},
                                         {"reward", {{"gold", 70}}},
                                         {"income", {{"gold", 30}}},
                                         {"medals", 1},
                                         {"charms", 2},
                                         {"levels", Json::array()}}));
    // The save is written after the counter moves on. A reload therefore resumes at night 4 and
    // does not pay for night 3 a second time.
    std::optional<Json> saved = read("save_blood_moon.json");
    ASSERT_TRUE(saved);
    EXPECT_EQ(json::get_int((*saved), "night"), 4);
    // best is the last night won, one below the night the run stands on: 4 - 1 = 3.
    EXPECT_EQ(gs().campaign_progress("blood_moon"), Json({{"best", 3}, {"completed", false}, {"victories", 0}}));
    EXPECT_EQ(json::get_string(gs().load_progress(), "last"), "blood_moon");
}

TEST_F(GameStateTest, TierMultipliesTheNightsMedalsAndExperience) {
    start_run("blood_moon", 2);
    gs().night = 2;
    int64_t xp = xp_of(profile());
    int64_t medals = profile().medals();
    // The empty second argument means no resources are paid, so the medals and experience below
    // come from the night alone.
    gs().on_night_won({{"stars", 3}}, Json::object());
    // record_night pays 2; tier 2 multiplies by 3.
    EXPECT_EQ(profile().medals() - medals, 6);
    EXPECT_EQ(gs().pending_report["medals"], 6);
    EXPECT_EQ(xp_of(profile()) - xp, 54);
    // Stars of a higher tier are filed under the campaign id followed by #t and the tier. Those of
    // tier 0 stay under the bare id, so replaying a campaign on another tier does not mix the two
    // records.
    EXPECT_EQ(profile().night_stars("blood_moon#t2", 2), 3);
}

TEST_F(GameStateTest, MedalBoostMultipliesOnlyMedalsEarned) {
    // The boost doubles medals and runs until 86400 seconds, one day, after the fixture's noon.
    Net::get()->use_config({{"boost", {{"until", NOON + 86400}, {"medals", 2}}}});
    // With no boost active, the first row would expect 2 medals where 1 is paid, so the test stops
    // here instead of failing later with a misleading count.
    ASSERT_EQ(LiveOps::medal_boost(), 2);
    struct Case {
        int stars;
        int64_t report;
    };
    // The first win of night 1 with 1 star pays 1 medal; the same stars again pay nothing.
    const Case cases[] = {{1, 2}, {1, 0}};
    // Both rows share one run and one profile. The stars recorded by the first row are what make
    // the second row worth nothing: 1 x 2 = 2, then 0 x 2 = 0.
    start_run("blood_moon");
    for (const Case& c : cases) {
        // A win moves the counter on, so it is set back for the second row to replay the same
        // night.
        gs().night = 1;
        int64_t before = profile().medals();
        gs().on_night_won({{"stars", c.stars}}, Json::object());
        EXPECT_EQ(gs().pending_report["medals"], c.report);
        EXPECT_EQ(profile().medals() - before, c.report);
    }
}

TEST_F(GameStateTest, WinningTheLastNightIsAVictoryWithoutIncomeOrCards) {
    start_run("undead");
    // undead has nine nights, so this win ends the campaign.
    gs().night = 9;
    // The mine would pay 30 gold at dawn. It is built so that the gold check below can tell a
    // skipped income from a city that earns nothing.
    gs().buildings[0] = PlotEntry{"building_mine", 1};
    int64_t flawless = profile().stat("flawless_campaigns");
    int64_t gold = gs().get_res("gold");
    gs().on_night_won({{"stars", 3}}, {{"gold", 60}});

    EXPECT_TRUE(gs().is_campaign_won());
    EXPECT_TRUE(gs().card_offer.empty()) << "night 9 is a multiple of 3, yet no offer";
    EXPECT_EQ(gs().get_res("gold"), gold + 60) << "no dawn income";
    // record_night 2, first victory of a difficulty-3 campaign 6.
    EXPECT_EQ(gs().pending_report,
              Json({{"type", "victory"}, {"medals", 8}, {"charms", 3}, {"levels", Json::array()}}));
    // A finished run cannot be resumed, so its save is removed and only the progress entry
    // remains.
    EXPECT_FALSE(gs().has_save());
    // On a victory best includes the last night itself, 9, since there is no later night to stand
    // on.
    EXPECT_EQ(gs().campaign_progress("undead"), Json({{"best", 9}, {"completed", true}, {"victories", 1}}));
    EXPECT_EQ(profile().stat("flawless_campaigns"), flawless + 1) << "full hope is hope lost 0";
    const Json& history = profile().data["history"];
    // Stops the test before history[0] is read from an empty array.
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history[0]["c"], "undead");
    EXPECT_EQ(history[0]["w"], true);
    EXPECT_EQ(history[0]["n"], 9);
    EXPECT_TRUE(profile().notes()["ready"].get<bool>());
}

TEST_F(GameStateTest, TheLastNightOfAGeneratedModeIsAVictoryLikeAnyOther) {
    struct Case {
        std::string mode;
        int last;
    };
    // Endless, tower and daily runs have last nights of their own, and winning them must take the
    // same path as a campaign: a victory report, no save left and the mode marked completed.
    for (const Case& c : {Case{"endless", 99}, Case{"tower", 100}, Case{"daily", 5}}) {
        start_run(c.mode);
        gs().night = c.last;
        gs().on_night_won({{"stars", 1}}, Json::object());
        EXPECT_EQ(gs().pending_report["type"], "victory") << c.mode;
        EXPECT_FALSE(gs().has_save()) << c.mode;
        EXPECT_TRUE(gs().campaign_progress(c.mode)["completed"].get<bool>()) << c.mode;
    }
    // Winning the daily also marks today as done. The check sits after the loop because the daily
    // row is the last one played.
    EXPECT_TRUE(profile().daily_done(GameModes::today()));
}

TEST_F(GameStateTest, ATowerFloorThatLowersHopeLowersItOnlyWhileTheRunStandsOnIt) {
    start_run("tower");
    const Json& floors = (*ItemDB::campaign("tower"))["nights"];
    // Floors are numbered from 1 while the array starts at 0, hence floor - 1. Only the first
    // entry of floor_mod is looked at.
    auto lowers_hope = [&](int floor) { return floors[static_cast<size_t>(floor - 1)]["floor_mod"][0] == "mod_hope"; };
    int floor = 0;
    // The search wants a hope-lowering floor between two that do not lower it, so that each change
    // of max_hope below has a single cause. Stopping short of TOWER_FLOORS keeps floor f + 1
    // inside the array, and the condition floor == 0 ends the loop at the first match.
    for (int f = 3; f < GameModes::TOWER_FLOORS && floor == 0; ++f) {
        if (lowers_hope(f) && !lowers_hope(f - 1) && !lowers_hope(f + 1)) {
            floor = f;
        }
    }
    // Zero means no match. Without this stop the test would go on with night -1.
    ASSERT_GT(floor, 0) << "this week's tower has no lone floor that lowers hope";
    gs().night = floor - 1;
    // Read on the floor before, where nothing lowers hope, so full is the plain maximum.
    const int full = gs().max_hope();
    gs().hope = full;

    gs().on_night_won({{"stars", 1}}, Json::object());
    EXPECT_EQ(gs().night, floor);
    EXPECT_EQ(gs().max_hope(), full - 1);
    // The current hope is lowered along with the maximum. With a full of 3, the steps of this test
    // are 3, then 2 on arrival, 1 after the loss and 2 again on the floor above.
    EXPECT_EQ(gs().hope, full - 1);
    Rng rng(1);
    // A loss does not move the counter, so the run still stands on the same floor when it wins
    // next.
    gs().on_night_lost(Json::object(), rng);
    EXPECT_EQ(gs().hope, full - 2);
    gs().on_night_won({{"stars", 1}}, Json::object());
    EXPECT_EQ(gs().max_hope(), full) << "the floor after gives the hope back";
    EXPECT_EQ(gs().hope, full - 1) << "only the night lost is still missing";

    // On its last hope the run climbs onto such a floor with that hope.
    gs().night = floor - 1;
    // Lowering hope by one here would reach 0 and end a run that has just won its night. The
    // reduction stops at 1.
    gs().hope = 1;
    gs().on_night_won({{"stars", 1}}, Json::object());
    EXPECT_EQ(gs().hope, 1);
    EXPECT_FALSE(gs().is_game_over());
}

TEST_F(GameStateTest, DailyStarsAreFiledUnderOneKeyWhateverTheDay) {
    start_run("daily");
    gs().night = 2;
    gs().on_night_won({{"stars", 2}}, Json::object());
    // The key is plain daily, without a date, so stars from different days share one record. The
    // date is kept in the save instead.
    EXPECT_EQ(profile().night_stars("daily", 2), 2);
    EXPECT_EQ(json::get_string(*read("save_daily.json"), "daily_date"), GameModes::today());
}

// ---- lost nights ------------------------------------------------------------------------------------------------

TEST_F(GameStateTest, ALostNightDestroysAQuarterOfTheTowersRoundedWithTheBattlesGenerator) {
    struct Case {
        int towers;
        int destroyed;
    };
    // A quarter is rounded to the nearest whole number with halves going up: 10 towers give 2.5
    // and lose 3, while 9 give 2.25 and lose 2. A single tower gives 0.25 but is still lost,
    // because the minimum is 1 as soon as there is a tower.
    const Case cases[] = {{0, 0}, {1, 1}, {5, 1}, {6, 2}, {7, 2}, {9, 2}, {10, 3}, {13, 3}, {14, 4}};
    for (const Case& c : cases) {
        start_run("blood_moon");
        for (int i = 0; i < c.towers; ++i) {
            // Slots out of order: the draws index the slots sorted.
            gs().towers[(i * 5) % 17] = TowerEntry{i % 2 ? "tower_sniper" : "tower_archer", 1, 50, "first", false};
        }
        // Collected before the loss, since on_night_lost erases towers. The map is walked in key
        // order, which gives the sorted list that the draws index.
        std::vector<int> slots;
        for (const auto& [slot, t] : gs().towers) {
            slots.push_back(slot);
        }
        Rng rng(7);
        // A second generator with the same seed replays the draws that on_night_lost is expected
        // to make on the first.
        Rng expect(7);
        std::vector<std::string> names;
        for (int i = 0; i < c.destroyed; ++i) {
            // Each draw covers the slots still left, and the chosen one is erased. The range
            // shrinks by one each time, so no tower is picked twice. Drawing from the full list
            // every time would name other towers.
            auto index = static_cast<size_t>(expect.randi_range(0, static_cast<int64_t>(slots.size()) - 1));
            // The report lists display names and not ids. They are looked up here because the
            // entries are gone after the loss.
            names.push_back(gs().towers[slots[index]].id == "tower_archer" ? "Tháp Nỏ" : "Tháp Bắn Tỉa");
            slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(index));
        }
        Json report = gs().on_night_lost(Json::object(), rng);
        EXPECT_EQ(report["towers_destroyed"], Json(names)) << c.towers;
        EXPECT_EQ(static_cast<int>(gs().towers.size()), c.towers - c.destroyed) << c.towers;
        // Equal states mean both generators made the same draws. One extra draw would shift
        // whatever the battle takes from the generator next.
        EXPECT_EQ(rng.state(), expect.state()) << c.towers << ": no draw beyond the towers lost";
    }
}

TEST_F(GameStateTest, ALostNightTakesAFifthOfEachResourceLessProtection) {
    struct Case {
        int vault_level;
        Json lost;
    };
    // A fifth of 240, 100 and 57 is 48, 20 and 11.4, and the fraction of the last is cut off. The
    // second row is the same stock behind a level 2 vault.
    const Case cases[] = {{0, {{"gold", 48}, {"essence", 20}, {"scrap", 11}}},
                          {2, {{"gold", 9}, {"essence", 3}, {"scrap", 2}}}};
    for (const Case& c : cases) {
        start_run("blood_moon");
        gs().night = 4;
        if (c.vault_level > 0) {
            gs().buildings[2] = PlotEntry{"building_vault", c.vault_level};
        }
        gs().buildings[0] = PlotEntry{"building_mine", 1};
        gs().resources = {{"gold", 240}, {"essence", 100}, {"scrap", 57}};
        // Wall 1 is already down at 0, so walls_destroyed counts only wall 0. Both entries are
        // cleared.
        gs().walls = {{0, 300}, {1, 0}};
        gs().towers_map = "map_market";
        Rng rng(1);
        Json report = gs().on_night_lost({{"kills", 3}}, rng);

        EXPECT_EQ(report["type"], "lost");
        EXPECT_EQ(report["hope"], 2);
        EXPECT_EQ(report["resources_lost"], c.lost) << c.vault_level;
        EXPECT_EQ(report["walls_destroyed"], 1);
        EXPECT_EQ(report["income"], Json({{"gold", 30}}));
        EXPECT_EQ(report["night_stats"], Json({{"kills", 3}}));
        EXPECT_TRUE(gs().walls.empty());
        // The loss is taken before the dawn income: 240 - 48 + 30 = 222. In the other order a
        // fifth of 270 would be lost, 54 instead of 48.
        EXPECT_EQ(gs().get_res("gold"), 240 - c.lost["gold"].get<int64_t>() + 30);
        EXPECT_EQ(gs().night, 4) << "the same night is fought again";
        EXPECT_EQ(gs().stats["nights_lost"], 1);
        EXPECT_EQ(gs().pending_report, report);
        EXPECT_GE(announced(), 1);
        std::optional<Json> saved = read("save_blood_moon.json");
        ASSERT_TRUE(saved);
        // The report is set before the run is saved, so a game closed at this point can show it
        // again after a reload.
        EXPECT_EQ((*saved)["pending_report"], report);
        EXPECT_EQ((*saved)["hope"], 2);
    }
}

TEST_F(GameStateTest, LosingTheLastHopeEndsTheRunWithoutIncomeOrSave) {
    start_run("blood_moon");
    gs().night = 6;
    gs().hope = 1;
    gs().buildings[0] = PlotEntry{"building_mine", 1};
    // The save must exist beforehand, or its absence after the loss would prove nothing.
    gs().save_game();
    // Taken after save_game, because saving at night 6 itself updates the best night.
    Json before = gs().campaign_progress("blood_moon");
    Rng rng(3);
    Json report = gs().on_night_lost(Json::object(), rng);

    EXPECT_EQ(report["type"], "game_over");
    EXPECT_FALSE(report.contains("income"));
    EXPECT_TRUE(gs().is_game_over());
    EXPECT_FALSE(gs().has_save());
    EXPECT_EQ(gs().campaign_progress("blood_moon"), before) << "a game over leaves the progress alone";
    const Json& history = profile().data["history"];
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history[0]["w"], false);
    EXPECT_EQ(history[0]["n"], 6) << "the night that was lost";
    EXPECT_TRUE(profile().notes()["ready"].get<bool>());
}

TEST_F(GameStateTest, ANightWhoseSaveFailsSaysSoInItsReport) {
    // A plain file where the folder should be makes the run's save fail.
    ASSERT_EQ(Files::write_user("blocked", "x"), "");
    struct Case {
        const char* save_path;
        bool fails;
    };
    for (const Case c : {Case{"", false}, Case{"blocked/save.json", true}}) {
        start_run("blood_moon");
        gs().save_path = c.save_path;
        gs().night = 2;
        gs().on_night_won({{"stars", 3}}, Json::object());
        // The flag is read as false when the key is absent, as it is in the report of a night that
        // was saved.
        EXPECT_EQ(json::get_bool(gs().pending_report, "save_failed"), c.fails) << c.save_path;
        Rng rng(1);
        const Json lost = gs().on_night_lost(Json::object(), rng);
        EXPECT_EQ(json::get_bool(lost, "save_failed"), c.fails) << c.save_path;
        EXPECT_EQ(json::get_bool(gs().pending_report, "save_failed"), c.fails) << c.save_path;
        // An empty path returns to the usual file per campaign. The log is drained as well, so
        // that the failures of this row do not stay behind.
        gs().save_path = "";
        Log::take();
    }
}

// ---- revive -----------------------------------------------------------------------------------------------------

TEST_F(GameStateTest, CanReviveNeedsACharmASaveAndOneUsePerRun) {
    struct Case {
        const char* name;
        std::string campaign;
        int tier;
        bool has_item;
        bool has_save;
        bool revived;
        bool can;
    };
    // Each row that expects false breaks one condition and meets the others. Tier 3, endless and
    // tower runs do not allow a revive at all, while the daily does.
    const Case cases[] = {
        {"campaign", "blood_moon", 2, true, true, false, true},
        {"daily", "daily", 0, true, true, false, true},
        {"tier 3", "blood_moon", 3, true, true, false, false},
        {"endless", "endless", 0, true, true, false, false},
        {"tower", "tower", 0, true, true, false, false},
        {"no charm", "blood_moon", 0, false, true, false, false},
        {"no save", "blood_moon", 0, true, false, false, false},
        {"revived already", "blood_moon", 0, true, true, true, false},
    };
    for (const Case& c : cases) {
        start_run(c.campaign, c.tier);
        // The count stops at 0, so taking 100 away empties the stock whatever it held. The next
        // line then sets it to exactly 1 or 0.
        LiveOps::add_inv("con_revive", -100);
        LiveOps::add_inv("con_revive", c.has_item ? 1 : 0);
        if (!c.has_save) {
            // start_run has already written a save, so the row without one must delete it.
            gs().delete_save();
        }
        if (c.revived) {
            gs().stats["revived"] = true;
        }
        EXPECT_EQ(gs().can_revive(), c.can) << c.name;
    }
}

TEST_F(GameStateTest, ReviveReloadsThePreNightSaveAndSpendsOneCharm) {
    start_run("blood_moon");
    gs().night = 5;
    gs().towers[2] = TowerEntry{"tower_archer", 2, 100, "strong", false};
    gs().resources = {{"gold", 77}, {"essence", 5}, {"scrap", 9}};
    gs().save_game();
    // This record matches the file just written and is what the revived run is compared with at
    // the end.
    Json pre_night = gs().to_dict();
    LiveOps::add_inv("con_revive", 2);

    // The lost attempt: a tower built, gold spent, counters moved.
    gs().towers[5] = TowerEntry{"tower_sniper", 1, 45, "first", false};
    gs().resources["gold"] = 3;
    gs().stats["kills"] = 40;
    gs().pending_report = {{"type", "lost"}};

    ASSERT_TRUE(gs().revive());
    EXPECT_EQ(LiveOps::inv("con_revive"), 1);
    EXPECT_EQ(gs().towers.size(), 1u);
    EXPECT_EQ(gs().get_res("gold"), 77);
    EXPECT_EQ(gs().stats["kills"], 0);
    EXPECT_EQ(gs().stats["revived"], true);
    EXPECT_TRUE(gs().pending_report.empty());
    EXPECT_EQ(gs().night, 5);
    // The flag is also written to the file. Kept only in memory, it would be lost by closing the
    // game, and the run could be revived again.
    EXPECT_EQ((*read("save_blood_moon.json"))["stats"]["revived"], true);
    EXPECT_FALSE(gs().can_revive()) << "once per run";
    Json now = gs().to_dict();
    // The revived flag and the report are the two permitted differences and were checked above.
    // With them evened out, every other field must equal the record from before the night.
    now["stats"].erase("revived");
    now["pending_report"] = pre_night["pending_report"];
    EXPECT_EQ(now, pre_night);
}

TEST_F(GameStateTest, ReviveThatCannotReloadChangesNothingAndKeepsTheCharm) {
    struct Case {
        const char* name;
        std::string campaign;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"damaged", "blood_moon", [] { ASSERT_EQ(Files::write_user("save_blood_moon.json", "{\"night\": 3,"), ""); }},
        {"not an object", "blood_moon", [] { ASSERT_EQ(Files::write_user("save_blood_moon.json", "[1, 2]"), ""); }},
        {"daily of another day", "daily",
         [] {
             // Only the date is changed, so the save is well formed and is refused for its day
             // alone.
             auto text = Files::read_user("save_daily.json");
             Json d = *json::parse(*text);
             d["daily_date"] = "20261006";
             ASSERT_EQ(Files::write_user("save_daily.json", json::dump(d)), "");
         }},
    };
    for (const Case& c : cases) {
        start_run(c.campaign);
        c.spoil();
        std::string file = gs().save_file();
        // Read after the file was spoiled, since it is the spoiled text that must survive.
        std::optional<std::string> on_disk = Files::read_user(file);
        LiveOps::add_inv("con_revive", -100);
        LiveOps::add_inv("con_revive", 1);
        gs().towers[1] = TowerEntry{"tower_archer", 1, 50, "first", false};
        gs().resources["gold"] = 11;
        Json run = gs().to_dict();
        Log::take();

        EXPECT_FALSE(gs().revive()) << c.name;
        EXPECT_EQ(LiveOps::inv("con_revive"), 1) << c.name;
        EXPECT_EQ(gs().to_dict(), run) << c.name;
        // For the outdated daily this differs from load_game, which removes such a save. A refused
        // revive leaves it in place.
        EXPECT_EQ(Files::read_user(file), on_disk) << c.name << ": the pre-night save is never overwritten";
    }
}

// ---- buff cards -------------------------------------------------------------------------------------------------

TEST_F(GameStateTest, CardsAreOfferedAfterEveryThirdWonNightAndWaitUntilTaken) {
    start_run("blood_moon");
    std::vector<bool> offered;
    std::vector<std::string> after_three;
    for (int n = 1; n <= 7; ++n) {
        gs().on_night_won({{"stars", 1}}, Json::object());
        offered.push_back(!gs().card_offer.empty());
        if (n == 3) {
            // The wins that bring no cards of their own, such as the fourth and fifth, must leave
            // this offer as it is.
            after_three = gs().card_offer;
        }
        if (n == 5) {
            EXPECT_EQ(gs().card_offer, after_three) << "an offer not taken survives";
        }
    }
    EXPECT_EQ(offered, (std::vector<bool>{false, false, true, true, true, true, true}));
    // The sixth win replaces the untaken offer with a new one, seeded with the night it reached,
    // 7. The seventh win leaves that one standing.
    EXPECT_EQ(gs().card_offer, BuffCards::offer(string_hash("blood_moon_7_0")));
}

TEST_F(GameStateTest, PickingACardNotOnOfferDoesNothing) {
    start_run("blood_moon");
    gs().card_offer = {"sharp", "rapid", "eagle"};
    gs().save_game();
    // The save text, the event count and the statistic show that a refused pick neither writes,
    // reports nor counts anything.
    auto on_disk = Files::read_user("save_blood_moon.json");
    size_t events = Net::get()->event_queue().size();
    gs().pick_card("cache");
    EXPECT_TRUE(gs().buffs.empty());
    EXPECT_EQ(gs().card_offer.size(), 3u);
    EXPECT_EQ(Net::get()->event_queue().size(), events);
    EXPECT_EQ(Files::read_user("save_blood_moon.json"), on_disk);
    EXPECT_EQ(profile().stat("cards_picked"), 0);
}

TEST_F(GameStateTest, PickingCacheKeepsItsPaymentAndPickingSharpTwiceStacks) {
    start_run("blood_moon");
    double base = gs().tower_damage_mult("tower_archer");
    gs().card_offer = {"cache", "rapid", "eagle"};
    gs().pick_card("cache");
    // The card pays at once, lifting gold from 240 to 340. It stays listed among the buffs
    // afterwards, although it has no effect on tower damage.
    EXPECT_EQ(gs().resources, Json({{"gold", 340}, {"essence", 30}, {"scrap", 30}}));
    EXPECT_EQ(gs().buff_count("cache"), 1);
    EXPECT_TRUE(gs().card_offer.empty());
    EXPECT_DOUBLE_EQ(gs().tower_damage_mult("tower_archer"), base);
    EXPECT_EQ(profile().stat("cards_picked"), 1);
    EXPECT_EQ(profile().usage_top("card"), "cache");
    const auto& events = Net::get()->event_queue();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), Json({{"kind", "card"}, {"key", "cache"}, {"n", 1}}));
    EXPECT_EQ((*read("save_blood_moon.json"))["buffs"], Json::array({"cache"}));

    for (int i = 0; i < 2; ++i) {
        // A pick empties the offer, so it has to be filled again before the second pick.
        gs().card_offer = {"rapid", "sharp", "eagle"};
        gs().pick_card("sharp");
    }
    EXPECT_EQ(gs().buff_count("sharp"), 2);
    // The bonuses are added up: two cards raise the multiplier by 0.24, or 0.12 each.
    EXPECT_DOUBLE_EQ(gs().tower_damage_mult("tower_archer") - base, 0.24);
}

TEST_F(GameStateTest, ARerollSharesFewerThanTwoCardsAndWorksOncePerNight) {
    start_run("blood_moon");
    gs().night = 3;
    gs().on_night_won({{"stars", 1}}, Json::object());
    std::vector<std::string> old = gs().card_offer;
    ASSERT_EQ(old.size(), 3u);
    EXPECT_FALSE(gs().can_reroll_cards()) << "no ticket";
    EXPECT_FALSE(gs().reroll_cards());
    LiveOps::add_inv("con_reroll", 2);

    ASSERT_TRUE(gs().can_reroll_cards());
    ASSERT_TRUE(gs().reroll_cards());
    // At most one old card may come back, so at least two of the three are new.
    EXPECT_LT(shared(gs().card_offer, old), 2);
    // The win moved the run to night 4, and that is the night the reroll is booked on.
    // can_reroll_cards is refused for as long as the run stays there.
    EXPECT_EQ(gs().stats["rerolled_night"], 4);
    EXPECT_EQ(LiveOps::inv("con_reroll"), 1);
    // The new cards are saved at once, so a reload does not bring the old offer back.
    EXPECT_EQ((*read("save_blood_moon.json"))["card_offer"], Json(gs().card_offer));
    EXPECT_FALSE(gs().can_reroll_cards()) << "once per night, whatever the tickets";
    EXPECT_FALSE(gs().reroll_cards());
    EXPECT_EQ(LiveOps::inv("con_reroll"), 1);

    // Night 4 brings no cards of its own, so the rerolled offer is still waiting on night 5, where
    // the one remaining ticket can be used.
    gs().on_night_won({{"stars", 1}}, Json::object());
    EXPECT_TRUE(gs().can_reroll_cards()) << "the night moved on";
    gs().card_offer.clear();
    EXPECT_FALSE(gs().can_reroll_cards()) << "no offer waiting";
}

TEST_F(GameStateTest, ARerollIsTheSameForTheSameRun) {
    std::vector<std::vector<std::string>> rerolls;
    for (int i = 0; i < 2; ++i) {
        // A new run clears the record of the last reroll. Without that, the second pass would be
        // refused on the same night 7.
        start_run("undead");
        gs().night = 7;
        gs().buffs = {"hero"};
        gs().card_offer = {"sharp", "rapid", "eagle"};
        LiveOps::add_inv("con_reroll", 1);
        ASSERT_TRUE(gs().reroll_cards());
        rerolls.push_back(gs().card_offer);
    }
    EXPECT_EQ(rerolls[0], rerolls[1]);
    EXPECT_EQ(rerolls[0].size(), 3u);
}

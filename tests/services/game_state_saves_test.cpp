// Run saves, campaign progress and the legacy save move.

#include "engine/core/format.h"
#include "services/game_state_fixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "data/game_modes.h"
#include "engine/core/rng.h"

namespace {

// A run that touches every saved field.
void make_rich_run(GameState& g) {
    // Callers open tier 2 of undead first, because loading holds a saved tier to the highest one
    // open. The values below differ from those of a fresh run, so a field left out of the save
    // shows up in the comparison.
    g.set_campaign("undead");
    g.set_tier(2);
    g.new_game();
    g.night = 6;
    g.hope = 2;
    g.resources = {{"gold", 412}, {"essence", 33}, {"scrap", 7}};
    g.buildings[0] = PlotEntry{"building_mine", 2};
    g.buildings[4] = PlotEntry{"building_vault", 1};
    g.researched = {"tech_walls", "tech_frost", "tech_plating"};
    g.towers[0] = TowerEntry{"tower_archer", 3, 210, "strong", true};
    g.towers[7] = TowerEntry{"tower_sniper", 1, 45, "first", false};
    // The second wall is down but still has an entry. A save that left out zeros would lose it.
    g.walls = {{0, 120}, {1, 0}};
    g.towers_map = "map_gate";
    g.stats["kills"] = 321;
    g.stats["play_time"] = 812.5;
    g.stats["stars"] = 14;
    g.stats["rerolled_night"] = 4;
    g.pending_report = {{"type", "won"}, {"medals", 3}, {"levels", Json::array({2})}};
    // The repeated card must come back twice, since cards stack.
    g.buffs = {"sharp", "hero", "sharp"};
    g.card_offer = {"eagle", "cache", "slayer"};
}

} // namespace

TEST_F(GameStateTest, ARichRunRoundTripsThroughTheRecordAndTheFile) {
    open_tier("undead", 2);
    make_rich_run(gs());
    Json d = gs().to_dict();
    EXPECT_EQ(d["version"], 2);
    // Slots are integers in memory and string keys in the record, so the loader has to turn them
    // back into numbers.
    EXPECT_EQ(d["towers"]["7"],
              Json({{"id", "tower_sniper"}, {"level", 1}, {"invested", 45}, {"target", "first"}, {"evolved", false}}));
    EXPECT_EQ(d["walls"], Json({{"0", 120}, {"1", 0}}));
    // An unbuilt plot is written as an empty object, which keeps the later plots at their own
    // index.
    EXPECT_EQ(d["buildings"][1], Json::object());
    EXPECT_EQ(d["daily_date"], "");

    ASSERT_TRUE(gs().save_game());
    // Another campaign's fresh run replaces the one in memory, so what the comparison finds after
    // the load must have come from the file.
    gs().set_campaign("blood_moon");
    gs().new_game();
    // Discards the announcements made so far, so that the count below covers only the load.
    announced();
    gs().set_campaign("undead");
    ASSERT_TRUE(gs().load_game());
    EXPECT_EQ(gs().to_dict(), d);
    EXPECT_EQ(gs().tier, 2);
    // The tier must reach ItemDB as well as the run, or the two would disagree about the campaign
    // being played.
    EXPECT_EQ(ItemDB::current_tier(), 2);
    EXPECT_EQ(announced(), 2) << "once from the fresh run, once at the end";

    // Through a record alone, in a fresh program.
    start();
    gs().from_dict(d);
    EXPECT_EQ(gs().to_dict(), d);
    EXPECT_EQ(gs().campaign, "undead");
}

TEST_F(GameStateTest, MissingSaveKeysTakeTheirDefaults) {
    // These upgrades make a new run start with more than the basic hope and gold. A key missing
    // from the save must take the loader's fixed default, 3 hope or 0 gold, and the difference
    // shows which of the two was used.
    profile().data["upgrades"] = {{"hope", 1}, {"start_gold", 5}};
    struct Case {
        const char* name;
        Json save;
        std::function<void(GameState&)> check;
    };
    const Case cases[] = {
        {"no hope", {{"campaign", "blood_moon"}}, [](GameState& g) { EXPECT_EQ(g.hope, 3) << "not max_hope"; }},
        {"no resources",
         {{"campaign", "blood_moon"}},
         [](GameState& g) {
             EXPECT_EQ(g.resources, Json({{"gold", 0}, {"essence", 0}, {"scrap", 0}}));
         }},
        {"no report", {{"campaign", "blood_moon"}}, [](GameState& g) { EXPECT_TRUE(g.pending_report.empty()); }},
        {"odd resources",
         {{"resources", {{"gold", -5}, {"essence", 12.9}, {"medals", 50}}}},
         [](GameState& g) {
             // A negative amount becomes 0, 12.9 is cut to 12, and medals are left out because
             // they are not a resource of the run.
             EXPECT_EQ(g.resources, Json({{"gold", 0}, {"essence", 12}, {"scrap", 0}}));
         }},
        {"eight plots",
         {{"buildings", Json::array({{{"id", "building_mine"}, {"level", 1}},
                                     {},
                                     {},
                                     {},
                                     {},
                                     {},
                                     {{"id", "building_vault"}, {"level", 1}},
                                     {}})}},
         [](GameState& g) {
             EXPECT_EQ(g.buildings[0], (PlotEntry{"building_mine", 1}));
             // The vault sits at index 6, past the last city plot, and is ignored.
             EXPECT_TRUE(std::all_of(g.buildings.begin() + 1, g.buildings.end(), [](auto& p) { return p.empty(); }));
         }},
        {"three plots",
         {{"buildings", Json::array({{}, {}, {{"id", "building_mine"}, {"level", 9.7}}})}},
         [](GameState& g) {
             // 9.7 is a number above the highest level, so the building is kept at level 3 instead
             // of being thrown away.
             EXPECT_EQ(g.buildings[2], (PlotEntry{"building_mine", 3})) << "level clamped to max_level";
             EXPECT_TRUE(g.buildings[3].empty() && g.buildings[5].empty());
         }},
        {"counters of the wrong type",
         {{"stats", {{"kills", "many"}, {"leaks", 4}, {"revived", true}}}},
         [](GameState& g) {
             // Each counter is judged by itself: a text value falls back to 0 while its valid
             // neighbours are still taken.
             EXPECT_EQ(g.stats["kills"], 0);
             EXPECT_EQ(g.stats["leaks"], 4);
             EXPECT_EQ(g.stats["revived"], true);
             EXPECT_EQ(g.stats["play_time"], 0.0);
         }},
    };
    for (const Case& c : cases) {
        // A new run before each row keeps the values loaded by one from showing up in the next.
        gs().new_game();
        gs().from_dict(c.save);
        c.check(gs());
        EXPECT_EQ(gs().campaign, "blood_moon") << c.name;
    }
}

TEST_F(GameStateTest, TheLegacyNightmareFlagGivesTierOne) {
    struct Case {
        Json save;
        int tier;
    };
    // The old flag counts only when there is no tier key, as the second row shows. A fractional
    // tier is cut down, 2.9 to 2. Endless and daily runs have no tiers and load as 0 whatever the
    // save says.
    const Case cases[] = {
        {{{"campaign", "undead"}, {"nightmare", true}}, 1},
        {{{"campaign", "undead"}, {"nightmare", true}, {"tier", 3}}, 3},
        {{{"campaign", "undead"}, {"nightmare", false}}, 0},
        {{{"campaign", "undead"}, {"tier", 2.9}}, 2},
        {{{"campaign", "endless"}, {"tier", 2}}, 0},
        {{{"campaign", "daily"}, {"nightmare", true}}, 0},
    };
    // All tiers are open here, so the limit on saved tiers cannot hide how the value was read.
    open_tier("undead", 3);
    for (const Case& c : cases) {
        gs().from_dict(c.save);
        EXPECT_EQ(gs().tier, c.tier) << c.save;
    }
}

TEST_F(GameStateTest, UnknownCardIdsAreDroppedAndRepeatsKept) {
    // The number 7 is not a card id and is dropped like the unknown name. The rest keep their
    // order, and an offer may end up with fewer than three cards.
    gs().from_dict({{"buffs", Json::array({"sharp", "no_such_card", "sharp", 7})},
                    {"card_offer", Json::array({"rapid", "gone", "eagle"})}});
    EXPECT_EQ(gs().buffs, (std::vector<std::string>{"sharp", "sharp"}));
    EXPECT_EQ(gs().card_offer, (std::vector<std::string>{"rapid", "eagle"}));
    EXPECT_EQ(logged("no_such_card"), 1);
}

TEST_F(GameStateTest, UnknownAndRepeatedResearchFromASaveIsDropped) {
    gs().from_dict({{"researched", Json::array({"tech_frost", "tech_nowhere", "tech_frost", 3, "tech_ward"})}});
    // A technology is either known or not, so a repeat is dropped here, unlike a repeated card.
    // The order of first appearance is kept.
    EXPECT_EQ(gs().researched, (std::vector<std::string>{"tech_frost", "tech_ward"}));
    EXPECT_EQ(logged("bỏ nghiên cứu 'tech_nowhere'"), 1);
}

TEST_F(GameStateTest, BrokenTowerAndWallEntriesAreDroppedOrClampedAndReportedOnce) {
    Json save = {{"campaign", "blood_moon"},
                 {"towers_map", "map_gate"},
                 {"towers",
                  {{"0", {{"id", "tower_archer"}, {"level", 2}, {"invested", 100}}},
                   {"1", {{"id", "tower_dragon"}, {"level", 1}}},
                   {"2", {{"id", "tower_sniper"}, {"level", 7}}},
                   {"3", {{"id", "tower_sniper"}, {"level", 0}}},
                   {"20", {{"id", "tower_archer"}, {"level", 1}}},
                   {"x", {{"id", "tower_archer"}, {"level", 1}}},
                   {"4", "tower_archer"}}},
                 {"walls", {{"0", 300}, {"1", -40}, {"5", 300}, {"w", 300}}}};
    gs().from_dict(save);
    // Levels outside the range are pulled to its ends, 7 to 3 and 0 to 1. An entry without an
    // investment or target gets 0 and first.
    std::map<int, TowerEntry> expected = {{0, {"tower_archer", 2, 100, "first", false}},
                                          {2, {"tower_sniper", 3, 0, "first", false}},
                                          {3, {"tower_sniper", 1, 0, "first", false}}};
    EXPECT_EQ(gs().towers, expected);
    // Wall 1 goes from -40 to 0 without a message, which is why the count below does not include
    // it.
    EXPECT_EQ(gs().walls, (std::map<int, int>{{0, 300}, {1, 0}}));
    EXPECT_EQ(logged("GameState: "), 8) << "dragon, level 7, level 0, slot 20, slot x, slot 4, wall 5, wall w";

    gs().from_dict(save);
    EXPECT_EQ(gs().towers, expected);
    // logged also drains the log, so this counts only messages from the second load.
    EXPECT_EQ(logged("GameState: "), 0) << "each fault is reported once";
}

TEST_F(GameStateTest, CountersFromADamagedSaveStayWhereTheNextNightCannotOverflowThem) {
    struct Case {
        int64_t night;
        int64_t hope;
        int want_night;
        int want_hope;
    };
    // The first two rows hold the largest and smallest values of an int. Both counters are capped
    // at SAVED_COUNTER_MAX, while the lower limits differ: night starts at 1 and hope at 0.
    const Case cases[] = {
        {2147483647, 2147483647, GameState::SAVED_COUNTER_MAX, GameState::SAVED_COUNTER_MAX},
        {-2147483648LL, -2147483648LL, 1, 0},
        {5, 2, 5, 2},
    };
    for (const Case& c : cases) {
        gs().from_dict({{"campaign", "blood_moon"}, {"night", c.night}, {"hope", c.hope}});
        EXPECT_EQ(gs().night, c.want_night) << c.night;
        EXPECT_EQ(gs().hope, c.want_hope) << c.hope;
        // Neither a won nor a lost night overflows (the sanitizers of the test build would stop here).
        Rng rng;
        // The loss runs first on a hope that may already be 0, and the win then adds to a night
        // that may already be at the cap.
        gs().on_night_lost(Json::object(), rng);
        gs().on_night_won({{"stars", 1}}, Json::object());
    }
}

TEST_F(GameStateTest, ASaveNamingAnotherCampaignLoadsAsThisCampaignsRun) {
    start_run("blood_moon");
    gs().night = 2;
    ASSERT_TRUE(gs().save_game());
    auto blood_moon_save = Files::read_user("save_blood_moon.json");
    // The file sits in the slot of undead but names blood_moon inside. The slot decides: trusting
    // the content would make the next save overwrite the other campaign's file.
    write("save_undead.json", {{"campaign", "blood_moon"}, {"night", 4}, {"hope", 2}, {"tier", 1}});
    // Without an open tier 1 the saved tier would be lowered to 0, and the check below would fail
    // for another reason.
    open_tier("undead", 1);

    gs().set_campaign("undead");
    ASSERT_TRUE(gs().load_game());
    EXPECT_EQ(gs().campaign, "undead");
    EXPECT_EQ(ItemDB::current_campaign(), "undead");
    EXPECT_EQ(gs().night, 4);
    EXPECT_EQ(gs().tier, 1);
    ASSERT_TRUE(gs().save_game());
    EXPECT_EQ((*read("save_undead.json"))["campaign"], "undead");
    EXPECT_EQ(Files::read_user("save_blood_moon.json"), blood_moon_save) << "the other campaign's save is untouched";
    EXPECT_EQ(logged("save_undead.json"), 1);
}

TEST_F(GameStateTest, LoadFailsOnAMissingOrDamagedSaveAndKeepsTheFile) {
    gs().set_campaign("undead");
    EXPECT_FALSE(gs().load_game());
    ASSERT_EQ(Files::write_user("save_undead.json", "{\"night\": "), "");
    // Serves as a marker: a failed load must leave the run in memory as it was and not reset it to
    // night 1.
    gs().night = 3;
    EXPECT_FALSE(gs().load_game());
    EXPECT_EQ(gs().night, 3);
    EXPECT_TRUE(gs().has_save());
    EXPECT_EQ(logged("File lưu bị hỏng."), 1);
    EXPECT_TRUE(gs().peek_save("undead").empty());
    EXPECT_TRUE(gs().peek_save("../profile").empty()) << "only a valid id names a file";
    // An invalid id gives an empty file name, and has_save then answers false.
    EXPECT_EQ(gs().save_file("../profile"), "");
    EXPECT_FALSE(gs().has_save("../profile"));
}

TEST_F(GameStateTest, ADailySaveFromAnotherDayIsRemovedOnLoad) {
    start_run("daily");
    Json d = *read("save_daily.json");
    EXPECT_EQ(d["daily_date"], GameModes::today());
    // Today's save loads, which shows that the later refusal is due to the date alone.
    ASSERT_TRUE(gs().load_game());

    d["daily_date"] = "20261006";
    write("save_daily.json", d);
    // A caller that shows a daily save from peek_save has to compare the date itself.
    EXPECT_EQ(gs().peek_save("daily")["daily_date"], "20261006") << "peek does not check the date";
    EXPECT_FALSE(gs().load_game());
    // Yesterday's challenge cannot be continued, so load_game deletes the file and frees the slot
    // for a new run.
    EXPECT_FALSE(gs().has_save("daily"));
}

TEST_F(GameStateTest, ProgressCountsBestNightsAndVictories) {
    start_run("blood_moon");
    gs().night = 5;
    gs().save_game();
    // Standing on night 5 means that four nights are won, so saving records 5 - 1 = 4.
    EXPECT_EQ(gs().campaign_progress("blood_moon"), Json({{"best", 4}, {"completed", false}, {"victories", 0}}));
    gs().night = 2;
    gs().save_game();
    EXPECT_EQ(gs().campaign_progress("blood_moon")["best"], 4) << "best never falls";

    for (int v = 1; v <= 2; ++v) {
        start_run("blood_moon");
        gs().night = 10;
        gs().on_night_won({{"stars", 3}}, Json::object());
        // Winning night 10 records best as 10, and each further victory raises only the victories
        // count.
        EXPECT_EQ(gs().campaign_progress("blood_moon"), Json({{"best", 10}, {"completed", true}, {"victories", v}}));
    }
    start_run("undead");
    Json all = gs().load_progress();
    // Starting a run is enough to change last, even before a night is won.
    EXPECT_EQ(all["last"], "undead");
    EXPECT_EQ(all["blood_moon"]["victories"], 2);
    // A campaign with no entry reads as zeros instead of an empty object, so callers need no check
    // of their own.
    EXPECT_EQ(gs().campaign_progress("bio"), Json({{"best", 0}, {"completed", false}, {"victories", 0}}));

    gs().reset_progress();
    EXPECT_TRUE(gs().load_progress().empty());
}

TEST_F(GameStateTest, ADamagedProgressFileIsKeptAsideBeforeANewOneIsWritten) {
    ASSERT_EQ(Files::write_user("progress.json", "{\"blood_moon\": {\"best\": 7, \"comp"), "");
    start();
    EXPECT_EQ(gs().campaign, "blood_moon");
    start_run("undead");
    // The copy holds the exact damaged text, so the numbers in it can still be recovered by hand.
    EXPECT_EQ(Files::read_user("progress.json.bad"),
              std::optional<std::string>("{\"blood_moon\": {\"best\": 7, \"comp"));
    EXPECT_EQ(gs().load_progress()["last"], "undead");
    // One message covers both the start and the later write, since the file is set aside only
    // once.
    EXPECT_EQ(logged("progress.json.bad"), 1);
}

TEST_F(GameStateTest, FailedWritesAreReportedAndTheRunStaysInMemory) {
    // A plain file where the folder should be makes both writes fail.
    ASSERT_EQ(Files::write_user("blocked", "x"), "");
    start_run("blood_moon");
    gs().night = 4;
    gs().save_path = "blocked/save.json";
    // Drops the messages of the setup, so the count below belongs to the failed save.
    Log::take();
    EXPECT_FALSE(gs().save_game());
    EXPECT_EQ(gs().night, 4);
    EXPECT_EQ(logged("Không lưu được game: "), 1);

    gs().save_path = "";
    gs().progress_path = "blocked/progress.json";
    // The result speaks for the run's own save. A progress file that cannot be written is logged,
    // but save_game still returns true.
    EXPECT_TRUE(gs().save_game());
    EXPECT_EQ(logged("blocked/progress.json"), 1);
}

TEST_F(GameStateTest, SavePathRedirectsEveryCampaignAndItsProgress) {
    gs().save_path = "custom.run.json";
    EXPECT_EQ(gs().save_file("undead"), "custom.run.json");
    EXPECT_EQ(gs().save_file(), "custom.run.json");
    // Only the last extension is cut off before _progress is added: custom.run.json gives
    // custom.run_progress.json.
    EXPECT_EQ(gs().progress_file(), "custom.run_progress.json");
    gs().save_game();
    EXPECT_TRUE(Files::user_exists("custom.run.json"));
    EXPECT_TRUE(Files::user_exists("custom.run_progress.json"));
    EXPECT_FALSE(Files::user_exists("progress.json"));
}

TEST_F(GameStateTest, TheLegacySaveMovesOnlyWhenTheFirstCampaignHasNone) {
    struct Case {
        const char* name;
        bool legacy;
        bool first;
        bool redirected;
        bool moved;
    };
    // The move needs an old save, a free slot and no redirected path. Each row without a move
    // breaks at least one of these.
    const Case cases[] = {{"legacy only", true, false, false, true},
                          {"both", true, true, false, false},
                          {"redirected", true, false, true, false},
                          {"none", false, false, false, false}};
    // The old save carries the nightmare flag, which means tier 1. The tier has to be open for the
    // load below to keep it.
    open_tier("blood_moon", 1);
    for (const Case& c : cases) {
        // Each row starts with neither file, so a save moved in the first row cannot fill the slot
        // in the second.
        Files::remove_user("save_korvelin.json");
        Files::remove_user("save_blood_moon.json");
        if (c.legacy) {
            write("save_korvelin.json", {{"night", 4}, {"nightmare", true}});
        }
        if (c.first) {
            write("save_blood_moon.json", {{"night", 2}});
        }
        if (c.redirected) {
            gs().save_path = "elsewhere.json";
            // Called directly because start builds a new GameState, on which the redirected path
            // would not be set.
            gs().migrate_legacy_save();
            gs().save_path = "";
        } else {
            start();
        }
        EXPECT_EQ(Files::user_exists("save_korvelin.json"), c.legacy && !c.moved) << c.name;
        EXPECT_EQ(Files::user_exists("save_blood_moon.json"), c.first || c.moved) << c.name;
        if (c.moved) {
            gs().set_campaign("blood_moon");
            ASSERT_TRUE(gs().load_game());
            EXPECT_EQ(gs().night, 4);
            EXPECT_EQ(gs().tier, 1);
        }
        if (c.first) {
            // The newer save wins: its night is still 2 and was not replaced by the 4 of the old
            // file.
            EXPECT_EQ((*read("save_blood_moon.json"))["night"], 2) << c.name;
        }
    }
}

TEST_F(GameStateTest, ARunSaveThatCannotBeUsedIsKeptAsBadBeforeTheNextSaveReplacesIt) {
    namespace fs = std::filesystem;
    gs().set_campaign("undead");
    const std::string damaged = "{\"night\": 4, \"hope\"";
    ASSERT_EQ(Files::write_user("save_undead.json", damaged), "");
    Log::take();
    EXPECT_FALSE(gs().load_game());
    EXPECT_EQ(logged("save_undead.json.bad"), 1);
    EXPECT_EQ(Files::read_user("save_undead.json.bad"), damaged);
    EXPECT_TRUE(gs().has_save()) << "the damaged file itself stays in its slot";
    start_run("undead");
    // The copy is made when the load fails and not when the slot is overwritten, so a new run
    // cannot destroy the only text.
    EXPECT_EQ(Files::read_user("save_undead.json.bad"), damaged) << "and outlives the save that replaced it";

    // Too large to be read at all: moved, since its text was never taken in.
    const std::string big = "{\"night\": 4, \"pad\": \"" + std::string(GameState::MAX_SAVE_BYTES, 'x') + "\"}";
    ASSERT_EQ(Files::write_user("save_undead.json", big), "");
    Log::take();
    EXPECT_FALSE(gs().load_game());
    EXPECT_EQ(gs().night, 1);
    // Unlike a damaged file, which is copied and stays, this one leaves the slot empty.
    EXPECT_FALSE(gs().has_save());
    // The earlier copy under the same name is replaced, so just the most recent unusable save is
    // kept.
    EXPECT_EQ(fs::file_size(_user.file("save_undead.json.bad")), big.size());
    auto lines = Log::take();
    // Checks the number of lines first, since lines[0] and lines[1] are read next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "GameState: save_undead.json không dùng được (lớn hơn 4194304 byte); đã giữ lại ở "
                        "save_undead.json.bad, dùng giá trị mặc định");
    EXPECT_EQ(lines[1], "File lưu bị hỏng.");
}

TEST_F(GameStateTest, AProgressFileThatCannotBeReadIsKeptAsideAtStart) {
    namespace fs = std::filesystem;
    const std::string file = _user.file("progress.json");
    struct Case {
        const char* name;
        std::function<void()> make;
        fs::file_type kept;
    };
    const Case cases[] = {
        {"damaged", [] { ASSERT_EQ(Files::write_user("progress.json", "{\"last\": \"undead\""), ""); },
         fs::file_type::regular},
        {"larger than the cap",
         [] {
             Json all = {{"last", "undead"}, {"pad", std::string(GameState::MAX_PROGRESS_BYTES, 'x')}};
             ASSERT_EQ(Files::write_user("progress.json", json::dump(all)), "");
         },
         fs::file_type::regular},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The services are closed before the file is replaced, so the old ones cannot write to it
        // in between.
        _services.reset();
        fs::remove(file);
        fs::remove(_user.file("progress.json.bad"));
        c.make();
        Log::take();
        start();
        EXPECT_EQ(gs().campaign, "blood_moon");
        // symlink_status does not follow links. It shows that the FIFO or link itself was moved,
        // not its content copied.
        EXPECT_EQ(fs::symlink_status(_user.file("progress.json.bad")).type(), c.kept);
        EXPECT_EQ(logged("progress.json.bad"), 1);
        start_run("undead");
        EXPECT_EQ(gs().load_progress()["last"], "undead");
        // The earlier check drained the log, so 0 here means that the new progress file is written
        // and read without complaint.
        EXPECT_EQ(logged("progress.json"), 0);
    }
}

TEST_F(GameStateTest, AHundredThousandCampaignsOrStatisticsLoadWhole) {
    const int n = 100000;
    Json all = Json::object();
    Json saved_stats = {{"kills", 7}, {"leaks", "not a number"}};
    for (int i = 0; i < n; ++i) {
        // The value is the last digit of the index, so c99999 must come back with best 9.
        json::append(all, fmt("c%d", i), Json{{"best", i % 10}});
        json::append(saved_stats, "extra_" + std::to_string(i), i);
    }
    json::append(all, "last", "undead");
    write("progress.json", all);
    start();
    EXPECT_EQ(gs().campaign, "undead");
    gs().night = 3;
    ASSERT_TRUE(gs().save_game());
    Json back = gs().load_progress();
    // The two extra keys are last and undead, the entry that saving adds for the current campaign.
    // Its best is 3 - 1 = 2.
    EXPECT_EQ(back.size(), static_cast<size_t>(n + 2));
    EXPECT_EQ(back["c99999"]["best"], 9);
    EXPECT_EQ(back["undead"]["best"], 2);

    // The statistics on their own, without the large progress file in the way.
    gs().reset_progress();
    // A valid record of the current run serves as the carrier, so that only its statistics are
    // replaced.
    Json d = gs().to_dict();
    d["stats"] = std::move(saved_stats);
    gs().from_dict(d);
    // The 100000 extra keys stand beside five others. kills and leaks are already among a new
    // run's counters, so loading them adds no keys.
    EXPECT_EQ(gs().stats.size(), static_cast<size_t>(n + 5));
    EXPECT_EQ(gs().stats.begin().key(), "kills") << "the fresh counters keep their places";
    EXPECT_EQ(gs().stats["kills"], 7);
    EXPECT_EQ(gs().stats["leaks"], 0) << "a counter that is no number stays fresh";
    EXPECT_EQ(json::get_int(gs().stats, "extra_99999", 0), 99999);
    ASSERT_TRUE(gs().save_game());
    // Clears the large statistics from memory, so the size checked afterwards comes from the file.
    gs().new_game();
    ASSERT_TRUE(gs().load_game());
    EXPECT_EQ(gs().stats.size(), static_cast<size_t>(n + 5));
}

TEST_F(GameStateTest, ASaveAMenuCannotUseIsKeptAsBadAndToldOnceAndStartingOverIsSafe) {
    namespace fs = std::filesystem;
    int told = 0;
    EventBus::get()->notice.connect([&](const std::string& text) {
        EXPECT_EQ(text, "File lưu bị hỏng.");
        ++told;
    });
    const std::string path = _user.file("save_undead.json");
    const std::string truncated = "{\"night\": 4, \"hope\": 2, \"resour";
    struct Case {
        const char* name;
        std::function<void()> make;
        // The slot's file stays where it is (its text copied); else it is moved.
        bool stays;
        fs::file_type kept;
    };
    // Text that could be read is copied and the slot keeps its file. What cannot be read as a
    // normal save, by type or size, is moved whole, which leaves the slot empty.
    const Case cases[] = {
        {"truncated", [&] { ASSERT_EQ(Files::write_user("save_undead.json", truncated), ""); }, true,
         fs::file_type::regular},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false, fs::file_type::fifo},
        {"a folder", [&] { fs::create_directories(path + "/inside"); }, false, fs::file_type::directory},
        {"oversized",
         [&] { std::ofstream(path) << "{\"pad\": \"" << std::string(GameState::MAX_SAVE_BYTES, 'x') << "\"}"; }, false,
         fs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all is needed for the folder row, where the slot and later its copy are folders
        // with something inside.
        fs::remove_all(path);
        fs::remove_all(path + ".bad");
        c.make();
        told = 0;
        Log::take();
        // The main menu and the campaign popup both look; the player hears it once.
        EXPECT_TRUE(gs().peek_save("undead").empty());
        EXPECT_TRUE(gs().peek_save("undead").empty());
        EXPECT_EQ(told, 1);
        EXPECT_EQ(logged("File lưu bị hỏng."), 1);
        // The type is looked up without opening the file, since opening the FIFO could block.
        EXPECT_EQ(fs::exists(fs::symlink_status(path)), c.stays);
        EXPECT_EQ(fs::symlink_status(path + ".bad").type(), c.kept);
        if (c.stays) {
            EXPECT_EQ(Files::read_user("save_undead.json.bad"), truncated);
        }
        // The popup then offers a new start, which replaces the slot and keeps the copy.
        start_run("undead");
        EXPECT_EQ(gs().night, 1);
        // If the file were missing, value_or gives a null Json whose night is null too. The check
        // then fails normally instead of reading an empty optional.
        EXPECT_EQ(read("save_undead.json").value_or(Json())["night"], 1);
        EXPECT_EQ(fs::symlink_status(path + ".bad").type(), c.kept);
        if (c.stays) {
            EXPECT_EQ(Files::read_user("save_undead.json.bad"), truncated);
        }
        // Starting over does not repeat the notice for a file the player has already heard about.
        EXPECT_EQ(told, 1);
    }
    // Told once across starts of the game too: the copy beside it already holds that very text.
    ASSERT_EQ(Files::write_user("save_undead.json", truncated), "");
    EXPECT_TRUE(gs().peek_save("undead").empty());
    told = 0;
    start();
    // The counter is connected anew after the restart, so that notices from the new services reach
    // it.
    EventBus::get()->notice.connect([&](const std::string&) { ++told; });
    EXPECT_TRUE(gs().peek_save("undead").empty());
    gs().set_campaign("undead");
    EXPECT_FALSE(gs().load_game());
    EXPECT_EQ(told, 0);
}

TEST_F(GameStateTest, ADamagedSaveWhoseCopyCannotBeKeptIsNeitherRemovedNorWrittenOver) {
    namespace fs = std::filesystem;
    int told = 0;
    EventBus::get()->notice.connect([&](const std::string&) { ++told; });
    // A folder with something in it where the copy should go.
    fs::create_directories(_user.file("save_undead.json.bad/inside"));
    ASSERT_EQ(Files::write_user("save_undead.json", "{\"night\": 7"), "");
    EXPECT_TRUE(gs().peek_save("undead").empty());
    EXPECT_TRUE(gs().peek_save("undead").empty());
    EXPECT_EQ(told, 1);
    gs().set_campaign("undead");
    // While no copy exists, the slot holds the only text of that save. Deleting it and saving over
    // it are therefore both refused, and save_game reports that with false.
    gs().delete_save();
    gs().new_game();
    EXPECT_FALSE(gs().save_game());
    EXPECT_EQ(Files::read_user("save_undead.json"), "{\"night\": 7");
    // Once the copy can be made, the slot is free again.
    fs::remove_all(_user.file("save_undead.json.bad"));
    // The copy is tried again as part of this save and comes before the write. In the other order
    // the damaged text would be lost.
    EXPECT_TRUE(gs().save_game());
    EXPECT_EQ(Files::read_user("save_undead.json.bad"), "{\"night\": 7");
}

TEST_F(GameStateTest, ASavedTierIsHeldToTheHighestOpenOne) {
    struct Case {
        const char* name;
        Json tier;
        // Tiers opened before the save is read: none, the base tier conquered, tier n won.
        int open;
        int loaded;
    };
    // The loaded tier is the smaller of the saved and the open one, and at least 0. The huge 1e300
    // does not fit an int, so it has to be limited before it is converted.
    const Case cases[] = {
        {"nothing won", 1e300, 0, 0},
        {"nothing won, tier 2", 2, 0, 0},
        {"the base tier conquered", 3, 1, 1},
        {"tier 1 won", 1e300, 2, 2},
        {"every tier open", 3, 3, 3},
        {"a tier below the open ones stays", 1, 3, 1},
        {"negative", -5, 3, 0},
        {"the legacy nightmare flag", Json(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Open tiers follow from the progress file and tier_won, so both are cleared or a row
        // would inherit the tiers of the one before.
        Files::remove_user(gs().progress_file());
        profile().data["tier_won"] = Json::object();
        open_tier("undead", c.open);
        Json save = {{"campaign", "undead"}, {"night", 3}, {"nightmare", true}};
        // The last row has no tier key. Its nightmare flag asks for tier 1, which is then lowered
        // to 0 because nothing is open.
        if (!c.tier.is_null()) {
            save["tier"] = c.tier;
        }
        write("save_undead.json", save);
        // peek_save applies the same limit as load_game, so a menu shows the tier that the run
        // will really have.
        EXPECT_EQ(gs().peek_save("undead")["tier"], c.loaded);
        gs().set_campaign("undead");
        ASSERT_TRUE(gs().load_game());
        EXPECT_EQ(gs().tier, c.loaded);
        // Only the tier is corrected; the rest of the save is still used.
        EXPECT_EQ(gs().night, 3);
    }
}

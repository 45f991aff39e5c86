// The run: start-up, campaign and tier selection, the fresh run, night counters and the resource operations.

#include "services/game_state_fixture.h"

#include "data/game_modes.h"
#include "engine/core/calendar.h"
#include "engine/core/format.h"

// Each case leaves a save for the expected campaign with night 5 and hope 1, values a fresh state
// never has. Reading night 1 and hope 3 afterwards shows that only the campaign name was taken
// over from disk.
TEST_F(GameStateTest, StartUpSelectsTheLastCampaignOfTheProgressFileWithoutLoadingItsSave) {
    struct Case {
        // Without a value no progress file exists at all, which must end the same way as an
        // unknown id or a file lacking "last": blood_moon.
        std::optional<Json> progress;
        std::string expected;
    };
    const Case cases[] = {
        {Json{{"last", "undead"}}, "undead"},
        {Json{{"last", "no_such_campaign"}}, "blood_moon"},
        {Json{{"undead", {{"best", 2}}}}, "blood_moon"},
        {std::nullopt, "blood_moon"},
    };
    for (const Case& c : cases) {
        // Removed in every round, or the last case, which writes no progress file, would still
        // find the one from the case before it.
        Files::remove_user("progress.json");
        if (c.progress) {
            write("progress.json", *c.progress);
        }
        // A save of that campaign waits on disk; start-up must not load it.
        write(fmt("save_%s.json", c.expected), {{"campaign", c.expected}, {"night", 5}, {"hope", 1}});
        start();
        EXPECT_EQ(gs().campaign, c.expected);
        // The item database keeps its own campaign, and it has to agree with the one in the game
        // state after start-up.
        EXPECT_EQ(ItemDB::current_campaign(), c.expected);
        EXPECT_EQ(gs().night, 1);
        EXPECT_EQ(gs().hope, 3);
        EXPECT_EQ(gs().pending_report, Json({{"type", "intro"}}));
        EXPECT_FALSE(gs().in_run);
    }
}

TEST_F(GameStateTest, SetCampaignFallsBackToBloodMoonAndAnnouncesOnlyAChange) {
    std::vector<std::string> changes;
    EventBus::get()->campaign_changed.connect([&](const std::string& id) { changes.push_back(id); });

    gs().set_campaign("undead");
    // Tier 2 is set first so that the drop to 0 on the next line but one can be seen.
    gs().set_tier(2);
    gs().set_campaign("undead");
    EXPECT_EQ(gs().tier, 0) << "selecting the same campaign still resets the tier";
    EXPECT_EQ(ItemDB::current_tier(), 0);
    // An id that names no campaign is replaced by blood_moon, and the event carries that
    // replacement, not the id asked for.
    gs().set_campaign("../etc/passwd");
    EXPECT_EQ(gs().campaign, "blood_moon");
    gs().set_campaign("endless");
    EXPECT_EQ(gs().campaign, "endless");
    // Four ids were selected after the handler was connected, yet three arrive: the second
    // "undead" changed nothing and stays silent.
    EXPECT_EQ(changes, (std::vector<std::string>{"undead", "blood_moon", "endless"}));
}

TEST_F(GameStateTest, SetTierClampsAndIsZeroInGeneratedModes) {
    struct Case {
        std::string campaign;
        int asked;
        int expected;
    };
    // Blood Moon clamps to 0..3, so 5 becomes 3 and -1 becomes 0. In daily, tower and endless
    // every tier asked for here ends as 0, even ones that are valid in Blood Moon.
    const Case cases[] = {{"blood_moon", 5, 3}, {"blood_moon", -1, 0}, {"blood_moon", 2, 2},
                          {"daily", 2, 0},      {"tower", 3, 0},       {"endless", 1, 0}};
    for (const Case& c : cases) {
        gs().set_campaign(c.campaign);
        // Has to follow set_campaign, which resets the tier to 0.
        gs().set_tier(c.asked);
        EXPECT_EQ(gs().tier, c.expected) << c.campaign << " " << c.asked;
        EXPECT_EQ(ItemDB::current_tier(), c.expected) << c.campaign << " " << c.asked;
    }
}

TEST_F(GameStateTest, NewGameStartsFromUpgradesModifiersAndTier) {
    struct Case {
        std::string campaign;
        int tier;
        int start_gold_level;
        int start_res_level;
        // Starting gold is 240 plus the upgrade, 30 at level 3, then scaled by campaign and tier:
        // 240 × 0.85 = 204 at tier 2 and 240 × 0.7 = 168 at tier 3. The bonus goes in before the
        // factors; added afterwards, the last case would give 306 + 30 = 336, not 344.
        int64_t gold, essence, scrap;
    };
    const Case cases[] = {
        {"blood_moon", 0, 0, 0, 240, 0, 0},
        {"blood_moon", 2, 0, 0, 204, 0, 0},
        {"blood_moon", 3, 0, 0, 168, 0, 0},
        {"blood_moon", 0, 3, 2, 270, 8, 8},
        {"neon_city", 0, 0, 0, 360, 0, 0},
        // (240 + 30) × 1.5 × 0.85 = 344.25
        {"neon_city", 2, 3, 0, 344, 0, 0},
    };
    for (const Case& c : cases) {
        profile().data["upgrades"] = {{"start_gold", c.start_gold_level}, {"start_res", c.start_res_level}};
        gs().set_campaign(c.campaign);
        gs().set_tier(c.tier);
        // From here to the night counter the run is filled with leftovers, so that the empty
        // checks after new_game() prove a reset and not merely an untouched state.
        gs().towers[2] = TowerEntry{"tower_archer", 2, 90, "first", false};
        gs().walls[0] = 300;
        gs().buffs = {"sharp"};
        gs().card_offer = {"rapid", "eagle", "hero"};
        gs().researched = {"tech_walls"};
        gs().buildings[1] = PlotEntry{"building_mine", 2};
        gs().towers_map = "map_gate";
        gs().night = 7;
        // Reading the counter also clears it, which drops whatever the set-up above announced and
        // leaves only new_game() to be counted.
        announced();
        gs().new_game();
        EXPECT_EQ(gs().resources, Json({{"gold", c.gold}, {"essence", c.essence}, {"scrap", c.scrap}}))
            << c.campaign << " tier " << c.tier;
        EXPECT_EQ(gs().night, 1);
        EXPECT_TRUE(gs().towers.empty() && gs().walls.empty() && gs().buffs.empty() && gs().card_offer.empty());
        EXPECT_TRUE(gs().researched.empty() && gs().towers_map.empty());
        // The plot itself stays addressable; a reset building slot holds an empty entry.
        EXPECT_TRUE(gs().buildings[1].empty());
        EXPECT_EQ(gs().stats,
                  Json({{"kills", 0}, {"leaks", 0}, {"towers_built", 0}, {"nights_lost", 0}, {"play_time", 0.0}}));
        EXPECT_EQ(gs().pending_report, Json({{"type", "intro"}}));
        // Campaign and tier are choices made before the run, so new_game() keeps them while it
        // clears the rest.
        EXPECT_EQ(gs().campaign, c.campaign);
        EXPECT_EQ(gs().tier, c.tier);
        EXPECT_EQ(announced(), 1);
    }
}

TEST_F(GameStateTest, MaxHopeFollowsUpgradeModifiersAndTierButNeverFallsBelowOne) {
    struct Case {
        std::string campaign;
        int tier;
        int hope_level;
        int expected;
    };
    // The base is 3. Tier 3 takes one, hope level 1 gives one back, and neon_city takes one, so
    // neon_city at tier 3 comes to 3 - 1 - 1 = 1.
    const Case cases[] = {{"blood_moon", 0, 0, 3}, {"blood_moon", 2, 0, 3}, {"blood_moon", 3, 0, 2},
                          {"blood_moon", 3, 1, 3}, {"neon_city", 0, 0, 2},  {"neon_city", 3, 0, 1}};
    for (const Case& c : cases) {
        profile().data["upgrades"] = {{"hope", c.hope_level}};
        gs().set_campaign(c.campaign);
        gs().set_tier(c.tier);
        EXPECT_EQ(gs().max_hope(), c.expected) << c.campaign << " tier " << c.tier;
        // A new run starts with full hope, so the field must equal what max_hope() has just
        // returned.
        gs().new_game();
        EXPECT_EQ(gs().hope, c.expected);
    }
}

TEST_F(GameStateTest, MaxHopeInADailyChallengeThatTakesOneHope) {
    // The first day from here whose two rules include "fragile".
    int64_t day = DAY;
    auto date_of = [](int64_t d) { return fmt("%08d", static_cast<int64_t>(cal::yyyymmdd(cal::civil_from_days(d)))); };
    auto fragile = [](const std::string& date) {
        auto rows = GameModes::daily_mods(date);
        return std::any_of(rows.begin(), rows.end(), [](const DailyMod* m) { return m->id == "fragile"; });
    };
    // The daily rules depend on the date, so the test searches for a suitable day. The limit of
    // 1000 days keeps the loop finite, and the assertion after it tells a hit from a search that
    // ran out.
    while (!fragile(date_of(day)) && day < DAY + 1000) {
        ++day;
    }
    ASSERT_TRUE(fragile(date_of(day)));
    // Starts the game at noon of the day found, so the daily campaign picks up that date's rules;
    // "fragile" then lowers the hope from 3 to 2.
    start(day * 86400 + 12 * 3600);
    gs().set_campaign("daily");
    EXPECT_EQ(gs().max_hope(), 2);
}

TEST_F(GameStateTest, ResourcesNeverGoBelowZeroAndPaymentsAreAllOrNothing) {
    gs().resources = {{"gold", 120}, {"essence", 5}, {"scrap", 0}};
    // 120 - 500 stops at 0 and does not leave a debt, while 5 + 2.9 is stored as the whole number
    // 7.
    gs().add_resources({{"gold", -500}, {"essence", 2.9}});
    EXPECT_EQ(gs().get_res("gold"), 0);
    EXPECT_EQ(gs().get_res("essence"), 7);
    EXPECT_EQ(announced(), 1);

    gs().add_resources(Json::object());
    EXPECT_EQ(announced(), 1) << "an empty record still announces";

    gs().resources = {{"gold", 100}, {"essence", 10}, {"scrap", 3}};
    EXPECT_TRUE(gs().can_afford(Json::object()));
    EXPECT_TRUE(gs().pay(Json::object()));
    // Only the payment announces, even a free one; can_afford() and the direct assignment to
    // resources do not.
    EXPECT_EQ(announced(), 1);

    EXPECT_FALSE(gs().can_afford({{"gold", 50}, {"scrap", 4}}));
    // The gold alone would be covered, but 4 scrap against 3 held refuses the whole payment, so no
    // gold may be taken and nothing is announced.
    EXPECT_FALSE(gs().pay({{"gold", 50}, {"scrap", 4}}));
    EXPECT_FALSE(gs().can_afford({{"medals", 1}})) << "a key the run does not hold counts as 0 held";
    EXPECT_EQ(announced(), 0);
    EXPECT_EQ(gs().resources, Json({{"gold", 100}, {"essence", 10}, {"scrap", 3}}));

    // The price is cut to a whole number before it is subtracted: 99.9 becomes 99 and leaves 1
    // gold. Cutting the remainder 0.1 instead would leave 0.
    EXPECT_TRUE(gs().pay({{"gold", 99.9}, {"scrap", 3}}));
    EXPECT_EQ(gs().resources, Json({{"gold", 1}, {"essence", 10}, {"scrap", 0}}));
    EXPECT_EQ(announced(), 1);
}

TEST_F(GameStateTest, CostTextListsTheThreeResourcesInOrder) {
    struct Case {
        Json cost;
        std::string text;
    };
    // Amounts are cut to whole numbers (3.7 shows as 3), zero and negative ones are left out, and
    // medals are ignored. If nothing remains, the text says the cost is free.
    const Case cases[] = {
        {{{"gold", 0}, {"scrap", 5}}, "5 Phế Liệu"},
        {Json::object(), "Miễn phí"},
        {{{"scrap", 5}, {"medals", 9}, {"essence", 3.7}, {"gold", 120}}, "120 Vàng · 3 Tinh Hồn · 5 Phế Liệu"},
        {{{"gold", -20}}, "Miễn phí"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameState::cost_to_text(c.cost), c.text) << c.cost;
    }
}

TEST_F(GameStateTest, ScaleCostRoundsHalvesAwayFromZeroAndKeepsKeyOrder) {
    struct Case {
        Json cost;
        double factor;
        Json expected;
    };
    // 25 × 0.5 = 12.5 must give 13, where rounding halves to even would give 12. Scaling comes
    // before rounding: 2.5 × 2 is 5, whereas rounding 2.5 first would give 6.
    const Case cases[] = {
        {{{"gold", 45}}, 1.5, {{"gold", 68}}},
        {{{"gold", 25}}, 0.5, {{"gold", 13}}},
        {{{"scrap", 3}, {"gold", 2.5}}, 2, {{"scrap", 6}, {"gold", 5}}},
    };
    for (const Case& c : cases) {
        Json scaled = GameState::scale_cost(c.cost, c.factor);
        EXPECT_EQ(scaled, c.expected) << c.cost;
        // Checks the order of the keys apart from their amounts: a cost that begins with scrap
        // still does after scaling.
        EXPECT_EQ(scaled.begin().key(), c.expected.begin().key());
    }
}

TEST_F(GameStateTest, NightTrackShowsTheBlockOfTenInEndlessModes) {
    struct Case {
        std::string campaign;
        int done;
        std::array<int, 2> track;
        std::string text;
    };
    // In endless modes a full block shows as 10 of 10 and not as 0 of the next, as in ((done - 1)
    // mod 10) + 1: 20 gives 10 and 11 gives 1. The text then drops the total. Other campaigns
    // count up to their own length, 9 nights for undead.
    const Case cases[] = {
        {"endless", 0, {0, 10}, "0"},    {"endless", 10, {10, 10}, "10"}, {"endless", 11, {1, 10}, "11"},
        {"endless", 20, {10, 10}, "20"}, {"tower", 4, {4, 10}, "4"},      {"blood_moon", 4, {4, 10}, "4/10"},
        {"undead", 9, {9, 9}, "9/9"},
    };
    for (const Case& c : cases) {
        gs().set_campaign(c.campaign);
        EXPECT_EQ(gs().track_progress(c.done), c.track) << c.campaign << " " << c.done;
        EXPECT_EQ(gs().night_text(c.done), c.text) << c.campaign << " " << c.done;
    }
    gs().set_campaign("tower");
    EXPECT_TRUE(gs().is_endless());
    gs().set_campaign("daily");
    // Daily has generated rules but a fixed length of 5 nights, so it does not count as endless.
    EXPECT_FALSE(gs().is_endless());
    EXPECT_EQ(gs().max_nights(), 5);
}

TEST_F(GameStateTest, ProfileHoldsNotesBackWhileTheRunStateSaysInRun) {
    // No run is started here; setting the flag is enough to make the profile hold its notes.
    gs().in_run = true;
    profile().add_cmd_xp(150);
    EXPECT_FALSE(profile().notes_pending());
    // Out of the run, the next note releases the queue.
    gs().in_run = false;
    profile().add_cmd_xp(190);
    EXPECT_TRUE(profile().notes_pending());
}

// Medals, stars, victories and mode records, sanctum upgrades, commander levels, titles, names and run history.

#include "engine/core/clock.h"
#include "services/profile_fixture.h"

namespace {

// Experience at which a commander level begins.
int64_t xp_at_level(int level) {
    // Adds the cost of every level below the given one, so level 1 begins at 0, level 2 at 150 and
    // level 3 at 150 + 190 = 340.
    int64_t xp = 0;
    for (int l = 1; l < level; ++l) {
        xp += Profile::xp_for(l);
    }
    return xp;
}

TEST_F(ProfileTest, SpendingNeverGoesBelowZeroOrPaysThePlayer) {
    p().add_medals(10);
    // Zero and negative amounts are ignored by add_medals, for the balance and for the earned
    // total alike.
    p().add_medals(-4);
    p().add_medals(0);
    EXPECT_EQ(p().medals(), 10);
    EXPECT_EQ(p().stat("medals_earned"), 10);
    EXPECT_FALSE(p().spend_medals(11));
    // A negative price would raise the balance if it were simply subtracted.
    EXPECT_FALSE(p().spend_medals(-5));
    EXPECT_EQ(p().medals(), 10);
    EXPECT_TRUE(p().spend_medals(10));
    EXPECT_EQ(p().medals(), 0);
    // Spending lowers the balance only; the total ever earned stays.
    EXPECT_EQ(p().stat("medals_earned"), 10);
}

TEST_F(ProfileTest, StarKeyNamesTheTier) {
    EXPECT_EQ(Profile::star_key("blood_moon", 0), "blood_moon");
    // Any tier of 0 or below gives the bare campaign id, the key of the normal difficulty.
    EXPECT_EQ(Profile::star_key("blood_moon", -1), "blood_moon");
    EXPECT_EQ(Profile::star_key("blood_moon", 2), "blood_moon#t2");
}

TEST_F(ProfileTest, NightMedalsPayOnlyForImprovedStars) {
    struct Step {
        int stars;
        int64_t paid;
    };
    // Each inner list is a run of results for the same night on a fresh record. What is paid
    // depends on the best result so far, so the order of the steps matters.
    const std::vector<std::vector<Step>> cases = {
        {{3, 2}, {3, 0}},         // nothing to 3 pays 2, a repeat nothing
        {{1, 1}, {3, 1}},         // every improvement of a starred night pays 1
        {{2, 1}, {3, 1}, {1, 0}}, // a worse night keeps the best
        {{1, 1}, {2, 1}},         {{0, 0}},
    };
    for (const auto& steps : cases) {
        p().reset();
        int64_t total = 0;
        int perfect = 0;
        int best = 0;
        for (const Step& s : steps) {
            // The tier is part of the key here, while tier_stars below takes campaign and tier
            // apart. Both must reach the same table.
            EXPECT_EQ(p().record_night("undead#t1", 4, s.stars), s.paid) << "stars " << s.stars;
            total += s.paid;
            perfect += s.stars == 3;
            best = std::max(best, s.stars);
        }
        EXPECT_EQ(p().medals(), total);
        EXPECT_EQ(p().night_stars("undead#t1", 4), best);
        EXPECT_EQ(p().tier_stars("undead", 1), best);
        // Every call counts as a night won, even one with 0 stars.
        EXPECT_EQ(p().stat("nights_won"), static_cast<int64_t>(steps.size()));
        // Repeated perfect nights count again although they pay nothing: two results of 3 stars
        // give 2.
        EXPECT_EQ(p().stat("perfect_nights"), perfect);
    }
}

TEST_F(ProfileTest, StarSumsCoverEveryKey) {
    p().record_night("undead", 1, 3);
    p().record_night("undead", 2, 2);
    p().record_night("undead#t2", 1, 1);
    p().record_night("easy", 10, 3);
    // Only the table of the bare id counts: 3 + 2. The star under "undead#t2" is left out here but
    // is part of the total of 3 + 2 + 1 + 3 = 9.
    EXPECT_EQ(p().campaign_stars("undead"), 5);
    EXPECT_EQ(p().total_stars(), 9);
    EXPECT_EQ(p().metric("total_stars"), 9);
}

TEST_F(ProfileTest, VictoryMedalsFollowDifficulty) {
    struct Case {
        const char* cid;
        int64_t first;
        int64_t repeat;
    };
    // A first victory pays 2 medals per point of difficulty, 6 for "hard" with its difficulty of
    // 3, and a repeat pays 1. A campaign that is not in the data is paid like "plain".
    const Case cases[] = {{"easy", 2, 1}, {"plain", 4, 1}, {"hard", 6, 1}, {"missing_campaign", 4, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(p().record_victory(c.cid, true, 0), c.first) << c.cid;
        EXPECT_EQ(p().record_victory(c.cid, false, 2), c.repeat) << c.cid;
    }
    EXPECT_EQ(p().stat("campaigns_won"), 8);
    // The last argument must be 0 for a flawless victory, so just the first of the two calls in
    // each round counts.
    EXPECT_EQ(p().stat("flawless_campaigns"), 4);
    EXPECT_EQ(p().data["skins"], Json::array({"classic"}));
}

TEST_F(ProfileTest, VictoriesOfGroupsAndThemesUnlockTheirLooks) {
    struct Case {
        const char* cid;
        const char* stat;
        const char* skin;
    };
    const Case cases[] = {{"neon", "modern_won", "modern"},
                          {"pumpkin", "halloween_won", "halloween"},
                          {"blossom", "sakura_won", "sakura"}};
    for (const Case& c : cases) {
        // Needed for the size check below: without it the skins of earlier rows would add up.
        p().reset();
        p().record_victory(c.cid, true, 1);
        EXPECT_EQ(p().stat(c.stat), 1) << c.cid;
        EXPECT_TRUE(p().has_skin(c.skin)) << c.cid;
        // "classic" plus the one unlocked here, so a victory does not unlock a second look by
        // accident.
        EXPECT_EQ(p().data["skins"].size(), 2u) << c.cid;
        EXPECT_EQ(p().stat("flawless_campaigns"), 0);
    }
}

TEST_F(ProfileTest, TierVictoryMedalsMultiplyByTier) {
    struct Case {
        int tier;
        int64_t paid;
        int max_tier;
    };
    // hard: difficulty 3; tier multipliers 2, 3, 4.
    const Case cases[] = {{2, 18, 2}, {2, 4, 2}, {1, 3, 2}, {3, 24, 3}, {3, 6, 3}};
    // The rows build on each other without a reset. The first win of tier 2 pays 2 x 3 x 3 = 18
    // and that of tier 3 pays 2 x 3 x 4 = 24. Tier 1 pays only 3, as a repeat, because a higher
    // tier has been won before it.
    for (const Case& c : cases) {
        EXPECT_EQ(p().record_tier_victory("hard", c.tier), c.paid) << "tier " << c.tier;
        EXPECT_EQ(p().max_tier_won("hard"), c.max_tier);
    }
    EXPECT_EQ(p().stat("campaigns_won"), 5);
    EXPECT_EQ(p().stat("nightmare_won"), 5);
    // A win counts for its own tier and for each one below it. All five reach tier 1, four reach
    // tier 2 and two reach tier 3.
    EXPECT_EQ(p().stat("abyss_won"), 4);
    EXPECT_EQ(p().stat("apocalypse_won"), 2);
    EXPECT_EQ(p().stat("flawless_campaigns"), 0);
    // 18 + 4 + 3 + 24 + 6.
    EXPECT_EQ(p().medals(), 55);
}

TEST_F(ProfileTest, EndlessPaysForEachMultipleOfThreeNewlyPassed) {
    struct Step {
        int night;
        int64_t paid;
        int64_t best;
    };
    // Payment counts the multiples of 3 between the old best and the new one. Going from 2 to 5
    // passes 3, from 5 to 7 passes 6, and from 7 to 15 passes 9, 12 and 15, which pays 3. Night 6
    // after a best of 7 pays nothing and leaves the best alone.
    const Step steps[] = {{2, 0, 2}, {5, 1, 5}, {7, 1, 7}, {6, 0, 7}, {15, 3, 15}};
    for (const Step& s : steps) {
        EXPECT_EQ(p().record_endless(s.night), s.paid) << s.night;
        EXPECT_EQ(p().endless_best(), s.best);
    }
    EXPECT_EQ(p().stat("nights_won"), 5);
}

TEST_F(ProfileTest, WeeklyTowerPaysMilestonesOncePerWeek) {
    EXPECT_EQ(p().record_tower(12), 9); // floors 5 (3 + 1 medals) and 10 (3 + 2)
    EXPECT_EQ(p().medals(), 9);
    EXPECT_EQ(json::get_int(p().data, "charms"), 30 + 40);
    EXPECT_EQ(p().tower_best(), 12);
    EXPECT_EQ(p().data["tower"], Json({{"week", WEEK}, {"best", 12}}));
    // The milestones up to floor 12 are paid for this week, so the same height pays nothing more.
    EXPECT_EQ(p().record_tower(12), 0);
    // Only the milestone between the old best of 12 and the new 15 is paid.
    EXPECT_EQ(p().record_tower(15), 6); // floor 15: 3 + 3
    EXPECT_EQ(p().stat("nights_won"), 3);

    // Moves the clock by exactly seven days, into the next week.
    Clock::set_fake_unix(NOON + 7 * 86400);
    // The stored best still belongs to the old week, so it reads as 0 before anything new is
    // recorded, and the milestones can be earned again.
    EXPECT_EQ(p().tower_best(), 0);
    EXPECT_EQ(p().record_tower(12), 9);
    EXPECT_EQ(p().data["tower"], Json({{"week", WEEK + 1}, {"best", 12}}));
    // Kept apart from the weekly entry, so the lower climb of the new week does not reduce it.
    EXPECT_EQ(p().stat("tower_best_ever"), 15);
}

TEST_F(ProfileTest, DailyChallengePaysOncePerDate) {
    EXPECT_FALSE(p().daily_done("20261005"));
    EXPECT_EQ(p().record_daily("20261005"), 5);
    EXPECT_EQ(p().record_daily("20261005"), 0);
    EXPECT_TRUE(p().daily_done("20261005"));
    // Payment goes by the date passed in, so another date pays even though the clock has not
    // moved.
    EXPECT_EQ(p().record_daily("20261006"), 5);
    EXPECT_EQ(p().stat("dailies"), 2);
    EXPECT_EQ(p().medals(), 10);
}

TEST_F(ProfileTest, UpgradeCostsAndValuesPerLevel) {
    struct Case {
        const char* id;
        std::vector<int64_t> costs;  // price of level 1, 2, ...
        std::vector<int64_t> values; // effect at level 1, 2, ...
    };
    // The effect grows more slowly at high levels: start_gold adds 10 per level up to 50 at level
    // 5, then 5 per level. The number of costs is also the number of levels, which the loop relies
    // on to reach the maximum.
    const Case cases[] = {
        {"start_gold", {3, 9, 16, 26, 36, 48, 61, 75}, {10, 20, 30, 40, 50, 55, 60, 65}},
        {"tower_damage", {4, 12, 22, 34, 48, 64, 82, 100}, {3, 6, 9, 12, 15, 16, 18, 19}},
        {"core_hp", {3, 9, 16, 26, 36, 48, 61, 75}, {1, 2, 3, 4, 5, 5, 6, 6}},
        {"kill_gold", {3, 9, 16, 26, 36, 48, 61, 75}, {5, 10, 15, 20, 25, 27, 30, 32}},
        {"start_res", {4, 12, 22, 34, 48}, {4, 8, 12, 14, 16}},
        {"tower_cost", {4, 12, 22, 34, 48, 64, 82, 100}, {2, 4, 6, 8, 10, 11, 12, 13}},
        {"tower_range", {5, 15, 27, 43, 61, 80}, {3, 6, 9, 12, 13, 15}},
        {"hope", {60}, {1}},
    };
    for (const Case& c : cases) {
        p().reset();
        EXPECT_EQ(p().upgrade_value(c.id), 0) << c.id;
        int64_t spent = 0;
        for (size_t i = 0; i < c.costs.size(); ++i) {
            EXPECT_EQ(p().upgrade_cost(c.id), c.costs[i]) << c.id << " level " << i + 1;
            // Adds exactly the price, so each purchase empties the balance and a price charged
            // wrongly shows up at the next step or in the final check.
            p().add_medals(c.costs[i]);
            ASSERT_TRUE(p().buy_upgrade(c.id)) << c.id;
            spent += c.costs[i];
            EXPECT_EQ(p().upgrade_value(c.id), c.values[i]) << c.id << " level " << i + 1;
        }
        EXPECT_TRUE(p().upgrade_maxed(c.id));
        p().add_medals(1000);
        EXPECT_FALSE(p().buy_upgrade(c.id)) << "maxed " << c.id;
        // The 1000 medals are intact: nothing was left over from the purchases, and the refused
        // one took nothing.
        EXPECT_EQ(p().medals(), 1000);
        EXPECT_EQ(p().metric("upgrade_levels"), static_cast<int64_t>(c.costs.size()));
    }
}

TEST_F(ProfileTest, BuyingAnUpgradeSavesAndShortMedalsChangeNothing) {
    EXPECT_FALSE(p().buy_upgrade("start_gold"));
    EXPECT_FALSE(p().buy_upgrade("no_such_upgrade"));
    // The two refusals above must not write a file.
    EXPECT_FALSE(Files::user_exists("profile.json"));
    p().add_medals(4);
    ASSERT_TRUE(p().buy_upgrade("start_gold"));
    EXPECT_EQ(p().medals(), 1);
    auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_EQ(json::get_int(json::get_object(*file, "upgrades"), "start_gold"), 1);
}

TEST_F(ProfileTest, UpgradeDescriptionShowsTheCurrentEffect) {
    EXPECT_EQ(p().upgrade_name("start_gold"), "Kho Báu Khởi Đầu");
    // At level 0 the text shows the effect of level 1, +10, as there is no current effect to show.
    EXPECT_EQ(p().upgrade_desc("start_gold"), "+10 Vàng khởi đầu mỗi ván");
    p().data["upgrades"]["tower_damage"] = 6;
    EXPECT_EQ(p().upgrade_desc("tower_damage"), "+16% sát thương mọi tháp");
}

TEST_F(ProfileTest, CommanderLevelAndProgressFromExperience) {
    struct Case {
        int64_t xp;
        int level;
        std::array<int64_t, 2> progress;
    };
    const int64_t top = xp_at_level(50);
    // The rows below are built from this sum, so the test ends here if the curve has changed.
    ASSERT_EQ(top, 54390);
    // Level 4 begins at 150 + 190 + 230 = 570, so 839 is 269 of 270 into it and one more point
    // reaches level 5. At level 50 there is no next level and the progress is 0 of 0, however much
    // experience is added.
    const Case cases[] = {
        {0, 1, {0, 150}},   {149, 1, {149, 150}},        {150, 2, {0, 190}}, {839, 4, {269, 270}},
        {840, 5, {0, 310}}, {top - 1, 49, {2069, 2070}}, {top, 50, {0, 0}},  {top * 10, 50, {0, 0}},
    };
    for (const Case& c : cases) {
        p().data["cmd_xp"] = c.xp;
        EXPECT_EQ(p().cmd_level(), c.level) << c.xp;
        EXPECT_EQ(Profile::level_of_xp(c.xp), c.level) << c.xp;
        EXPECT_EQ(p().cmd_progress(), c.progress) << c.xp;
    }
}

TEST_F(ProfileTest, ExperiencePaysEveryLevelReached) {
    // The levels begin at 150, 340, 570 and 840, and the next one at 1150, so 1000 points reach
    // four levels at once. Each is paid and noted, not just the last.
    EXPECT_EQ(p().add_cmd_xp(1000), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(p().medals(), 12);
    EXPECT_EQ(json::get_int(p().data, "charms"), 20);
    EXPECT_EQ(p().stat("charms_earned"), 20);
    EXPECT_EQ(p().notes()["levels"], Json::array({2, 3, 4, 5}));

    // A negative amount takes away neither experience nor medals already paid.
    EXPECT_TRUE(p().add_cmd_xp(-50).empty());
    EXPECT_TRUE(p().add_cmd_xp(0).empty());
    EXPECT_EQ(p().data["cmd_xp"], 1000);
    EXPECT_EQ(p().medals(), 12);
}

TEST_F(ProfileTest, LevelRewardsAddUpOverAllLevels) {
    int64_t medals = 0;
    int64_t charms = 0;
    // Starts at 2 because level 1 is where a fresh profile begins and is never reached by a gain.
    for (int l = 2; l <= Profile::MAX_LEVEL; ++l) {
        Json r = Profile::level_reward(l);
        medals += json::get_int(r, "medals");
        charms += json::get_int(r, "charms");
    }
    EXPECT_EQ(medals, 138);
    EXPECT_EQ(charms, 245);
    EXPECT_EQ(Profile::level_reward(10), Json({{"medals", 6}, {"charms", 5}}));
}

TEST_F(ProfileTest, TitleShowsTheEquippedTitleOnlyWhenEarned) {
    struct Case {
        int level;
        const char* equipped;
        bool owns_abyss;
        const char* title;
    };
    // With nothing equipped, the highest title earned by level is shown. The same happens when the
    // equipped one cannot be used: "lvl:10" at level 9 is not earned yet, "lvl:7" has no title,
    // "lvl:x" has no number, "title_abyss" is not owned, and "title_unknown" is owned but not
    // known.
    const Case cases[] = {
        {1, "", false, "Tân Binh"},
        {4, "", false, "Tân Binh"},
        {5, "", false, "Lính Gác Thành"},
        {17, "", false, "Hiệp Sĩ Tường Thành"},
        {50, "", false, "Huyền Thoại Bất Diệt"},
        {9, "lvl:10", false, "Lính Gác Thành"},
        {10, "lvl:10", false, "Hiệp Sĩ Tường Thành"},
        {20, "lvl:5", false, "Lính Gác Thành"},
        {20, "lvl:7", false, "Thủ Lĩnh Bóng Đêm"},
        {20, "lvl:x", false, "Thủ Lĩnh Bóng Đêm"},
        {3, "title_abyss", true, "Chúa Tể Vực Thẳm"},
        {3, "title_abyss", false, "Tân Binh"},
        {3, "title_unknown", true, "Tân Binh"},
    };
    for (const Case& c : cases) {
        p().data["cmd_xp"] = xp_at_level(c.level);
        p().data["equip"] = {{"title", c.equipped}};
        p().data["owned"] = c.owns_abyss ? Json::array({"title_abyss", "title_unknown"}) : Json::array();
        EXPECT_EQ(p().title_text(), c.title) << c.level << " " << c.equipped;
    }
    p().data["cmd_xp"] = xp_at_level(18);
    // By level 18 the titles of levels 1, 5, 10 and 18 are earned. They are listed in rising
    // order, so the newest is last.
    ASSERT_EQ(p().level_titles_unlocked().size(), 4u);
    EXPECT_EQ(p().level_titles_unlocked().back().title, "Thủ Lĩnh Bóng Đêm");
}

TEST_F(ProfileTest, NamesAreMeasuredInCharactersAndRefuseControls) {
    const std::string length = "Tên dài 2–16 ký tự.";
    const std::string controls = "Tên chứa ký tự không hợp lệ.";
    // The name for the last row to collide with; " Kael " matches it only after trimming.
    p().data["name"] = "Kael";
    struct Case {
        std::string name;
        std::string error;
    };
    // White space is trimmed before anything is measured, so the tab at the end of a name is
    // harmless while the one inside "Ab\tc" is refused. Control characters and bytes that are not
    // valid UTF-8 give the same message.
    const Case cases[] = {
        {"  A  ", length},
        {"", length},
        {"AB", ""},
        {"Đặng Thị Mỹ Hạnh", ""},                               // 16 characters in 22 bytes
        {"Đặng Thị Mỹ Hạnhh", length},                          // 17
        {"Da\u0323\u0306ng Thi\u0323 My\u0303 Ha\u0323nh", ""}, // decomposed, 16 once composed
        {"  Đặng Thị Mỹ Hạnh\t ", ""},                          // trimmed white space does not count
        {"Tên\nMới", controls},
        {"Ab\tc", controls},
        {"\x01\x02", controls},
        {"Ab\xff", controls},
        {" Kael ", "Tên mới trùng tên hiện tại."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p().name_error(c.name), c.error) << c.name;
    }
}

TEST_F(ProfileTest, FirstRenameIsFreeAndLaterOnesCost) {
    EXPECT_EQ(p().player_name(), "Chỉ Huy");
    EXPECT_EQ(p().rename_cost(), 0);
    ASSERT_TRUE(p().rename("  Nguyệt  "));
    EXPECT_EQ(p().player_name(), "Nguyệt");
    EXPECT_EQ(json::get_string(saved().value_or(Json()), "name"), "Nguyệt");
    // The price depends on the number of renames made, not on the name in use.
    EXPECT_EQ(p().rename_cost(), 150);

    // One medal short of the price, so the rename below is refused for the cost alone.
    p().add_medals(149);
    EXPECT_FALSE(p().rename("Ánh"));
    EXPECT_FALSE(p().rename("x"));
    p().add_medals(1);
    // Now the medals suffice, yet the same name is refused, and without charge: the next rename
    // still finds all 150.
    EXPECT_FALSE(p().rename("Nguyệt"));
    ASSERT_TRUE(p().rename("Ánh"));
    EXPECT_EQ(p().medals(), 0);
    // Refused attempts are not counted.
    EXPECT_EQ(p().data["renames"], 2);
}

TEST_F(ProfileTest, HistoryKeepsTheTenNewestRuns) {
    // One run more than is kept, so the first is dropped. The newest stands in front: index 0
    // holds run 11 and index 9 holds run 2.
    for (int i = 1; i <= 11; ++i) {
        p().record_run("undead", 1, i % 2 == 0, i, 2 * i);
    }
    const Json& history = p().data["history"];
    ASSERT_EQ(history.size(), 10u);
    EXPECT_EQ(history[0], Json({{"c", "undead"}, {"t", 1}, {"w", false}, {"n", 11}, {"s", 22}, {"d", DAY}}));
    EXPECT_EQ(history[9]["n"], 2);
}

TEST_F(ProfileTest, UsageTopKeepsTheFirstOnATie) {
    EXPECT_EQ(p().usage_top("tower"), "");
    // Both towers end at three uses. tower_a was used first, so it wins the tie until tower_b gets
    // a fourth.
    for (const char* id : {"tower_a", "tower_b", "tower_a", "tower_b", "tower_a", "tower_b"}) {
        p().usage_add("tower", id);
    }
    EXPECT_EQ(p().usage_top("tower"), "tower_a");
    p().usage_add("tower", "tower_b");
    EXPECT_EQ(p().usage_top("tower"), "tower_b");
    EXPECT_EQ(p().usage_top("card"), "");
}

TEST_F(ProfileTest, ShowcaseKeepsThreeAndSaves) {
    // Entries past the third are dropped and the order is kept. The ids are not checked against
    // the achievements.
    p().set_showcase({"a", "b", "c", "d", "e"});
    EXPECT_EQ(p().data["showcase"], Json::array({"a", "b", "c"}));
    EXPECT_EQ(json::get_array(saved().value_or(Json()), "showcase").size(), 3u);
}

} // namespace

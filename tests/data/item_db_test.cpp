/*
 * These tests check how ItemDB loads, validates, caches and translates content records, and how it
 * derives event windows and countdowns from them. Towers, enemies, maps and the like come back as
 * plain pointers to shared records that a language switch rewrites in place. Campaigns come back
 * as CampaignRecord handles instead, and a switch or a new day yields a new record while old
 * handles keep their texts. Bad data does not fail a load outright where a default will do, so
 * many tests check both the fallback value and the number of log lines. The language, the clock,
 * the log and the current run are shared state, which makes the order of steps within a test
 * matter.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "data/building_data.h"
#include "data/enemy_data.h"
#include "data/map_data.h"
#include "data/tech_data.h"
#include "data/tower_data.h"
#include "engine/core/calendar.h"

using ItemDBTest = ContentTest;

TEST_F(ItemDBTest, SameIdGivesTheSameSharedRecord) {
    const TowerData* a = ItemDB::tower("tower_archer");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ItemDB::tower("tower_archer"), a);
    EXPECT_EQ(a->id, "tower_archer");
}

// The absence is remembered too: the second lookup gives null again but adds no second line to the
// log.
TEST_F(ItemDBTest, MissingRecordIsReportedOnceAndStaysAbsent) {
    EXPECT_EQ(ItemDB::enemy("enemy_ghoul"), nullptr);
    EXPECT_EQ(ItemDB::enemy("enemy_ghoul"), nullptr);
    EXPECT_EQ(logged("ItemDB: không tìm thấy data/enemies/enemy_ghoul.json"), 1);
}

// An id has to be refused before it is joined to a path. The first two would otherwise resolve to
// the existing tower_archer record, and the capitalised one could do so on a file system that
// ignores case.
TEST_F(ItemDBTest, IdsThatAreNotPlainIdsNeverBecomePaths) {
    for (const char* id : {"../towers/tower_archer", "tower_archer/../tower_archer", "Tower_Archer", ""}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ItemDB::tower(id), nullptr);
    }
    // Campaigns signal the refusal with an empty record rather than a null one, so callers can
    // dereference the result.
    EXPECT_TRUE(ItemDB::campaign("../campaigns/blood_moon")->empty());
}

TEST_F(ItemDBTest, TowerReadsItsFieldsAndKeepsEveryOtherDefault) {
    const TowerData* t = ItemDB::tower("tower_archer");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->display_name, "Tháp Nỏ");
    EXPECT_EQ(t->description, "Bắn tên nhanh.\nTrúng cả quái bay.");
    EXPECT_EQ(t->placeholder_color, (Color{0.78, 0.58, 0.32, 1.0}));
    EXPECT_EQ(t->cost_gold, 70);
    EXPECT_EQ(t->damage, 14.0);
    EXPECT_EQ(t->projectile_style, "bolt");
    EXPECT_EQ(t->attack_range, 200.0);
    EXPECT_EQ(t->projectile_speed, 600.0);
    EXPECT_TRUE(t->hits_ground && t->hits_air);
    EXPECT_EQ(t->chain_falloff, 0.8);
    EXPECT_EQ(t->default_target, "first");
    EXPECT_FALSE(t->is_aura());

    const TowerData* curse = ItemDB::tower("tower_curse");
    ASSERT_NE(curse, nullptr);
    EXPECT_TRUE(curse->is_aura());
    EXPECT_EQ(curse->required_tech, "tech_curse");
}

// Each bad field falls back on its own and the rest of the record still loads. Comparing with a
// default-built TowerData keeps the test right when a default changes.
TEST_F(ItemDBTest, WrongTypedFieldsFallBackToDefaultsAndAreReported) {
    const TowerData* t = ItemDB::tower("tower_broken");
    ASSERT_NE(t, nullptr);
    TowerData defaults;
    EXPECT_EQ(t->display_name, "");
    EXPECT_EQ(t->damage, defaults.damage);
    EXPECT_EQ(t->hits_air, defaults.hits_air);
    EXPECT_EQ(t->cost_gold, defaults.cost_gold);
    EXPECT_EQ(t->projectile_style, defaults.projectile_style);
    EXPECT_EQ(t->default_target, defaults.default_target);
    EXPECT_EQ(t->placeholder_color, defaults.placeholder_color);
    // A whole-number field given as a real truncates.
    EXPECT_EQ(t->chain_count, 2);
    // One line for each of the seven fields compared with a default above; the truncated
    // chain_count is not reported.
    EXPECT_EQ(logged("data/towers/tower_broken.json"), 7);
}

TEST_F(ItemDBTest, NumbersThePlayCannotUseTakeTheirDefaultsAndAreReported) {
    const TowerData* t = ItemDB::tower("tower_absurd");
    ASSERT_NE(t, nullptr);
    TowerData tower;
    EXPECT_EQ(t->cost_gold, tower.cost_gold);
    EXPECT_EQ(t->damage, tower.damage);
    EXPECT_EQ(t->attack_rate, tower.attack_rate);
    EXPECT_EQ(t->attack_range, tower.attack_range);
    // A negative speed is kept and not reported, which is why four lines are expected for the five
    // fields checked here.
    EXPECT_EQ(t->projectile_speed, -5.0) << "0 or less is a hit that lands at once";
    // Taking the lines also empties the log, so the enemy checks below start from nothing.
    auto lines = Log::take();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "ItemDB: trường 'cost_gold' của data/towers/tower_absurd.json là 2000000000, ngoài khoảng "
                        "[0, 100000]; dùng giá trị mặc định 50");
    // The round bracket excludes 0 from the allowed rates, whereas the square one above lets a
    // tower cost 0 gold. Reports come in the order the fields are read, not in the order of the
    // checks above.
    EXPECT_EQ(lines[3], "ItemDB: trường 'attack_rate' của data/towers/tower_absurd.json là -1, ngoài khoảng "
                        "(0, 100]; dùng giá trị mặc định 1");

    const EnemyData* e = ItemDB::enemy("enemy_absurd");
    ASSERT_NE(e, nullptr);
    EnemyData enemy;
    EXPECT_EQ(e->max_hp, enemy.max_hp);
    EXPECT_EQ(e->move_speed, enemy.move_speed);
    EXPECT_EQ(e->armor, enemy.armor);
    EXPECT_EQ(logged("data/enemies/enemy_absurd.json"), 3);

    // An aura tower never fires, so a rate of 0 is no fault there.
    EXPECT_EQ(TowerData::from_json({{"aura_radius", 150.0}, {"attack_rate", 0.0}}, "aura").attack_rate, 0.0);
    EXPECT_EQ(TowerData::from_json({{"attack_rate", 0.0}}, "fires").attack_rate, 1.0);
    // Only the second of the two direct calls may report. The enemy lines were already cleared by
    // the count above, so a single line is left.
    lines = Log::take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'attack_rate' của fires là 0"), std::string::npos) << lines[0];
}

TEST_F(ItemDBTest, EnemyBuildingAndTechRecords) {
    const EnemyData* wraith = ItemDB::enemy("enemy_wraith");
    ASSERT_NE(wraith, nullptr);
    EXPECT_TRUE(wraith->flying);
    EXPECT_EQ(wraith->max_hp, 40.0);
    // A reward amount that is not a number is dropped; reals stay as authored.
    EXPECT_EQ(wraith->reward, (Json{{"gold", 6}, {"essence", 1.5}}));
    const EnemyData* boss = ItemDB::enemy("enemy_boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->reward, (Json{{"gold", 5}}));
    EXPECT_EQ(boss->split_into, "enemy_wraith");
    EXPECT_EQ(boss->split_count, 3);
    EXPECT_EQ(boss->leak_damage, 1);
    EXPECT_EQ(boss->death_sound, "");

    const BuildingData* mine = ItemDB::building("building_mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->cost, (Json{{"gold", 120}, {"scrap", 20}}));
    EXPECT_EQ(mine->income_per_level, (Json{{"gold", 40}}));

    const TechData* tech = ItemDB::tech("tech_curse");
    ASSERT_NE(tech, nullptr);
    EXPECT_EQ(tech->branch, "hybrid");
    // The member ends in an underscore because requires is a keyword from C++20 on.
    EXPECT_EQ(tech->requires_, std::vector<std::string>{"tech_frost"});
    EXPECT_EQ(tech->effect_key, "unlock_tower");
    EXPECT_EQ(tech->effect_value, 0.0);
}

TEST_F(ItemDBTest, MapReadsEveryColourForm) {
    const MapData* m = ItemDB::map("map_gate");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->paths.size(), 3u);
    EXPECT_EQ(m->ground_dark, (Color{0.1, 0.2, 0.3, 1.0}));
    // A hex channel is scaled by 255, so e6, which is 230, becomes about 0.902. The tolerance
    // covers the division.
    EXPECT_NEAR(m->accent.r, 0xe6 / 255.0, 1e-12);
    EXPECT_EQ(m->fog_color, (Color{0.5, 0.2, 0.3, 0.08}));
    EXPECT_EQ(m->path_color, (Color{0.2, 0.18, 0.24, 1.0}));
    EXPECT_EQ(m->core_pos, Vec2(360, 1100));
    EXPECT_EQ(m->decor, "graves");
    // The other map's core lies where a default-built MapData puts it, so this value shows that
    // the field is really read.
    EXPECT_EQ(ItemDB::map("map_market")->core_pos, Vec2(360, 1120));
}

// A missing record leaves a null in its place instead of closing the gap, so index i always
// matches TOWER_IDS[i]. Callers must check each entry before using it.
TEST_F(ItemDBTest, ListsFollowTheIdOrderWithGapsForMissingRecords) {
    auto towers = ItemDB::towers();
    ASSERT_EQ(towers.size(), ItemDB::TOWER_IDS.size());
    EXPECT_EQ(towers[0], ItemDB::tower("tower_archer"));
    EXPECT_EQ(towers[1], nullptr);
    EXPECT_EQ(towers[8], ItemDB::tower("tower_curse"));
}

TEST_F(ItemDBTest, EmptyIdMeansTheCurrentCampaign) {
    EXPECT_EQ(json::get_string(*ItemDB::campaign(), "id"), "blood_moon");
    run.campaign = "undead";
    EXPECT_EQ(json::get_string(*ItemDB::campaign(), "id"), "undead");
    // Both ways of asking reach the same cached record, so the handles compare equal.
    EXPECT_EQ(ItemDB::campaign(), ItemDB::campaign("undead"));
}

// A failed campaign is not cached, unlike a missing tower or enemy: two lookups read twice and
// report twice. The helpers then answer with fixed fallbacks, where -1 seconds means that there is
// no event and the campaign therefore counts as open.
TEST_F(ItemDBTest, UnreadableCampaignIsEmptyAndTriedAgainEveryTime) {
    for (const char* id : {"bio", "sk_sakura"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(ItemDB::campaign(id)->empty());
        EXPECT_TRUE(ItemDB::campaign(id)->empty());
        // The count must come before the helper calls below, because those look the campaign up
        // again and could add further lines.
        EXPECT_EQ(logged(std::string("ItemDB: chiến dịch '") + id + "' lỗi định dạng hoặc không tồn tại"), 2);
        EXPECT_EQ(ItemDB::campaign_group(id), "classic");
        EXPECT_EQ(ItemDB::campaign_accent(id), (Color{0.9, 0.3, 0.3, 1.0}));
        EXPECT_EQ(ItemDB::night_count(id), 0);
        EXPECT_EQ(ItemDB::event_seconds_left(id), -1);
        EXPECT_TRUE(ItemDB::is_campaign_open(id));
    }
}

TEST_F(ItemDBTest, GroupAndAccentComeFromTheRecord) {
    EXPECT_EQ(ItemDB::campaign_group("neon_city"), "modern");
    EXPECT_EQ(ItemDB::campaign_accent("neon_city"), (Color{0.2, 0.9, 1.0, 1.0}));
}

// The report counts nights and waves from 1, so "đêm 2 đợt 1" is index 1 and index 0 here. Only
// the faulty group goes; its neighbour in the same wave survives.
TEST_F(ItemDBTest, SpawnGroupWithoutItsRequiredKeysIsDropped) {
    const Json& wave = ItemDB::campaign("undead")->at("nights")[1]["waves"][0];
    ASSERT_EQ(wave.size(), 1u);
    EXPECT_EQ(wave[0]["enemy"], "enemy_zombie_walker");
    EXPECT_EQ(logged("ItemDB: chiến dịch 'undead' đêm 2 đợt 1"), 1);
}

// The end itself is already outside the window: one second before it the event is open, at the end
// it is closed. Later times stay at 0 and never go negative, which keeps them apart from the -1
// for "no event".
TEST_F(ItemDBTest, EventWindowCountsDownToItsLocalEnd) {
    // neon_city ends at 2026-03-20T12:00:00 local time.
    const int64_t ends = 1774008000;
    struct Case {
        int64_t now;
        int64_t left;
        bool open;
    };
    const Case cases[] = {{ends - 90061, 90061, true}, {ends - 1, 1, true}, {ends, 0, false}, {ends + 500, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        Clock::set_fake_unix(c.now);
        EXPECT_EQ(ItemDB::event_seconds_left("neon_city"), c.left);
        EXPECT_EQ(ItemDB::is_campaign_open("neon_city"), c.open);
    }
    EXPECT_EQ(ItemDB::event_seconds_left("blood_moon"), -1);
    EXPECT_TRUE(ItemDB::is_campaign_open("blood_moon"));
}

// The end time in the data has no zone, so it is compared with local time. Adding the seven hours
// to this clock gives 11:59:59, which leaves one second.
TEST_F(ItemDBTest, EventEndIsReadOnTheLocalClock) {
    // One second before 12:00 at UTC+7 is 04:59:59 UTC.
    Clock::set_fake_tz_minutes(420);
    Clock::set_fake_unix(1774008000 - 7 * 3600 - 1);
    EXPECT_EQ(ItemDB::event_seconds_left("neon_city"), 1);
}

// An end that cannot be read gives 0, not -1, so the campaign is closed rather than open for good.
// Both calls need the end time, yet only one line is logged.
TEST_F(ItemDBTest, UnreadableEventEndClosesTheEventAndIsReportedOnce) {
    EXPECT_EQ(ItemDB::event_seconds_left("hw_pumpkin"), 0);
    EXPECT_FALSE(ItemDB::is_campaign_open("hw_pumpkin"));
    EXPECT_EQ(logged("nửa đêm"), 1);
}

TEST_F(ItemDBTest, ShippedLimitedCampaignsAreOpenIn2027AndClosedAfterIt) {
    // This test leaves the fixture's small data set and reads the real content, so a limited
    // campaign whose dates fall outside these bounds fails here.
    Files::set_content_dir(KV_CONTENT_DIR);
    const int64_t new_year_2027 = cal::days_from_civil(2027, 1, 1) * 86400;
    const int64_t new_year_2028 = cal::days_from_civil(2028, 1, 1) * 86400;
    const auto& groups = ItemDB::CAMPAIGN_GROUPS;
    auto limited = std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g.first == "limited"; });
    // The groups are a list of pairs, so the search can miss; without this assert the loop would
    // dereference the end iterator.
    ASSERT_NE(limited, groups.end());
    for (const std::string& id : limited->second) {
        SCOPED_TRACE(id);
        Clock::set_fake_unix(new_year_2027);
        EXPECT_GT(ItemDB::event_seconds_left(id), 0);
        EXPECT_TRUE(ItemDB::is_campaign_open(id));
        Clock::set_fake_unix(new_year_2028);
        EXPECT_EQ(ItemDB::event_seconds_left(id), 0);
        EXPECT_FALSE(ItemDB::is_campaign_open(id));
    }
    // The other groups have no event and are always open.
    EXPECT_EQ(ItemDB::event_seconds_left("orbital_siege"), -1);
    // An empty log also proves that no shipped limited campaign had a field or an end time that
    // needed a report. Comparing whole vectors prints the stray lines on failure.
    EXPECT_EQ(Log::take(), std::vector<std::string>{});
}

// 90061 is 86400 + 3600 + 60 + 1, one of each unit. The day part appears from exactly 86400
// seconds on, and negative input is shown as zero.
TEST_F(ItemDBTest, CountdownForms) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    const Case cases[] = {{90061, "Còn 1 ngày 01:01:01"},
                          {59, "Còn 00:00:59"},
                          {86400, "Còn 1 ngày 00:00:00"},
                          {86399, "Còn 23:59:59"},
                          {12 * 86400, "Còn 12 ngày 00:00:00"},
                          {0, "Còn 00:00:00"},
                          {-5, "Còn 00:00:00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ItemDB::format_countdown(c.seconds), c.text);
    }
    Loc::set_lang("en");
    // The English text has no singular form, so one day also reads "1 days".
    EXPECT_EQ(ItemDB::format_countdown(90061), "1 days 01:01:01 left");
    EXPECT_EQ(ItemDB::format_countdown(59), "00:00:59 left");
}

TEST_F(ItemDBTest, EnglishTranslatesCachedRecordsAndCampaignsAndVietnameseRestoresThem) {
    const TowerData* archer = ItemDB::tower("tower_archer");
    const EnemyData* wraith = ItemDB::enemy("enemy_wraith");
    const MapData* gate = ItemDB::map("map_gate");
    // The handle is kept on purpose: it must still show the Vietnamese name after the switch,
    // which the raw pointers above do not.
    CampaignRecord vi_copy = ItemDB::campaign("blood_moon");

    Loc::set_lang("en");
    EXPECT_EQ(ItemDB::tower("tower_archer"), archer);
    EXPECT_EQ(archer->display_name, "Crossbow Tower");
    EXPECT_EQ(archer->description, "Fires fast bolts.\nHits flyers too.");
    EXPECT_EQ(wraith->display_name, "Wraith");
    EXPECT_EQ(gate->display_name, "City Gate");
    // A text the table lacks stays Vietnamese.
    EXPECT_EQ(gate->description, "Cổng chính của thành.");

    CampaignRecord en = ItemDB::campaign("blood_moon");
    EXPECT_EQ((*en)["name"], "Blood Moon");
    EXPECT_EQ((*en)["subtitle"], "The night that never ends");
    EXPECT_EQ((*en)["description"], "Trăng đỏ treo trên thành.");
    EXPECT_EQ((*en)["nights"][0]["title"], "The First Night");
    // Fallback works for each array element: the third name has no translation and stays
    // Vietnamese beside two translated ones.
    EXPECT_EQ((*en)["nights"][0]["route_names"], (Json{"North Gate", "West Woods", "Sông Đông"}));
    // A copy taken before the switch keeps its texts.
    EXPECT_EQ((*vi_copy)["name"], "Trăng Máu");

    Loc::set_lang("vi");
    // No ItemDB call stands between the switch and this read, so set_lang itself must have updated
    // the cached record.
    EXPECT_EQ(archer->display_name, "Tháp Nỏ");
    EXPECT_EQ(archer->description, "Bắn tên nhanh.\nTrúng cả quái bay.");
    EXPECT_EQ(wraith->display_name, "Hồn Ma");
    CampaignRecord vi = ItemDB::campaign("blood_moon");
    EXPECT_EQ((*vi)["name"], "Trăng Máu");
    EXPECT_EQ((*vi)["nights"][0]["title"], "Đêm Đầu Tiên");
    EXPECT_EQ((*vi)["nights"][0]["route_names"], (Json{"Cổng Bắc", "Rừng Tây", "Sông Đông"}));
    // The untranslated copy never changed.
    EXPECT_EQ((*ItemDB::raw_campaign("blood_moon"))["name"], "Trăng Máu");
}

// The Vietnamese text has to be kept even when the first load already shows English, or there
// would be nothing to go back to.
TEST_F(ItemDBTest, RecordsFirstLoadedInEnglishStillReturnToVietnamese) {
    Loc::set_lang("en");
    const TowerData* archer = ItemDB::tower("tower_archer");
    EXPECT_EQ(archer->display_name, "Crossbow Tower");
    Loc::set_lang("vi");
    EXPECT_EQ(archer->display_name, "Tháp Nỏ");
}

TEST_F(ItemDBTest, GeneratedModesAreTranslatedAndRestoredToo) {
    // Building both records before the switch makes sure that cached ones are translated, not just
    // newly generated ones.
    ItemDB::campaign("endless");
    ItemDB::campaign("daily");
    Loc::set_lang("en");
    EXPECT_EQ((*ItemDB::campaign("endless"))["name"], "Endless");
    EXPECT_EQ((*ItemDB::campaign("daily"))["name"], "Daily Challenge");
    EXPECT_EQ((*ItemDB::campaign("endless"))["nights"][0]["title"], "The First Night");
    EXPECT_EQ((*ItemDB::campaign("endless"))["nights"][0]["route_names"][0], "North Gate");
    Loc::set_lang("vi");
    EXPECT_EQ((*ItemDB::campaign("endless"))["name"], "Vô Tận");
    EXPECT_EQ((*ItemDB::campaign("endless"))["nights"][0]["title"], "Đêm Đầu Tiên");
    EXPECT_EQ((*ItemDB::campaign("endless"))["nights"][0]["route_names"][0], "Cổng Bắc");
}

TEST_F(ItemDBTest, DailyRecordChangesAtLocalMidnight) {
    // At UTC+7 local midnight is 17:00 UTC, so both moments below share one UTC date. A record
    // keyed by the UTC day would not change here.
    Clock::set_fake_tz_minutes(420);
    // 23:59:59 local on 2026-03-17, then one second later.
    Clock::set_fake_unix(1773791999 - 7 * 3600);
    CampaignRecord before = ItemDB::campaign("daily");
    EXPECT_EQ(ItemDB::campaign("daily"), before);
    EXPECT_EQ((*before)["date"], "20260317");
    Clock::advance_msec(1000);
    CampaignRecord after = ItemDB::campaign("daily");
    // Because before still holds the old record, the new one cannot reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(after, before);
    EXPECT_EQ((*after)["date"], "20260318");
}

TEST_F(ItemDBTest, TowerRecordChangesOnMondayNotAtMidnight) {
    // Tuesday 2026-03-10 23:59:59 UTC → Wednesday: the same week.
    Clock::set_fake_unix(1773187199);
    CampaignRecord tuesday = ItemDB::campaign("tower");
    Clock::advance_msec(1000);
    EXPECT_EQ(ItemDB::campaign("tower"), tuesday);
    // Sunday 2026-03-15 23:59:59 → Monday 2026-03-16.
    Clock::set_fake_unix(1773619199);
    CampaignRecord sunday = ItemDB::campaign("tower");
    // Tuesday to Sunday spans a Thursday. Unix time began on a Thursday, so weeks cut by plain
    // division would have changed in between and failed here.
    EXPECT_EQ(sunday, tuesday);
    Clock::advance_msec(1000);
    CampaignRecord monday = ItemDB::campaign("tower");
    EXPECT_NE(monday, sunday);
    EXPECT_EQ((*monday)["week"], json::get_int(*sunday, "week") + 1);
}

TEST_F(ItemDBTest, EndlessIsBuiltOnceForTheProgram) {
    CampaignRecord first = ItemDB::campaign("endless");
    // Forty days cross both a day and a week boundary. The LL suffix is needed because
    // 3,456,000,000 milliseconds do not fit in a 32-bit int.
    Clock::advance_msec(40LL * 86400 * 1000);
    EXPECT_EQ(ItemDB::campaign("endless"), first);
}

TEST_F(ItemDBTest, ClearCacheReadsEverythingAgain) {
    const TowerData* before = ItemDB::tower("tower_archer");
    CampaignRecord campaign = ItemDB::campaign("blood_moon");
    ItemDB::clear_cache();
    // The held handle keeps the old campaign alive, so a different address proves a fresh read.
    // The raw tower pointer gives no such hold, and a new record might land at the old address, so
    // it is not compared.
    EXPECT_NE(ItemDB::campaign("blood_moon"), campaign);
    ASSERT_NE(ItemDB::tower("tower_archer"), nullptr);
    (void)before;
}

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "content_fixture.h"
#include "data/game_modes.h"
#include "engine/core/calendar.h"
#include "engine/core/format.h"

namespace {

// The record as JSON lines: the record without its nights, then one line per night, so a change shows per night.
std::string golden_text(const Json& record) {
    Json head = record;
    head.erase("nights");
    std::string text = json::dump_compact(head) + "\n";
    for (const Json& night : record["nights"]) {
        text += json::dump_compact(night) + "\n";
    }
    return text;
}

// The goldens pin the shared daily and weekly content: every device must build exactly these records from the
// fixture campaigns. Run with KV_UPDATE_GOLDEN=1 to rewrite them after an intended change.
void expect_golden(const Json& record, const std::string& name) {
    std::string path = std::string(KV_FIXTURES_DIR) + "/game_modes/" + name;
    std::string text = golden_text(record);
    if (std::getenv("KV_UPDATE_GOLDEN")) {
        ASSERT_EQ(Files::write_atomic(path, text), "");
        return;
    }
    auto golden = Files::read_file(path);
    ASSERT_TRUE(golden.has_value()) << path;
    EXPECT_EQ(text, *golden) << name << " differs from its golden file";
}

const Json& source_night(std::string_view campaign, int n) {
    return ItemDB::raw_campaign(campaign)->at("nights")[static_cast<size_t>(n - 1)];
}

// Week 2933 draws blood_moon, undead, neon_city (three nights) and orbital_siege (absent) as its sources.
constexpr int64_t WEEK = 2933;

} // namespace

using GameModesTest = ContentTest;

TEST_F(GameModesTest, GeneratedRecordsMatchTheirGoldens) {
    expect_golden(GameModes::build_daily("20260318"), "daily_20260318.jsonl");
    expect_golden(GameModes::build_tower(WEEK), "tower_2933.jsonl");
    expect_golden(GameModes::build_endless(), "endless.jsonl");
}

TEST_F(GameModesTest, SameInputGivesTheSameRecord) {
    EXPECT_EQ(GameModes::build_tower(WEEK), GameModes::build_tower(WEEK));
    EXPECT_NE(GameModes::build_tower(WEEK), GameModes::build_tower(WEEK + 1));
    EXPECT_EQ(GameModes::build_daily("20260309"), GameModes::build_daily("20260309"));
}

TEST_F(GameModesTest, TowerFloorsCopyTheirSourceNights) {
    Json tower = GameModes::build_tower(WEEK);
    const Json& floors = tower["nights"];
    ASSERT_EQ(floors.size(), 100u);
    struct Case {
        int floor;
        const char* source;
        int night;
    };
    // Rewards differ per source night, so they tell which night was copied.
    const Case cases[] = {{1, "blood_moon", 3}, {4, "blood_moon", 6}, {5, "blood_moon", 10},
                          {6, "undead", 3},     {10, "undead", 10},   {21, "blood_moon", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        const Json& floor = floors[static_cast<size_t>(c.floor - 1)];
        const Json& src = source_night(c.source, c.night);
        EXPECT_EQ(floor["waves"], src["waves"]);
        EXPECT_EQ(floor.value("reward", Json()), src.value("reward", Json()));
        EXPECT_EQ(floor["night"], c.floor);
    }
    EXPECT_NEAR(floors[99]["hp_mult"].get<double>(), 12.88, 1e-12);
    EXPECT_EQ(tower["week"], WEEK);
    EXPECT_EQ(tower["per_night_mods"], true);
    EXPECT_EQ(floors[0]["title"].get<std::string>().rfind("Tầng 1 · ", 0), 0u);
}

TEST_F(GameModesTest, ShortOrMissingSourcesAreClampedAndReportedOnce) {
    Json tower = GameModes::build_tower(WEEK);
    const Json& floors = tower["nights"];
    // neon_city has three nights: floors 11 to 15 stay inside them.
    EXPECT_EQ(floors[10]["waves"], source_night("neon_city", 2)["waves"]);
    EXPECT_EQ(floors[14]["waves"], source_night("neon_city", 3)["waves"]);
    // orbital_siege has no record: its floors are empty nights with their own number, factor and rule.
    const Json& empty_floor = floors[15];
    EXPECT_FALSE(empty_floor.contains("waves"));
    EXPECT_EQ(empty_floor["night"], 16);
    EXPECT_EQ(empty_floor["floor_mod"].size(), 2u);
    EXPECT_EQ(logged("GameModes: chiến dịch nguồn 'neon_city' chỉ có 3 đêm"), 1);
    // The endless run reads neon_city too, but its fault was told already; abyss is new.
    GameModes::build_endless();
    auto lines = Log::take();
    auto count = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    };
    EXPECT_EQ(count("GameModes: chiến dịch nguồn 'neon_city'"), 0);
    EXPECT_EQ(count("GameModes: chiến dịch nguồn 'abyss' chỉ có 0 đêm"), 1);
}

TEST_F(GameModesTest, EndlessChaptersGrowByThirtyPercent) {
    Json endless = GameModes::build_endless();
    const Json& nights = endless["nights"];
    ASSERT_EQ(nights.size(), 99u);
    EXPECT_EQ(nights[40]["waves"], source_night("blood_moon", 1)["waves"]);
    EXPECT_NEAR(nights[40]["hp_mult"].get<double>(), 2.2, 1e-12);
    EXPECT_EQ(nights[98]["waves"], source_night("undead", 9)["waves"]);
    EXPECT_NEAR(nights[98]["hp_mult"].get<double>(), 1.2 * 3.7, 1e-12);
    EXPECT_EQ(nights[98]["night"], 99);
    // Night 30 would be neon_city's night 10; the short source gives its last.
    EXPECT_EQ(nights[29]["waves"], source_night("neon_city", 3)["waves"]);
    EXPECT_EQ(endless["enemies"], (Json{"enemy_wraith", "enemy_ghoul", "enemy_boss", "enemy_zombie_walker",
                                        "enemy_zombie_runner", "enemy_neon_runner"}));
}

TEST_F(GameModesTest, DailyHasFiveNightsAndTwoModifiers) {
    // 2026-03-09: undead with "horde" and "tough".
    Json daily = GameModes::build_daily("20260309");
    EXPECT_EQ(daily["date"], "20260309");
    EXPECT_EQ(daily["group"], "classic");
    ASSERT_EQ(daily["nights"].size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(daily["nights"][static_cast<size_t>(i)]["night"], i + 1);
        EXPECT_EQ(daily["nights"][static_cast<size_t>(i)]["waves"],
                  source_night("undead", GameModes::DAILY_NIGHTS[static_cast<size_t>(i)])["waves"]);
    }
    int mods = 0;
    for (const auto& [key, value] : daily.items()) {
        mods += key.rfind("mod_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(mods, 2);
    EXPECT_DOUBLE_EQ(daily["mod_count"].get<double>(), 0.3);
    EXPECT_DOUBLE_EQ(daily["mod_hp"].get<double>(), 1.3);
    EXPECT_DOUBLE_EQ(daily["hp_growth_per_night"].get<double>(), 0.1);
    EXPECT_DOUBLE_EQ(daily["interval_ramp"].get<double>(), 0.2);
}

TEST_F(GameModesTest, DailyModifiersAreNeverTheSameRowTwice) {
    for (int d = 0; d < 400; ++d) {
        std::string date = std::to_string(20260000 + (d / 31 % 12 + 1) * 100 + d % 31 + 1);
        auto rows = GameModes::daily_mods(date);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_NE(rows[0], rows[1]) << date;
    }
}

TEST_F(GameModesTest, TowerRewardGrowsEveryFifthFloor) {
    struct Case {
        int floor;
        int charms;
        int medals;
    };
    const Case cases[] = {{4, 20, 3}, {5, 30, 4}, {10, 40, 5}, {100, 220, 23}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameModes::tower_reward(c.floor), (Json{{"charms", c.charms}, {"medals", c.medals}})) << c.floor;
    }
}

TEST_F(GameModesTest, TodayIsTheLocalDate) {
    // 20:00 UTC on 2026-03-11 is already the 12th at UTC+7.
    Clock::set_fake_unix(WEDNESDAY + 8 * 3600);
    EXPECT_EQ(GameModes::today(), "20260311");
    Clock::set_fake_tz_minutes(420);
    EXPECT_EQ(GameModes::today(), "20260312");
    EXPECT_EQ(LiveOps::week(), 2932);
}

TEST_F(GameModesTest, ModeIds) {
    for (const char* id : {"endless", "daily", "tower"}) {
        EXPECT_TRUE(GameModes::is_mode(id));
    }
    EXPECT_FALSE(GameModes::is_mode("blood_moon"));
    EXPECT_FALSE(GameModes::is_mode(""));
}

namespace {

// The shipped content instead of the fixture campaigns: the generated modes draw on every pool campaign.
class ShippedModesTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Files::set_content_dir(KV_CONTENT_DIR);
    }

    // Night numbers (1-based) of a record whose waves are missing or hold no spawn group.
    static std::vector<int> nights_without_waves(const Json& record) {
        std::vector<int> out;
        const Json& nights = json::get_array(record, "nights");
        for (size_t n = 0; n < nights.size(); ++n) {
            const Json& waves = json::get_array(nights[n], "waves");
            if (std::none_of(waves.begin(), waves.end(), [](const Json& w) { return w.is_array() && !w.empty(); })) {
                out.push_back(static_cast<int>(n + 1));
            }
        }
        return out;
    }
};

} // namespace

TEST_F(ShippedModesTest, EveryDailyOf2027AndEveryFloorOfItsFirstWeeksHaveWaves) {
    std::set<std::string> sources;
    for (int64_t day = cal::days_from_civil(2027, 1, 1); day < cal::days_from_civil(2028, 1, 1); ++day) {
        std::string date = fmt("%08d", static_cast<int64_t>(cal::yyyymmdd(cal::civil_from_days(day))));
        Json daily = GameModes::build_daily(date);
        ASSERT_EQ(json::get_array(daily, "nights").size(), 5u) << date;
        EXPECT_EQ(nights_without_waves(daily), std::vector<int>{}) << date << " from " << GameModes::daily_source(date);
        sources.insert(GameModes::daily_source(date));
    }
    // A year of dailies draws on the whole pool.
    EXPECT_EQ(sources.size(), GameModes::DAILY_POOL.size());

    const int64_t first_week = cal::week_number(cal::days_from_civil(2027, 1, 1));
    for (int64_t week = first_week; week < first_week + 6; ++week) {
        Json tower = GameModes::build_tower(week);
        ASSERT_EQ(json::get_array(tower, "nights").size(), 100u) << week;
        EXPECT_EQ(nights_without_waves(tower), std::vector<int>{}) << "week " << week;
    }
    EXPECT_EQ(nights_without_waves(GameModes::build_endless()), std::vector<int>{});
    // No source was short or missing.
    EXPECT_EQ(logged("GameModes:"), 0);
}

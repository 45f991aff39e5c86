/*
 * Assembles campaign records in memory by copying nights of existing campaigns, renumbering them
 * and, for the tower and the endless run, scaling their hit points. build picks the builder; the
 * tower and daily builders seed a generator from the week or date, while the endless one follows
 * its pool in fixed order. Each loads its sources through load_source, copies nights through
 * Source::night and returns a fresh record. Random picks are positions in the tables below, so a
 * change to a table's order or size, or to the order of draws, changes what a given week or date
 * yields.
 */
#include "data/game_modes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "data/item_db.h"
#include "data/server_clock.h"
#include "engine/core/calendar.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"

const std::array<std::string_view, 3> GameModes::IDS = {ENDLESS, DAILY, TOWER};
// Chapter order of the endless run: chapter 0 plays the first entry, and chapter 4 starts over
// with it.
const std::array<std::string_view, 4> GameModes::ENDLESS_POOL = {"blood_moon", "undead", "neon_city", "abyss"};
// Shared by the daily challenge and the tower, so an edit here changes the picks of both.
const std::array<std::string_view, 12> GameModes::DAILY_POOL = {
    "blood_moon", "undead",      "bio",         "cosmic",      "abyss",          "inferno",
    "neon_city",  "drone_swarm", "nano_plague", "mech_legion", "ai_singularity", "orbital_siege"};
const std::array<int, 5> GameModes::DAILY_NIGHTS = {2, 4, 6, 8, 10};

// The values are not all factors: 1.25 multiplies speed, while -1 hope and +3 armour are added,
// and 0.3 is the extra share of enemies.
const std::array<DailyMod, 7> GameModes::DAILY_MODS = {{
    {"swift", "Quái Cuồng Nộ", "Quái chạy nhanh hơn 25%", "mod_speed", 1.25},
    {"tough", "Da Dày", "Quái trâu hơn 30%", "mod_hp", 1.3},
    {"rich", "Mùa Bội Thu", "Vàng diệt quái ×1.5", "mod_gold", 1.5},
    {"poor", "Thắt Lưng Buộc Bụng", "Vàng khởi đầu giảm 40%", "mod_start_gold", 0.6},
    {"fragile", "Mong Manh", "Bớt 1 Hy Vọng", "mod_hope", -1},
    {"horde", "Đại Quân", "Thêm 30% số quái", "mod_count", 0.3},
    {"armored", "Giáp Sắt", "Mọi quái +3 giáp", "mod_armor", 3},
}};

namespace {

// Every pool campaign must have at least this many nights: the builders copy up to night 10.
constexpr int POOL_MIN_NIGHTS = 10;

// A source campaign's untranslated record, loaded through the catalogue.
struct Source {
    std::string id;
    std::shared_ptr<const Json> record;

    int count() const { return static_cast<int>(json::get_array(*record, "nights").size()); }

    // A deep copy of night `index` (0-based) clamped into the source's nights, as ItemDB::night clamps; an empty
    // record when the source has none. The generated record never reads past a short source.
    Json night(int index) const {
        const Json& nights = json::get_array(*record, "nights");
        // Must come before the clamp, whose upper bound would be -1, below its lower bound, for an
        // empty list.
        if (nights.empty()) {
            return Json::object();
        }
        int n = std::clamp(index, 0, static_cast<int>(nights.size()) - 1);
        const Json& night = nights[static_cast<size_t>(n)];
        // A malformed night becomes an empty object, so the builders can still set keys on it.
        return night.is_object() ? night : Json::object();
    }
};

Source load_source(std::string_view id) {
    Source s{std::string(id), ItemDB::raw_campaign(id)};
    // A short source is reported but still used; Source::night then repeats its last night for the
    // indices beyond it.
    if (s.count() < POOL_MIN_NIGHTS) {
        Log::error_once(fmt("GameModes: chiến dịch nguồn '%s' chỉ có %d đêm, cần ít nhất %d", id,
                            static_cast<int64_t>(s.count()), static_cast<int64_t>(POOL_MIN_NIGHTS)));
    }
    return s;
}

// Appends the source's "enemies" to the roster, each id once, in order of first appearance.
void add_roster(Json& roster, std::set<std::string>& seen, const Json& source) {
    for (const Json& e : json::get_array(source, "enemies")) {
        // insert tells whether the id is new. The caller passes the same seen set for each source,
        // which keeps ids unique across the merged roster.
        if (e.is_string() && seen.insert(e.get<std::string>()).second) {
            roster.push_back(e);
        }
    }
}

double hp_mult_of(const Json& night) {
    return json::get_number(night, "hp_mult", 1.0);
}

} // namespace

bool GameModes::is_mode(std::string_view id) {
    return std::find(IDS.begin(), IDS.end(), id) != IDS.end();
}

std::string GameModes::today() {
    // Rounds down to whole days, so 90000 seconds give day 1 and the text stays the same for a
    // whole local day.
    int64_t days = cal::floor_div(ServerClock::local_now(), 86400);
    return fmt("%08d", static_cast<int64_t>(cal::yyyymmdd(cal::civil_from_days(days))));
}

Json GameModes::build(std::string_view mode) {
    if (mode == TOWER) {
        return build_tower(ServerClock::local_week());
    }
    if (mode == ENDLESS) {
        return build_endless();
    }
    // The clock is read once and the date handed on, so the source, the rules and the "date" field
    // agree even around midnight.
    return build_daily(today());
}

Json GameModes::build_tower(int64_t week) {
    // One generator serves the whole tower: four source draws first, then one rule draw per floor.
    // An added draw would shift those after it.
    Rng rng(string_hash(fmt("tower%d", week)));
    std::vector<std::string_view> pool(DAILY_POOL.begin(), DAILY_POOL.end());
    std::vector<Source> sources;
    for (int k = 0; k < 4; ++k) {
        auto index = static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(pool.size()) - 1));
        sources.push_back(load_source(pool[index]));
        // Removing the drawn campaign gives the tower four different sources.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }

    Json roster = Json::array();
    std::set<std::string> seen;
    for (const Source& s : sources) {
        add_roster(roster, seen, *s.record);
    }

    Json nights = Json::array();
    for (int f = 1; f <= TOWER_FLOORS; ++f) {
        int i = f - 1;
        // Floors 1 to 5 use the first source, 6 to 10 the second, and floor 21 returns to the
        // first.
        const Source& source = sources[static_cast<size_t>((i / TOWER_STEP) % 4)];
        // With 10 nights, floors 1 to 4 take indices 2 to 5 and floor 5 takes index 9. With only 5
        // nights, floor 4 is held to index 3, which leaves the last night to the boss floor.
        int count = source.count();
        // Boss floors copy the source's last night; the four before them its nights 3 to 6.
        int index = f % TOWER_STEP == 0 ? count - 1 : std::min(2 + i % TOWER_STEP, count - 2);
        Json night = source.night(index);
        night["night"] = f;
        // Multiplies the night's own factor instead of replacing it: 1.5 in the source becomes 1.5
        // × 2.2 = 3.3 on floor 11.
        night["hp_mult"] = hp_mult_of(night) * (1.0 + TOWER_FLOOR_HP * i);
        // Drawn from the full table for each floor, so neighbouring floors may get the same rule.
        const DailyMod& row = DAILY_MODS[static_cast<size_t>(rng.randi_range(0, DAILY_MODS.size() - 1))];
        // The rule is stored on the night as a key and value pair, unlike the daily rules, which
        // sit on the record and cover the whole run.
        night["floor_mod"] = Json::array({std::string(row.key), row.value});
        night["title"] = fmt("Tầng %d · %s", static_cast<int64_t>(f), row.name);
        nights.push_back(std::move(night));
    }

    Json record = Json::object();
    record["id"] = std::string(TOWER);
    record["group"] = "mode";
    record["name"] = "Tháp Vô Tận";
    record["week"] = week;
    record["subtitle"] = "Leo càng cao, quà càng lớn";
    record["description"] = "Mỗi tầng một luật lạ, cứ 5 tầng có trùm canh giữ. Đề đổi mỗi tuần, xếp hạng theo "
                            "tầng cao nhất.";
    record["accent"] = Json::array({0.4, 0.75, 1.0});
    record["emblem_enemy"] = "enemy_ai_boss";
    record["victory_text"] = "";
    record["enemies"] = std::move(roster);
    record["difficulty"] = 5;
    // Zero because the rise from floor to floor is already in each night's "hp_mult".
    record["hp_growth_per_night"] = 0.0;
    record["count_ramp"] = 0.8;
    record["interval_ramp"] = 0.2;
    record["nights"] = std::move(nights);
    record["per_night_mods"] = true;
    return record;
}

Json GameModes::build_endless() {
    std::vector<Source> sources;
    Json roster = Json::array();
    std::set<std::string> seen;
    for (std::string_view id : ENDLESS_POOL) {
        sources.push_back(load_source(id));
        add_roster(roster, seen, *sources.back().record);
    }

    Json nights = Json::array();
    for (int i = 0; i < ENDLESS_NIGHTS; ++i) {
        // The 99 nights make chapters 0 to 9, the last one with nine nights. Night 45 has i = 44,
        // so it is chapter 4, takes night 5 of the first source and multiplies its hit points by 1
        // + 0.3 × 4 = 2.2.
        int chapter = i / 10;
        const Source& source = sources[static_cast<size_t>(chapter % 4)];
        Json night = source.night(i % 10);
        night["night"] = i + 1;
        night["hp_mult"] = hp_mult_of(night) * (1.0 + ENDLESS_CHAPTER_HP * chapter);
        nights.push_back(std::move(night));
    }

    Json record = Json::object();
    record["id"] = std::string(ENDLESS);
    record["group"] = "mode";
    record["name"] = "Vô Tận";
    record["subtitle"] = "Đêm nối tiếp đêm, trụ được bao lâu?";
    record["description"] = "Mỗi 10 đêm là một chương mới với quái và bản đồ khác, chương sau mạnh hơn chương "
                            "trước. Không có chiến thắng, chỉ có kỷ lục.";
    record["accent"] = Json::array({0.75, 0.35, 1.0});
    record["emblem_enemy"] = "enemy_boss";
    record["victory_text"] = "";
    record["enemies"] = std::move(roster);
    record["difficulty"] = 5;
    record["hp_growth_per_night"] = 0.16;
    record["count_ramp"] = 1.2;
    record["interval_ramp"] = 0.25;
    record["nights"] = std::move(nights);
    return record;
}

std::vector<const DailyMod*> GameModes::daily_mods(std::string_view date) {
    // A different seed text from daily_source, so the rules and the source are drawn independently
    // and a change to one sequence leaves the other alone.
    Rng rng(string_hash(fmt("daily%s", date)));
    std::vector<size_t> indices;
    for (size_t i = 0; i < DAILY_MODS.size(); ++i) {
        indices.push_back(i);
    }
    std::vector<const DailyMod*> rows;
    for (int k = 0; k < 2; ++k) {
        auto pick = static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(indices.size()) - 1));
        // Points into the static table, so callers may keep the pointer and must not free it.
        rows.push_back(&DAILY_MODS[indices[pick]]);
        indices.erase(indices.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return rows;
}

std::string GameModes::daily_source(std::string_view date) {
    Rng rng(string_hash(fmt("daily-src%s", date)));
    return std::string(DAILY_POOL[static_cast<size_t>(rng.randi_range(0, DAILY_POOL.size() - 1))]);
}

Json GameModes::build_daily(std::string_view date) {
    Source source = load_source(daily_source(date));
    const Json& src = *source.record;

    Json nights = Json::array();
    for (size_t i = 0; i < DAILY_NIGHTS.size(); ++i) {
        // DAILY_NIGHTS counts from 1 and night from 0: the first challenge night is the source's
        // night 2, at index 1.
        Json night = source.night(DAILY_NIGHTS[i] - 1);
        night["night"] = static_cast<int64_t>(i + 1);
        nights.push_back(std::move(night));
    }

    const Json& enemies = json::get_array(src, "enemies");
    Json record = Json::object();
    record["id"] = std::string(DAILY);
    record["group"] = json::get_string(src, "group", "classic");
    record["date"] = std::string(date);
    record["name"] = "Thử Thách Hằng Ngày";
    record["subtitle"] = "Mỗi ngày một đề mới, cùng một đề cho mọi người";
    record["description"] = "5 đêm với quái và bản đồ của một chiến dịch, kèm 2 luật lạ. Hoàn thành để nhận Huân "
                            "Chương (một lần mỗi ngày).";
    record["accent"] = Json::array({0.3, 0.85, 1.0});
    record["emblem_enemy"] = json::get_string(src, "emblem_enemy", "enemy_boss");
    record["victory_text"] = "";
    record["enemies"] = enemies;
    record["difficulty"] = 4;
    // Neighbouring challenge nights lie two source nights apart, so the growth per night is
    // doubled: 0.3 becomes 0.6.
    record["hp_growth_per_night"] = 2.0 * json::get_number(src, "hp_growth_per_night", 0.3);
    record["count_ramp"] = json::get_number(src, "count_ramp", 0.2);
    record["interval_ramp"] = json::get_number(src, "interval_ramp", 0.05);
    record["theme"] = json::get_string(src, "theme", "");
    record["nights"] = std::move(nights);
    // The two rows differ and no two rows share a key, so the second rule cannot overwrite the
    // first.
    for (const DailyMod* row : daily_mods(date)) {
        record[std::string(row->key)] = row->value;
    }
    return record;
}

Json GameModes::tower_reward(int floor) {
    // Whole division: floor 25 gives k = 5, so 70 charms and 8 medals. Floor 7 would give the same
    // as floor 5, so the caller has to decide which floors pay.
    int k = floor / TOWER_STEP;
    return Json{{"charms", 20 + 10 * k}, {"medals", 3 + k}};
}

const DailyMod* GameModes::find_mod(std::string_view id) {
    for (const DailyMod& row : DAILY_MODS) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

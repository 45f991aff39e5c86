// ItemDB: the night-level operations of the current campaign and the difficulty curves.

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/game_modes.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "data/tiers.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace {

// A static object, because night_of returns a reference that has to outlive the call.
const Json& empty_object() {
    static const Json empty = Json::object();
    return empty;
}

// Night n of a campaign record, n clamped into 1..count; the empty record when there are none.
const Json& night_of(const Json& campaign, int n) {
    // night_of returns a reference into the record, so a caller that keeps it must also hold the
    // CampaignRecord, as night_routes does.
    const Json& nights = json::get_array(campaign, "nights");
    if (nights.empty()) {
        return empty_object();
    }
    // The empty case has to be handled first, since std::clamp needs its lower bound not to exceed
    // the upper. With 10 nights, n = 0 gives index 0 and n = 12 gives index 9.
    int index = std::clamp(n, 1, static_cast<int>(nights.size())) - 1;
    const Json& night = nights[static_cast<size_t>(index)];
    return night.is_object() ? night : empty_object();
}

std::string map_id_of(const Json& night) {
    std::string id = json::get_string(night, "map");
    return id.empty() ? std::string("map_gate") : id;
}

bool is_add_mod(std::string_view key) {
    return std::find(ItemDB::ADD_MODS.begin(), ItemDB::ADD_MODS.end(), key) != ItemDB::ADD_MODS.end();
}

} // namespace

CampaignRecord ItemDB::nights_data() {
    return campaign();
}

int ItemDB::night_count(std::string_view id) {
    return static_cast<int>(json::get_array(*campaign(id), "nights").size());
}

Json ItemDB::night(int n) {
    // The temporary record lives until the end of this expression, by when the night has been
    // copied into the result.
    return night_of(*campaign(), n);
}

const MapData* ItemDB::night_map(int n) {
    return map(map_id_of(night_of(*campaign(), n)));
}

std::vector<int> ItemDB::night_routes(int n) {
    CampaignRecord record = campaign();
    const Json& night = night_of(*record, n);
    const MapData* m = map(map_id_of(night));
    int paths = m ? static_cast<int>(m->paths.size()) : 0;
    std::vector<int> routes;
    for (const Json& entry : json::get_array(night, "routes")) {
        // Entries that are not numbers become -1 and are rejected by the range test below.
        int route = entry.is_number() ? json::to_int32(entry, -1) : -1;
        if (route < 0 || route >= paths) {
            Log::error_once(fmt("ItemDB: đêm %d của chiến dịch '%s' dùng tuyến %s không có trên bản đồ '%s'",
                                static_cast<int64_t>(n), current_campaign(), json::dump_compact(entry),
                                map_id_of(night)));
            continue;
        }
        routes.push_back(route);
    }
    // On a map with 3 paths, routes [0, 5] yield [0], and [5] alone yields [0, 1, 2]. If the map
    // did not load, paths is 0 and the result is empty.
    if (routes.empty()) {
        for (int i = 0; i < paths; ++i) {
            routes.push_back(i);
        }
    }
    return routes;
}

double ItemDB::mod(std::string_view key, double def) {
    return mod(key, def, *campaign());
}

double ItemDB::mod(std::string_view key, double def, const Json& record) {
    const bool add = is_add_mod(key);
    double v = json::get_number(record, key, def);
    // An additive key at 0.1 with a weekend value of 0.2 becomes 0.3; a multiplying key at 1.2
    // with 1.5 becomes 1.8.
    auto combine = [&](double x) { v = add ? v + x : v * x; };
    if (json::get_bool(record, "per_night_mods", false)) {
        // The floor modifier comes from the current campaign at the run's night, even when another
        // record was passed in. "floor_mod" is a [key, value] pair that applies when its key
        // matches.
        CampaignRecord current = campaign();
        const Json& floor_mod = json::get_array(night_of(*current, _run_night()), "floor_mod");
        if (floor_mod.size() >= 2 && floor_mod[0].is_string() && floor_mod[0].get_ref<const std::string&>() == key &&
            floor_mod[1].is_number()) {
            combine(json::to_number(floor_mod[1]));
        }
    }
    if (const DailyMod* weekend = _weekend_mod(); weekend && weekend->key == key) {
        combine(weekend->value);
    }
    return v;
}

double ItemDB::_campaign_t(int n) {
    // At least 2, so the divisor below cannot be 0. With 10 nights, night 1 gives 0, night 4 gives
    // 3/9 and night 10 gives 1.
    int count = std::max(2, night_count());
    return std::clamp(static_cast<double>(n - 1) / static_cast<double>(count - 1), 0.0, 1.0);
}

double ItemDB::_late_t(int n) {
    // Zero through the first half of the campaign, then a curve up to 1: progress 0.75 gives u =
    // 0.5 and 0.1 + 0.3 = 0.4.
    double u = std::clamp((_campaign_t(n) - 0.5) / 0.5, 0.0, 1.0);
    return 0.4 * u * u + 0.6 * u;
}

double ItemDB::_early_t(int n) {
    // Only the file campaigns get the early push; the generated modes never do.
    if (std::find(CAMPAIGN_IDS.begin(), CAMPAIGN_IDS.end(), current_campaign()) == CAMPAIGN_IDS.end()) {
        return 0.0;
    }
    // Also guards the array index below, so EARLY_NIGHTS must not exceed the length of
    // EARLY_CURVE.
    if (n < 1 || n > EARLY_NIGHTS) {
        return 0.0;
    }
    return EARLY_CURVE[static_cast<size_t>(n - 1)];
}

double ItemDB::night_hp_scale(int n) {
    CampaignRecord record = campaign();
    double growth = json::get_number(*record, "hp_growth_per_night", 0.0);
    double t = _campaign_t(n);
    double late = _late_t(n);
    double early = _early_t(n);
    // The factors multiply. With growth 0.1 over 10 nights and the other factors at 1, the last
    // night gives 1.9 * 1.5 = 2.85, and the first night of a file campaign gives 1.3.
    return (1.0 + growth * (n - 1)) * json::get_number(night_of(*record, n), "hp_mult", 1.0) *
           (1.0 + GLOBAL_HP_BONUS * t + LATE_HP_BONUS * late) * (1.0 + EARLY_HP_BONUS * early) *
           mod("mod_hp", 1.0, *record) * Tiers::hp_mult(current_tier());
}

double ItemDB::night_count_scale(int n) {
    CampaignRecord record = campaign();
    double ramp = json::get_number(*record, "count_ramp", 0.0);
    // Here the bonuses add up, so "mod_count" starts from 0.0 and not 1.0. With a ramp of 0.2, the
    // last of 10 nights gives 1 + 0.28 + 0.15 = 1.43 before modifiers and tier.
    return 1.0 + (ramp + GLOBAL_COUNT_BONUS) * _campaign_t(n) + LATE_COUNT_BONUS * _late_t(n) +
           EARLY_COUNT_BONUS * _early_t(n) + mod("mod_count", 0.0, *record) + Tiers::count_add(current_tier());
}

double ItemDB::night_interval_scale(int n) {
    // A ramp of 0.3 shortens the gaps steadily to 0.7 of their length on the last night.
    return 1.0 - json::get_number(*campaign(), "interval_ramp", 0.0) * _campaign_t(n);
}

int ItemDB::scaled_count(int count, int n) {
    if (count <= 1) {
        return count;
    }
    // A count of 10 at factor 1.43 gives 14. The value stays a double until it is clamped, because
    // converting one outside the int range is undefined.
    double scaled = std::round(count * night_count_scale(n));
    // A factor pushed below zero by modifiers spawns nothing rather than a negative count.
    return static_cast<int>(std::clamp(scaled, 0.0, static_cast<double>(INT_MAX)));
}

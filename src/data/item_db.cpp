/*
 * Loads content records by id, caches them and answers questions about campaigns, all from one
 * shared Catalogue. Towers, enemies, buildings, techs and maps go through load_item, which
 * remembers failures too. Campaigns are kept twice, untranslated and translated: file campaigns
 * are checked and stored on first request, while generated modes are built and, for the daily and
 * tower modes, rebuilt when their day or week has passed. A language switch re-translates from the
 * untranslated campaign copy. The registered run supplies the campaign, tier, night and weekend
 * rule that "current" means.
 */
#include "data/item_db.h"

#include <algorithm>
#include <unordered_map>

#include "data/building_data.h"
#include "data/enemy_data.h"
#include "data/game_modes.h"
#include "data/map_data.h"
#include "data/record_reader.h"
#include "data/run_context.h"
#include "data/server_clock.h"
#include "data/tech_data.h"
#include "data/tower_data.h"
#include "engine/core/calendar.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "loc/loc.h"

const std::vector<std::string> ItemDB::TOWER_IDS = {"tower_archer",    "tower_gatling", "tower_cannon",
                                                    "tower_mortar",    "tower_frost",   "tower_flame",
                                                    "tower_lightning", "tower_sniper",  "tower_curse"};

const std::vector<std::string> ItemDB::BUILDING_IDS = {"building_mine", "building_soulwell", "building_scrapyard",
                                                       "building_forge", "building_vault"};

const std::vector<std::string> ItemDB::TECH_IDS = {
    "tech_frost",   "tech_soulfire", "tech_flame",   "tech_curse",   "tech_ward",      "tech_walls",  "tech_gears",
    "tech_gatling", "tech_mortar",   "tech_plating", "tech_salvage", "tech_lightning", "tech_sniper", "tech_fusion"};

const std::vector<std::string> ItemDB::ENEMY_IDS = {
    "enemy_wraith",         "enemy_ghoul",          "enemy_drone",           "enemy_caster",
    "enemy_boss",           "enemy_zombie_runner",  "enemy_zombie_walker",   "enemy_zombie_crow",
    "enemy_zombie_bloater", "enemy_zombie_maggot",  "enemy_zombie_boss",     "enemy_bio_hound",
    "enemy_bio_flesh",      "enemy_bio_spore",      "enemy_bio_slime",       "enemy_bio_slimelet",
    "enemy_bio_boss",       "enemy_cosmic_skitter", "enemy_cosmic_grunt",    "enemy_cosmic_saucer",
    "enemy_cosmic_weaver",  "enemy_cosmic_boss",    "enemy_abyss_eel",       "enemy_abyss_crab",
    "enemy_abyss_jelly",    "enemy_abyss_squid",    "enemy_abyss_boss",      "enemy_hell_imp",
    "enemy_hell_golem",     "enemy_hell_bat",       "enemy_hell_priest",     "enemy_hell_boss",
    "enemy_neon_runner",    "enemy_neon_enforcer",  "enemy_neon_drone",      "enemy_neon_tech",
    "enemy_neon_boss",      "enemy_swarm_rover",    "enemy_swarm_crawler",   "enemy_swarm_wasp",
    "enemy_swarm_carrier",  "enemy_swarm_boss",     "enemy_nano_bug",        "enemy_nano_mass",
    "enemy_nano_cloud",     "enemy_nano_cell",      "enemy_nano_boss",       "enemy_mech_scout",
    "enemy_mech_walker",    "enemy_mech_gunship",   "enemy_mech_medic",      "enemy_mech_boss",
    "enemy_ai_shade",       "enemy_ai_sentinel",    "enemy_ai_seeker",       "enemy_ai_node",
    "enemy_ai_boss",        "enemy_orb_hound",      "enemy_orb_trooper",     "enemy_orb_fighter",
    "enemy_orb_repair",     "enemy_orb_boss",       "enemy_hw_pumpkin",      "enemy_hw_scarecrow",
    "enemy_hw_lantern",     "enemy_hw_mother",      "enemy_hw_pumpkin_king", "enemy_hw_fledgling",
    "enemy_hw_werewolf",    "enemy_hw_bat",         "enemy_hw_countess",     "enemy_hw_count",
    "enemy_hw_cat",         "enemy_hw_cauldron",    "enemy_hw_broom",        "enemy_hw_hexwitch",
    "enemy_hw_grand_witch", "enemy_sk_kitsune",     "enemy_sk_oni",          "enemy_sk_tengu",
    "enemy_sk_kappa",       "enemy_sk_orochi"};

const std::vector<std::string> ItemDB::MAP_IDS = {
    "map_gate",          "map_market",         "map_foundry",        "map_throne",
    "map_cemetery",      "map_ghost_town",     "map_field_hospital", "map_tyrant_crypt",
    "map_lab",           "map_sewer",          "map_fungus",         "map_hive",
    "map_crash_site",    "map_crystal_forest", "map_signal_station", "map_nebula_rift",
    "map_reef",          "map_wreck",          "map_glow_trench",    "map_kraken_lair",
    "map_ash_plains",    "map_lava_river",     "map_obsidian_keep",  "map_hellgate",
    "map_neon_alley",    "map_neon_market",    "map_neon_tower",     "map_neon_core",
    "map_drone_factory", "map_drone_port",     "map_drone_skyway",   "map_drone_hive",
    "map_nano_lab",      "map_nano_sprawl",    "map_nano_reactor",   "map_nano_core",
    "map_mech_depot",    "map_mech_front",     "map_mech_bridge",    "map_mech_citadel",
    "map_ai_server",     "map_ai_grid",        "map_ai_mind",        "map_ai_singularity",
    "map_orb_dock",      "map_orb_ring",       "map_orb_hangar",     "map_orb_bridge",
    "map_hw_patch",      "map_hw_farm",        "map_hw_maze",        "map_hw_throne",
    "map_hw_gate",       "map_hw_crypt",       "map_hw_ballroom",    "map_hw_tower",
    "map_hw_swamp",      "map_hw_woods",       "map_hw_village",     "map_hw_circle",
    "map_sk_garden",     "map_sk_shrine",      "map_sk_river",       "map_sk_castle"};

// Membership has an effect beyond listing: _early_t gives the early-night difficulty push to the
// ids found here.
const std::vector<std::string> ItemDB::CAMPAIGN_IDS = {
    "blood_moon", "undead",      "bio",         "cosmic",      "abyss",          "inferno",
    "neon_city",  "drone_swarm", "nano_plague", "mech_legion", "ai_singularity", "orbital_siege",
    "hw_pumpkin", "hw_vampire",  "hw_witch",    "sk_sakura"};

const std::vector<std::string> ItemDB::GROUP_IDS = {"classic", "modern", "limited"};

// The order inside a group is independent of CAMPAIGN_IDS: "sk_sakura" leads its group here but
// comes last there. campaign_group reads the record's own "group" field and not this table.
const std::vector<std::pair<std::string, std::vector<std::string>>> ItemDB::CAMPAIGN_GROUPS = {
    {"classic", {"blood_moon", "undead", "bio", "cosmic", "abyss", "inferno"}},
    {"modern", {"neon_city", "drone_swarm", "nano_plague", "mech_legion", "ai_singularity", "orbital_siege"}},
    {"limited", {"sk_sakura", "hw_pumpkin", "hw_vampire", "hw_witch"}},
};

namespace {

// Looked up by a string_view without building a string: a hit costs a hash and a compare.
struct IdHash {
    using is_transparent = void;
    // Lookup by string_view needs both this transparent hash and the transparent std::equal_to<>
    // in RecordCache. Stored std::string keys convert to string_view here, so both forms of an id
    // hash alike.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Record id → record (each cache holds one folder); a null entry remembers an id that could not be loaded.
template <class T> using RecordCache = std::unordered_map<std::string, std::unique_ptr<T>, IdHash, std::equal_to<>>;

// The records sit behind pointers, so a growing map moves its table but not the records, and
// pointers already handed out stay valid until clear_cache.
struct Catalogue {
    RecordCache<TowerData> towers;
    RecordCache<EnemyData> enemies;
    RecordCache<BuildingData> buildings;
    RecordCache<TechData> techs;
    RecordCache<MapData> maps;
    // Campaign id → the record as parsed or built, and its translated copy that callers receive.
    std::unordered_map<std::string, CampaignRecord> raw;
    // Written together with raw in store_campaign, so an id present in one is present in the
    // other.
    std::unordered_map<std::string, CampaignRecord> translated;
    // Not owned. Null means that no run is registered, and the accessors below then answer with
    // defaults.
    const RunContext* run = nullptr;
};

// A function-local static is built on its first use, so calls made during the start-up of other
// static objects still find a constructed catalogue.
Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

// Callers dereference a campaign without a null check, so a failed load must yield this shared
// empty object and not a null pointer.
const CampaignRecord& empty_campaign() {
    static const CampaignRecord empty = std::make_shared<const Json>(Json::object());
    return empty;
}

// Returns the cached record, or reads, parses and translates data/<folder>/<id>.json. A bad id, an
// unreadable file, broken JSON or a root that is not an object all leave record null, which is
// logged and cached as a miss.
template <class T> const T* load_item(RecordCache<T>& cache, std::string_view folder, std::string_view id) {
    if (auto it = cache.find(id); it != cache.end()) {
        // A remembered miss returns null here, without touching the file or logging again.
        return it->second.get();
    }
    std::string location = fmt("data/%s/%s.json", folder, id);
    std::unique_ptr<T> record;
    // Ids come from content and saves: only a checked id may become part of a path.
    if (Files::is_valid_id(id)) {
        if (auto text = Files::read_content(location)) {
            if (auto parsed = json::parse(*text); parsed && parsed->is_object()) {
                record = std::make_unique<T>(T::from_json(*parsed, location));
                // The record's identity is the id it was requested by, whatever the file itself
                // says.
                record->id = std::string(id);
                record->localize();
            }
        }
    }
    if (!record) {
        Log::error(fmt("ItemDB: không tìm thấy %s", location));
    }
    // The key is a copy of id, because the view may refer to text that does not outlive this call.
    return cache.emplace(std::string(id), std::move(record)).first->second.get();
}

// Records are re-translated where they stand, so pointers held by callers see the new language.
// localize therefore runs more than once on the same record and has to cope with that. Null
// entries are remembered misses.
template <class T> void relocalize_cache(RecordCache<T>& cache) {
    for (auto& [id, record] : cache) {
        if (record) {
            record->localize();
        }
    }
}

// The result has one entry per id, null where loading failed, so position i still matches ids[i].
// Callers must test entries before use.
template <class T>
std::vector<const T*> load_list(const std::vector<std::string>& ids, const T* (*load)(std::string_view)) {
    std::vector<const T*> out;
    out.reserve(ids.size());
    for (const std::string& id : ids) {
        out.push_back(load(id));
    }
    return out;
}

// Checks presence and type, not range: a count of 0 or a fractional interval passes.
bool valid_group(const Json& g) {
    if (!g.is_object()) {
        return false;
    }
    auto enemy = g.find("enemy");
    auto count = g.find("count");
    auto interval = g.find("interval");
    return enemy != g.end() && enemy->is_string() && count != g.end() && count->is_number() && interval != g.end() &&
           interval->is_number();
}

// Spawn groups must name "enemy", "count" and "interval"; a group without them is dropped when the campaign is read
// so that the spawner never meets one. Nights and waves of the wrong type become empty ones.
void check_campaign(Json& record, std::string_view id) {
    auto nights = record.find("nights");
    if (nights == record.end() || !nights->is_array()) {
        return;
    }
    for (size_t n = 0; n < nights->size(); ++n) {
        // A reference into the array, so the assignments below repair the record in place.
        Json& night = (*nights)[n];
        if (!night.is_object()) {
            Log::error(fmt("ItemDB: chiến dịch '%s' có đêm %d không hợp lệ", id, static_cast<int64_t>(n + 1)));
            // The bad night is replaced and not erased, so later nights keep their numbers.
            night = Json::object();
            continue;
        }
        auto waves = night.find("waves");
        if (waves == night.end()) {
            continue;
        }
        if (!waves->is_array()) {
            Log::error(
                fmt("ItemDB: chiến dịch '%s' đêm %d: 'waves' không phải danh sách", id, static_cast<int64_t>(n + 1)));
            *waves = Json::array();
            continue;
        }
        for (size_t w = 0; w < waves->size(); ++w) {
            Json& wave = (*waves)[w];
            // A malformed wave becomes an empty one and holds its position, so later waves are not
            // renumbered.
            if (!wave.is_array()) {
                wave = Json::array();
            }
            // Valid groups are copied to a new array because erasing from wave would disturb the
            // loop over it. Of three groups where the second lacks "interval", the first and third
            // remain, in order.
            Json kept = Json::array();
            for (const Json& group : wave) {
                if (valid_group(group)) {
                    kept.push_back(group);
                } else {
                    Log::error(fmt("ItemDB: chiến dịch '%s' đêm %d đợt %d: bỏ nhóm quái thiếu 'enemy', 'count' hoặc "
                                   "'interval'",
                                   id, static_cast<int64_t>(n + 1), static_cast<int64_t>(w + 1)));
                }
            }
            wave = std::move(kept);
        }
    }
}

// Replaces both copies of a campaign with new objects; holders of the earlier ones keep them alive
// through their shared pointers. The translator arrives as a function pointer because
// _localize_campaign is private to ItemDB and cannot be named from this free function.
void store_campaign(const std::string& id, Json raw, Json (*localize)(const Json&)) {
    Catalogue& c = catalogue();
    auto shared = std::make_shared<const Json>(std::move(raw));
    // Translation reads *shared, so it has to come before the pointer is moved into raw.
    c.translated[id] = std::make_shared<const Json>(localize(*shared));
    c.raw[id] = std::move(shared);
}

} // namespace

const TowerData* ItemDB::tower(std::string_view id) {
    return load_item(catalogue().towers, "towers", id);
}
const EnemyData* ItemDB::enemy(std::string_view id) {
    return load_item(catalogue().enemies, "enemies", id);
}
const BuildingData* ItemDB::building(std::string_view id) {
    return load_item(catalogue().buildings, "buildings", id);
}
const TechData* ItemDB::tech(std::string_view id) {
    return load_item(catalogue().techs, "tech", id);
}
const MapData* ItemDB::map(std::string_view id) {
    return load_item(catalogue().maps, "maps", id);
}

std::vector<const TowerData*> ItemDB::towers() {
    return load_list(TOWER_IDS, &ItemDB::tower);
}
std::vector<const BuildingData*> ItemDB::buildings() {
    return load_list(BUILDING_IDS, &ItemDB::building);
}
std::vector<const TechData*> ItemDB::techs() {
    return load_list(TECH_IDS, &ItemDB::tech);
}

// Generated modes are tested first because their cached copy can expire; file campaigns stay
// cached until clear_cache. An empty id is resolved once at the top, so the rest of the method
// works on one fixed key.
CampaignRecord ItemDB::campaign(std::string_view id_in) {
    std::string id = id_in.empty() ? current_campaign() : std::string(id_in);
    Catalogue& c = catalogue();

    if (GameModes::is_mode(id)) {
        auto raw = c.raw.find(id);
        // Must be known before the date and week checks, since those dereference the iterator.
        // Modes other than DAILY and TOWER become stale only by being absent from the cache.
        bool stale = raw == c.raw.end();
        if (!stale && id == GameModes::DAILY) {
            // The record carries the date it was built for, so the first request on a new day
            // rebuilds it. TOWER does the same with its week number.
            stale = json::get_string(*raw->second, "date") != GameModes::today();
        } else if (!stale && id == GameModes::TOWER) {
            stale = json::get_int(*raw->second, "week", -1) != ServerClock::local_week();
        }
        if (stale) {
            // The iterator raw must not be used after this: building and storing may add entries,
            // and a rehash invalidates iterators.
            store_campaign(id, GameModes::build(id), &ItemDB::_localize_campaign);
        }
        return c.translated[id];
    }

    if (auto it = c.translated.find(id); it != c.translated.end()) {
        return it->second;
    }
    std::optional<Json> parsed;
    if (Files::is_valid_id(id)) {
        if (auto text = Files::read_content(fmt("data/campaigns/%s.json", id))) {
            parsed = json::parse(*text);
        }
    }
    if (!parsed || !parsed->is_object()) {
        // Nothing is cached: the next request tries the file again.
        Log::error(fmt("ItemDB: chiến dịch '%s' lỗi định dạng hoặc không tồn tại", id));
        return empty_campaign();
    }
    // Runs before the store so that the untranslated copy is cleaned as well as the translated one
    // made from it. Generated modes do not pass through this check.
    check_campaign(*parsed, id);
    store_campaign(id, std::move(*parsed), &ItemDB::_localize_campaign);
    return c.translated[id];
}

CampaignRecord ItemDB::raw_campaign(std::string_view id) {
    std::string key = id.empty() ? current_campaign() : std::string(id);
    // Called for its effect: it loads the campaign or refreshes a stale generated one. If that
    // fails, nothing was stored and the lookup below ends in the empty record.
    campaign(key);
    auto it = catalogue().raw.find(key);
    return it == catalogue().raw.end() ? empty_campaign() : it->second;
}

std::string ItemDB::campaign_group(std::string_view id) {
    return json::get_string(*campaign(id), "group", "classic");
}

Color ItemDB::campaign_accent(std::string_view id) {
    // Keeping the shared pointer in a local holds the record alive while the iterator into it is
    // used.
    CampaignRecord record = campaign(id);
    auto it = record->find("accent");
    if (it != record->end()) {
        if (auto c = RecordReader::to_color(*it)) {
            // Any alpha given in the record is overridden. An accent that to_color cannot read
            // falls through to the default below.
            return c->with_alpha(1.0);
        }
    }
    return Color{0.9, 0.3, 0.3, 1.0};
}

// -1 means there is no event, 0 means it is over, and a positive value is the time left. Absent,
// null and {} all count as no event and are not logged; another non-object value also gives -1 but
// is reported.
int64_t ItemDB::event_seconds_left(std::string_view id) {
    CampaignRecord record = campaign(id);
    auto it = record->find("event");
    if (it == record->end() || it->is_null() || (it->is_object() && it->empty())) {
        return -1;
    }
    if (!it->is_object()) {
        Log::error_once(fmt("ItemDB: 'event' của chiến dịch '%s' không phải bản ghi",
                            id.empty() ? current_campaign() : std::string(id)));
        return -1;
    }
    // A missing or unreadable "ends" leaves this at 0, which is long past on the clock, so the
    // result is 0 and the event counts as ended.
    int64_t ends = 0;
    std::string text = json::get_string(*it, "ends");
    if (!text.empty()) {
        if (auto parsed = cal::parse_datetime(text)) {
            ends = *parsed;
        } else {
            Log::error_once(fmt("ItemDB: thời điểm kết thúc sự kiện '%s' không hợp lệ", text));
        }
    }
    // Both sides are local time in seconds. An end 90 seconds ahead gives 90; one 90 seconds ago
    // gives 0, which keeps -1 free for campaigns without an event.
    return std::max<int64_t>(0, ends - now_local());
}

bool ItemDB::is_campaign_open(std::string_view id) {
    // Both -1 (no event) and a positive remainder read as open.
    return event_seconds_left(id) != 0;
}

std::string ItemDB::format_countdown(int64_t seconds) {
    // Negative input shows as zero time. 183845 splits into 2 days, 3 hours, 4 minutes and 5
    // seconds, while 86399 has no full day and takes the shorter form 23:59:59.
    int64_t s = std::max<int64_t>(0, seconds);
    int64_t days = s / 86400;
    int64_t hours = (s % 86400) / 3600;
    int64_t minutes = (s % 3600) / 60;
    int64_t secs = s % 60;
    if (days >= 1) {
        return Loc::tf("Còn %d ngày %02d:%02d:%02d", days, hours, minutes, secs);
    }
    return Loc::tf("Còn %02d:%02d:%02d", hours, minutes, secs);
}

int64_t ItemDB::now_local() {
    return ServerClock::local_now();
}

// Works on a copy, since the untranslated record must keep its source texts for the next language
// switch. Texts of the wrong type are left as they are.
Json ItemDB::_localize_campaign(const Json& raw) {
    Json out = raw;
    for (const char* key : {"name", "subtitle", "description", "victory_text"}) {
        auto it = out.find(key);
        if (it != out.end() && it->is_string()) {
            *it = Loc::t(it->get_ref<const std::string&>());
        }
    }
    auto nights = out.find("nights");
    if (nights == out.end() || !nights->is_array()) {
        return out;
    }
    for (Json& night : *nights) {
        if (!night.is_object()) {
            continue;
        }
        // Indexing creates "title" when a night lacks it, so translated nights that are objects
        // carry the key even if the raw ones do not.
        night["title"] = Loc::t(json::get_string(night, "title"));
        auto names = night.find("route_names");
        if (names != night.end() && names->is_array()) {
            for (Json& name : *names) {
                // Names that are not strings keep their slot, so the positions of the others do
                // not shift.
                if (name.is_string()) {
                    name = Loc::t(name.get_ref<const std::string&>());
                }
            }
        }
    }
    return out;
}

void ItemDB::relocalize() {
    Catalogue& c = catalogue();
    relocalize_cache(c.towers);
    relocalize_cache(c.enemies);
    relocalize_cache(c.buildings);
    relocalize_cache(c.techs);
    relocalize_cache(c.maps);
    // Fresh objects: a holder of an earlier copy (a running battle's night) keeps its texts.
    for (auto& [id, raw] : c.raw) {
        // Writing to translated is allowed inside this loop because it walks raw, which does not
        // change. Starting from raw avoids translating an already translated text.
        c.translated[id] = std::make_shared<const Json>(_localize_campaign(*raw));
    }
}

// Destroys the definition records, so pointers from tower, enemy, map and the like must not be
// used afterwards. Campaign records still held through a CampaignRecord live on. Remembered misses
// go too, so those files are tried again. The registered run is kept.
void ItemDB::clear_cache() {
    Catalogue& c = catalogue();
    c.towers.clear();
    c.enemies.clear();
    c.buildings.clear();
    c.techs.clear();
    c.maps.clear();
    c.raw.clear();
    c.translated.clear();
}

void ItemDB::set_run(const RunContext* run) {
    // The caches need no reset here, because they are keyed by id and hold nothing that belongs to
    // the run.
    catalogue().run = run;
}

std::string ItemDB::current_campaign() {
    const RunContext* run = catalogue().run;
    // Copied into a string of its own, so the result does not depend on the run staying
    // registered.
    return std::string(run ? run->run_campaign() : DEFAULT_CAMPAIGN);
}

int ItemDB::current_tier() {
    const RunContext* run = catalogue().run;
    return run ? run->run_tier() : 0;
}

int ItemDB::_run_night() {
    const RunContext* run = catalogue().run;
    // mod looks up the floor modifier for this night; without a run it is that of night 1.
    return run ? run->run_night() : 1;
}

const DailyMod* ItemDB::_weekend_mod() {
    const RunContext* run = catalogue().run;
    return run ? run->run_weekend_mod() : nullptr;
}

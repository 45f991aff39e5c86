// ContentCheck, campaigns: each campaign file read as written (the catalogue quietly drops spawn groups it cannot
// use, so the file itself is the place to find them), its references into the records, and the rules the generated
// modes rely on when they copy nights out of the pool campaigns.

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/boss_ai.h"
#include "data/enemy_data.h"
#include "data/game_modes.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "data/record_reader.h"
#include "engine/core/calendar.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "tools/content/content_check.h"

namespace {

// The generated modes copy up to the tenth night of every pool campaign, and its last night as a boss floor.
constexpr int POOL_MIN_NIGHTS = 10;
// Both ends count as valid: _campaign accepts 1 and 5 and reports 0, 6 and 2.5.
constexpr int MIN_DIFFICULTY = 1;
constexpr int MAX_DIFFICULTY = 5;
// Campaign themes that name a map dressing too.
const std::array<std::string_view, 2> EVENT_THEMES = {"halloween", "sakura"};
// The year whose daily challenges and weekly towers are built to check the generated modes.
constexpr int MODES_SAMPLE_YEAR = 2027;

// Compares as double, so 3 and 3.0 both pass and 3.5 fails. The is_number test must stay first,
// because get<double> throws on a text, and the finite test is needed because an infinity equals
// its own floor.
bool whole_number(const Json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && std::floor(v.get<double>()) == v.get<double>();
}

// An id listed in no group gives an empty text, which cannot match the "classic" that _campaign
// assumes for a file without a group, so such an unlisted campaign gets reported.
std::string group_of(std::string_view id) {
    for (const auto& [group, ids] : ItemDB::CAMPAIGN_GROUPS) {
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            return group;
        }
    }
    return "";
}

// Whether a loaded night of the catalogue fields a boss in any of its waves.
bool has_boss(const Json& night) {
    for (const Json& wave : json::get_array(night, "waves")) {
        // The conditional yields a Json by value, a copy of the wave or an empty list when the
        // wave is not one. The range-for keeps that temporary alive until the loop ends, so group
        // must not be kept beyond it.
        for (const Json& group : wave.is_array() ? wave : Json::array()) {
            const EnemyData* e = ItemDB::enemy(json::get_string(group, "enemy"));
            if (e && e->is_boss) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// A listed campaign without a file is passed over silently here; _pools is the check that reports
// an absent file, and it does so for pool campaigns.
void ContentCheck::_campaigns() {
    for (const std::string& id : ItemDB::CAMPAIGN_IDS) {
        std::string where = fmt("data/campaigns/%s.json", id);
        if (!Files::content_exists(where)) {
            continue;
        }
        std::optional<Json> record;
        if (auto text = Files::read_content(where)) {
            record = json::parse(*text);
        }
        // A file that could not be read leaves record empty and gets the same complaint as one
        // that holds a list or a bare value. The later steps need an object, so the campaign is
        // left at this point.
        if (!record || !record->is_object()) {
            _problem(where, "not a JSON object");
            continue;
        }
        _campaign(id, *record);
        // The catalogue's own reading of the file: its complaints are the ones found above.
        ItemDB::campaign(id);
        _drop_log();
    }
}

// Faults are reported and the check carries on, so one run can list many of them for the same
// file. The roster has to be complete before the nights are walked, because _night and the summon
// check at the end both test against it.
void ContentCheck::_campaign(const std::string& id, const Json& record) {
    const std::string where = fmt("data/campaigns/%s.json", id);
    // An absent key is accepted without a word, so a text that must exist needs its own test, as
    // "name" has below.
    auto text_field = [&](const char* key) {
        auto it = record.find(key);
        if (it == record.end()) {
            return;
        }
        if (!it->is_string()) {
            _problem(where, fmt("\"%s\" is not a text", key));
            return;
        }
        _text(where, it->get<std::string>());
    };
    // Returns nothing both for an absent key and for one already reported as malformed, so a
    // caller's range test runs on finite numbers and does not add a second complaint about the
    // same value.
    auto number_field = [&](const char* key) -> std::optional<double> {
        auto it = record.find(key);
        if (it == record.end()) {
            return std::nullopt;
        }
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            _problem(where, fmt("\"%s\" is not a number", key));
            return std::nullopt;
        }
        return it->get<double>();
    };

    if (json::get_string(record, "id") != id) {
        _problem(where, fmt("\"id\" is '%s', not '%s'", json::get_string(record, "id"), id));
    }
    // A file may leave out its group when campaign select lists it under "classic"; under any
    // other group the key has to be written.
    std::string group = json::get_string(record, "group", "classic");
    if (group != group_of(id)) {
        _problem(where, fmt("\"group\" is '%s', but campaign select lists it under '%s'", group, group_of(id)));
    }
    if (json::get_string(record, "name").empty()) {
        _problem(where, "has no \"name\"");
    }
    for (const char* key : {"name", "subtitle", "description", "victory_text"}) {
        text_field(key);
    }
    // The array test comes first, so a colour in any other form is refused whatever to_color would
    // make of it.
    if (auto it = record.find("accent"); it != record.end() && (!it->is_array() || !RecordReader::to_color(*it))) {
        _problem(where, "\"accent\" is not a colour [r, g, b]");
    }

    // The default stands for an absent key. A value that is present but not a text becomes an
    // empty id instead, so the default cannot hide the mistake.
    std::string emblem = "enemy_boss";
    if (auto it = record.find("emblem_enemy"); it != record.end()) {
        emblem = it->is_string() ? it->get<std::string>() : "";
    }
    if (!_ref_enemy(emblem)) {
        _problem(where, fmt("emblem_enemy '%s' is not an enemy that loads", emblem));
    }

    // The roster, and the children its kinds split into, are the enemies whose pictures are baked for the
    // campaign; an empty roster bakes every enemy.
    std::set<std::string> roster;
    const Json& enemies = json::get_array(record, "enemies");
    if (auto it = record.find("enemies"); it != record.end() && !it->is_array()) {
        _problem(where, "\"enemies\" is not a list");
    }
    for (const Json& e : enemies) {
        std::string eid = e.is_string() ? e.get<std::string>() : "";
        if (!_ref_enemy(eid)) {
            _problem(where, fmt("roster enemy '%s' is not an enemy that loads", e.is_string() ? eid : e.dump()));
            continue;
        }
        // Follows the chain of split_into, and the insert doubles as the stop. If A splits into B
        // and B back into A, the passes add A, then B, then fail to add A again and end. A kind
        // already in the set ends the walk too, since its children were followed when it was
        // added. A child that does not load ends it without a complaint here.
        for (const EnemyData* k = _ref_enemy(eid); k && roster.insert(k->id).second && !k->split_into.empty();) {
            k = _ref_enemy(k->split_into);
        }
    }

    if (auto d = number_field("difficulty");
        d && (*d != std::floor(*d) || *d < MIN_DIFFICULTY || *d > MAX_DIFFICULTY)) {
        _problem(where,
                 fmt("\"difficulty\" %s is not a whole number from %d to %d", *d, MIN_DIFFICULTY, MAX_DIFFICULTY));
    }
    // Called for the type complaint alone; the returned value is not used, so any finite number
    // passes.
    number_field("hp_growth_per_night");
    number_field("count_ramp");
    // A ramp of 1 or more would shrink the last nights' spawn gaps to nothing or below.
    if (auto ramp = number_field("interval_ramp"); ramp && *ramp >= 1.0) {
        _problem(where, fmt("\"interval_ramp\" %s is not below 1", *ramp));
    }
    if (auto it = record.find("theme"); it != record.end() && !it->is_string()) {
        _problem(where, "\"theme\" is not a text");
    }

    // A null event is treated like an absent one: the campaign simply has no event.
    if (auto it = record.find("event"); it != record.end() && !it->is_null()) {
        if (!it->is_object()) {
            _problem(where, "\"event\" is not a record");
        } else {
            std::string ends = json::get_string(*it, "ends");
            if (!cal::parse_datetime(ends)) {
                _problem(where, fmt("event \"ends\" '%s' is not a date and time like 2026-10-31T23:59:59", ends));
            }
            if (auto tag = it->find("tag"); tag != it->end()) {
                if (tag->is_string()) {
                    _text(where, tag->get<std::string>());
                } else {
                    _problem(where, "event \"tag\" is not a text");
                }
            }
        }
    }

    // Without a list of nights there is nothing left to walk, and no boss whose summons could be
    // checked, so the method ends here.
    auto nights = record.find("nights");
    if (nights == record.end() || !nights->is_array() || nights->empty()) {
        _problem(where, "has no \"nights\"");
        return;
    }
    // An event theme that is also a map dressing ("halloween", "sakura") is fought on maps dressed for it.
    std::string theme = json::get_string(record, "theme");
    bool themed_maps = std::find(EVENT_THEMES.begin(), EVENT_THEMES.end(), theme) != EVENT_THEMES.end();
    std::set<std::string> bosses;
    // The index counts from 0 while nights are numbered from 1 in the messages and in the "night"
    // field: index 0 is night 1.
    for (size_t n = 0; n < nights->size(); ++n) {
        const Json& night = (*nights)[n];
        _night(where, static_cast<int>(n + 1), night, roster);
        // The fallback "map_gate" must match the one in _night, or the two would judge different
        // maps. A night that is no record, or a map that does not load, has been reported by
        // _night already, so a null map just skips the dressing test.
        const MapData* map = night.is_object() ? _ref_map(json::get_string(night, "map", "map_gate")) : nullptr;
        if (themed_maps && map && map->decor != theme) {
            _problem(where, fmt("night %d: map '%s' is dressed as '%s', not for the campaign's theme '%s'", n + 1,
                                map->id, map->decor, theme));
        }
        for (const Json& wave : json::get_array(night, "waves")) {
            for (const Json& group : wave.is_array() ? wave : Json::array()) {
                const EnemyData* e = _ref_enemy(json::get_string(group, "enemy"));
                if (e && e->is_boss) {
                    // A set, so a boss fielded on several nights has its summon checked once.
                    bosses.insert(e->id);
                }
            }
        }
    }
    // Summoned enemies need their pictures baked with the roster too.
    for (const std::string& boss : bosses) {
        std::string_view summoned = BossAI::kit(boss).summon.id;
        // An empty roster restricts nothing, so the test is skipped for it. The view is turned
        // into a std::string because the set looks up keys of its own type.
        if (!roster.empty() && !summoned.empty() && !roster.count(std::string(summoned))) {
            _problem(where, fmt("'%s' summons '%s', which is not in the roster", boss, summoned));
        }
    }
}

// The number is the night's place in the list, counted from 1, not what the file says. The roster
// arrives with split children already added, and an empty one allows any enemy.
void ContentCheck::_night(const std::string& where, int number, const Json& night,
                          const std::set<std::string>& roster) {
    const std::string prefix = fmt("night %d", number);
    auto bad = [&](const std::string& what) { _problem(where, prefix + ": " + what); };
    if (!night.is_object()) {
        bad("not a record");
        return;
    }
    // The field may be left out, but if written it must agree with the position: the third night
    // passes with 3 or 3.0 and is reported with 4 or "3".
    if (auto it = night.find("night"); it != night.end() && (!whole_number(*it) || it->get<double>() != number)) {
        bad(fmt("\"night\" is %s, not %d", it->dump(), number));
    }
    if (auto it = night.find("title"); it != night.end()) {
        if (it->is_string()) {
            _text(where, it->get<std::string>());
        } else {
            bad("\"title\" is not a text");
        }
    }

    std::string map_id = "map_gate";
    if (auto it = night.find("map"); it != night.end()) {
        // A value that is not a text is dumped as JSON, so the complaint below shows what the file
        // really holds.
        map_id = it->is_string() ? it->get<std::string>() : it->dump();
    }
    const MapData* map = _ref_map(map_id);
    if (!map) {
        bad(fmt("map '%s' is not a map that loads", map_id));
    }

    // The number of names "route_names" must supply. With no "routes", or an empty list, it is the
    // number of the map's paths; otherwise it is the length of the list. On a map with 3 paths,
    // [0, 2] calls for 2 names and [] for 3.
    size_t route_count = map ? map->paths.size() : 0;
    if (auto it = night.find("routes"); it != night.end()) {
        if (!it->is_array()) {
            bad("\"routes\" is not a list");
        } else {
            if (!it->empty()) {
                route_count = it->size();
            }
            for (const Json& r : *it) {
                // Routes are path indices from 0, so a map with 2 paths accepts 0 and 1 and
                // refuses 2. When the map did not load there is no range to hold them to, and just
                // the whole-number test applies.
                if (!whole_number(r)) {
                    bad(fmt("route %s is not a whole number", r.dump()));
                } else if (map && (r.get<double>() < 0 || r.get<double>() >= static_cast<double>(map->paths.size()))) {
                    bad(fmt("route %s is not a path of '%s', which has %d", r.dump(), map_id, map->paths.size()));
                }
            }
        }
    }
    if (auto it = night.find("route_names"); it != night.end()) {
        if (!it->is_array()) {
            bad("\"route_names\" is not a list");
        } else {
            for (const Json& name : *it) {
                if (name.is_string()) {
                    _text(where, name.get<std::string>());
                } else {
                    bad("a route name is not a text");
                }
            }
            // Skipped without a map, because route_count may then be the 0 it started from and
            // would blame correct names.
            if (map && it->size() != route_count) {
                bad(fmt("%d route names for %d routes", it->size(), route_count));
            }
        }
    }

    if (auto it = night.find("reward"); it != night.end()) {
        _resources(where, prefix + ": reward", *it);
    }
    // Written as "not above 0" so that a NaN, which fails every comparison, is refused along with
    // 0 and negative numbers.
    if (auto it = night.find("hp_mult"); it != night.end() && (!it->is_number() || !(it->get<double>() > 0))) {
        bad("\"hp_mult\" is not a number above 0");
    }

    auto waves = night.find("waves");
    if (waves == night.end() || !waves->is_array() || waves->empty()) {
        bad("has no \"waves\"");
        return;
    }
    for (size_t w = 0; w < waves->size(); ++w) {
        const Json& wave = (*waves)[w];
        std::string wave_at = fmt("wave %d", w + 1);
        // A faulty wave is reported and left, and the remaining waves are still checked.
        if (!wave.is_array() || wave.empty()) {
            bad(wave_at + " is not a list of spawn groups");
            continue;
        }
        for (size_t g = 0; g < wave.size(); ++g) {
            const Json& group = wave[g];
            std::string at = fmt("%s group %d", wave_at, g + 1);
            if (!group.is_object()) {
                bad(at + " is not a record");
                continue;
            }
            // Presence is tested apart from the values: a missing key is named here, and the tests
            // below pass over it. "delay" is not in this list, so a group may omit it.
            for (const char* key : {"enemy", "count", "interval"}) {
                if (!group.contains(key)) {
                    bad(fmt("%s has no \"%s\"", at, key));
                }
            }
            // An enemy that does not load gets that complaint alone; the roster is consulted for
            // enemies that do load.
            if (auto e = group.find("enemy"); e != group.end()) {
                std::string eid = e->is_string() ? e->get<std::string>() : e->dump();
                if (!_ref_enemy(eid)) {
                    bad(fmt("%s: enemy '%s' is not an enemy that loads", at, eid));
                } else if (!roster.empty() && !roster.count(eid)) {
                    bad(fmt("%s: enemy '%s' is not in the campaign's roster", at, eid));
                }
            }
            // A count of 0 is accepted, while -1 and 2.5 are not.
            if (auto c = group.find("count"); c != group.end() && (!whole_number(*c) || c->get<double>() < 0)) {
                bad(fmt("%s: \"count\" %s is not a whole number of at least 0", at, c->dump()));
            }
            // Unlike the count, these may be fractions: 0 and 0.5 pass, -1 does not.
            for (const char* key : {"interval", "delay"}) {
                if (auto v = group.find(key); v != group.end() && (!v->is_number() || !(v->get<double>() >= 0))) {
                    bad(fmt("%s: \"%s\" %s is not a number of seconds of at least 0", at, key, v->dump()));
                }
            }
        }
    }
}

// Merges the two pools without repeats, so a campaign that serves both endless and daily is
// examined, and complained about, once.
void ContentCheck::_pools() {
    std::vector<std::string_view> pool(GameModes::ENDLESS_POOL.begin(), GameModes::ENDLESS_POOL.end());
    for (std::string_view id : GameModes::DAILY_POOL) {
        if (std::find(pool.begin(), pool.end(), id) == pool.end()) {
            pool.push_back(id);
        }
    }
    for (std::string_view id : pool) {
        std::string where = fmt("data/campaigns/%s.json", id);
        if (!Files::content_exists(where)) {
            _problem(where, "missing; the generated modes draw nights from every pool campaign");
            continue;
        }
        const Json& nights = json::get_array(*ItemDB::raw_campaign(id), "nights");
        if (static_cast<int>(nights.size()) < POOL_MIN_NIGHTS) {
            _problem(where, fmt("has %d nights; the generated modes need at least %d of a pool campaign", nights.size(),
                                POOL_MIN_NIGHTS));
        }
        // The emptiness test guards back(), which must not be called on an empty list; that case
        // has already been reported as too short. The boss has to be in the last night itself:
        // with 12 nights, one in night 10 does not count.
        if (!nights.empty() && !has_boss(nights.back())) {
            _problem(where, "its last night has no boss; the generated modes use it as a boss floor");
        }
        _drop_log();
    }
}

// The generated modes as the game builds them: a night copied from a missing or short source has no waves and is
// "won" at once, with its stars and rewards. The daily challenge and the tower change with the date and the week,
// so a whole sample year of each is built; the pool rules above are what keep every other year sound.
void ContentCheck::_modes() {
    // Returns how many nights lack a non-empty wave and sets first to the earliest, counted from
    // 1, or to 0 when there is none. If nights 3 and 7 are empty it returns 2 with first at 3. One
    // filled wave is enough for a night to pass.
    auto empty_nights = [](const Json& record, int& first) {
        int count = 0;
        first = 0;
        const Json& nights = json::get_array(record, "nights");
        for (size_t n = 0; n < nights.size(); ++n) {
            const Json& waves = json::get_array(nights[n], "waves");
            bool any =
                std::any_of(waves.begin(), waves.end(), [](const Json& w) { return w.is_array() && !w.empty(); });
            if (!any) {
                count += 1;
                // Zero can mean "not found yet" because nights are counted from 1.
                first = first ? first : static_cast<int>(n + 1);
            }
        }
        return count;
    };

    int first = 0;
    Json endless = GameModes::build_endless();
    if (int count = empty_nights(endless, first); count > 0) {
        _problem("mode endless", fmt("%d of %d nights have no waves, the first night %d", count,
                                     json::get_array(endless, "nights").size(), first));
    }

    const int64_t start = cal::days_from_civil(MODES_SAMPLE_YEAR, 1, 1);
    // The first day of the next year, which the day loop leaves out, so end - start is the number
    // of days in the sample year: 365 for 2027.
    const int64_t end = cal::days_from_civil(MODES_SAMPLE_YEAR + 1, 1, 1);
    int bad_days = 0;
    std::string first_day;
    for (int64_t day = start; day < end; ++day) {
        std::string date = fmt("%08d", static_cast<int64_t>(cal::yyyymmdd(cal::civil_from_days(day))));
        if (empty_nights(GameModes::build_daily(date), first) > 0) {
            // The text must be made now, while first still belongs to this date; the next call
            // overwrites it. Later bad days are just counted, so a broken source gives one
            // complaint and not hundreds.
            if (bad_days++ == 0) {
                first_day = fmt("%s (night %d, from '%s')", date, first, GameModes::daily_source(date));
            }
        }
    }
    if (bad_days > 0) {
        _problem("mode daily", fmt("%d of %d days of %d have a night without waves, the first %s", bad_days,
                                   end - start, MODES_SAMPLE_YEAR, first_day));
    }

    int bad_weeks = 0, weeks = 0;
    std::string first_week;
    // The last week is the one that holds 31 December, hence end - 1 and the inclusive comparison.
    // Weeks cut by either end of the year are built too, so weeks is counted along the way for the
    // message.
    for (int64_t week = cal::week_number(start); week <= cal::week_number(end - 1); ++week, ++weeks) {
        if (empty_nights(GameModes::build_tower(week), first) > 0) {
            if (bad_weeks++ == 0) {
                first_week = fmt("week %d (floor %d)", week, first);
            }
        }
    }
    if (bad_weeks > 0) {
        _problem("mode tower", fmt("%d of %d weeks of %d have a floor without waves, the first %s", bad_weeks, weeks,
                                   MODES_SAMPLE_YEAR, first_week));
    }
    _drop_log();
}

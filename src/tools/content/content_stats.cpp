/*
 * Counts the content by loading each listed record through ItemDB and by walking the campaign JSON
 * down to its spawn groups. The tallies go into one JSON object. The cache is cleared before the
 * first load, and log capture stays on from then until the last read.
 */
#include "tools/content/content_stats.h"

#include "data/building_data.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "data/tech_data.h"
#include "data/tower_data.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace {

// Load must return something comparable to nullptr. That fits the record getters, but campaigns
// are tested with empty() and so have their own loop below. An id listed twice counts twice.
template <class Load> int count_loaded(const std::vector<std::string>& ids, Load load) {
    int n = 0;
    for (const std::string& id : ids) {
        n += load(id) != nullptr ? 1 : 0;
    }
    return n;
}

} // namespace

Json ContentStats::collect() {
    // Missing records are the checker's business; here they only do not count.
    Log::capture(true);
    ItemDB::clear_cache();
    Json out = Json::object();
    out["towers"] = count_loaded(ItemDB::TOWER_IDS, &ItemDB::tower);
    out["buildings"] = count_loaded(ItemDB::BUILDING_IDS, &ItemDB::building);
    out["techs"] = count_loaded(ItemDB::TECH_IDS, &ItemDB::tech);
    out["enemies"] = count_loaded(ItemDB::ENEMY_IDS, &ItemDB::enemy);
    int bosses = 0;
    for (const std::string& id : ItemDB::ENEMY_IDS) {
        // An enemy that does not load is passed over, so bosses are always a subset of the enemies
        // counted above.
        const EnemyData* e = ItemDB::enemy(id);
        bosses += e && e->is_boss ? 1 : 0;
    }
    out["bosses"] = bosses;
    out["maps"] = count_loaded(ItemDB::MAP_IDS, &ItemDB::map);

    int campaigns = 0, nights = 0, waves = 0, groups = 0;
    for (const std::string& id : ItemDB::CAMPAIGN_IDS) {
        // An id without a file is skipped before any load is tried.
        if (!Files::content_exists("data/campaigns/" + id + ".json")) {
            continue;
        }
        CampaignRecord record = ItemDB::campaign(id);
        if (record->empty()) {
            continue;
        }
        ++campaigns;
        for (const Json& night : json::get_array(*record, "nights")) {
            ++nights;
            for (const Json& wave : json::get_array(night, "waves")) {
                ++waves;
                // A wave that is no array still counts as a wave but adds no groups. A night with
                // waves [[a, b], [c]] adds 1 night, 2 waves and 3 groups.
                groups += wave.is_array() ? static_cast<int>(wave.size()) : 0;
            }
        }
    }
    out["campaigns"] = campaigns;
    out["nights"] = nights;
    out["waves"] = waves;
    out["spawn_groups"] = groups;

    // Stays 0 when the table is absent, does not parse or is not an object.
    int english = 0;
    if (auto text = Files::read_content("i18n/en.json")) {
        if (auto table = json::parse(*text); table && table->is_object()) {
            english = static_cast<int>(table->size());
        }
    }
    out["english_entries"] = english;
    // There is no early return above, so capture is switched off on every normal way out; a return
    // added in between would leave it on.
    Log::capture(false);
    return out;
}

#pragma once
// The content catalogue: the fixed id lists, the definition records and campaign records loaded from the packed
// content on first use and kept for the whole program (misses included), their translated texts, questions about
// campaigns as a whole (group, accent, event windows), and the night-level operations and difficulty curves of the
// current campaign. Static only; every failure is a line in the error log and an empty or null result.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/json.h"

struct TowerData;
struct EnemyData;
struct BuildingData;
struct TechData;
struct MapData;
class RunContext;
struct DailyMod;

// A campaign record as parsed from its file or built for a generated mode. Shared and read-only: the catalogue
// hands out the same object until a language switch or a new day replaces it with a fresh one.
using CampaignRecord = std::shared_ptr<const Json>;

class ItemDB {
public:
    // Display and bake orders.
    static const std::vector<std::string> TOWER_IDS;
    static const std::vector<std::string> BUILDING_IDS;
    static const std::vector<std::string> TECH_IDS;
    static const std::vector<std::string> ENEMY_IDS;
    static const std::vector<std::string> MAP_IDS;
    // The campaigns that have a record file.
    static const std::vector<std::string> CAMPAIGN_IDS;
    // Tabs of campaign select, in order.
    static const std::vector<std::string> GROUP_IDS;
    // Group id to its campaigns in display order.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> CAMPAIGN_GROUPS;

    // The quote of the victory popup when a campaign has no "victory_text".
    static constexpr std::string_view DEFAULT_VICTORY_TEXT = "Bình minh thật sự đã trở lại với Korvelin cuối cùng.";

    // Difficulty curve constants.
    static constexpr double GLOBAL_HP_BONUS = 0.15;
    static constexpr double LATE_HP_BONUS = 0.35;
    static constexpr double GLOBAL_COUNT_BONUS = 0.08;
    static constexpr double LATE_COUNT_BONUS = 0.15;
    static constexpr int EARLY_NIGHTS = 4;
    static constexpr std::array<double, 4> EARLY_CURVE = {1.0, 0.85, 0.6, 0.4};
    static constexpr double EARLY_HP_BONUS = 0.3;
    static constexpr double EARLY_COUNT_BONUS = 0.22;
    // Modifier keys that add; every other key multiplies.
    static constexpr std::array<std::string_view, 3> ADD_MODS = {"mod_hope", "mod_count", "mod_armor"};

    // The campaign an empty id means when no run is registered.
    static constexpr std::string_view DEFAULT_CAMPAIGN = "blood_moon";

    // The run the "current" questions are answered from; the run state registers itself at start-up and removes
    // itself (null) when it goes. Tests register a stand-in.
    static void set_run(const RunContext* run);
    // The campaign the empty id means: the registered run's, else DEFAULT_CAMPAIGN.
    static std::string current_campaign();
    // The registered run's difficulty tier 0..3, else 0.
    static int current_tier();

    // Definition records by id, translated; null when the record cannot be loaded (reported once).
    static const TowerData* tower(std::string_view id);
    static const EnemyData* enemy(std::string_view id);
    static const BuildingData* building(std::string_view id);
    static const TechData* tech(std::string_view id);
    static const MapData* map(std::string_view id);
    // The records of every id of TOWER_IDS, BUILDING_IDS, TECH_IDS in list order (null where missing).
    static std::vector<const TowerData*> towers();
    static std::vector<const BuildingData*> buildings();
    static std::vector<const TechData*> techs();

    // The translated campaign record (empty id: current_campaign); an empty record when it cannot be read.
    static CampaignRecord campaign(std::string_view id = "");
    // The untranslated copy of a campaign, loading it first: the generated modes build their nights from it.
    static CampaignRecord raw_campaign(std::string_view id);
    // The record's "group", "classic" when absent.
    static std::string campaign_group(std::string_view id = "");
    // The record's "accent" [r, g, b], opaque; (0.9, 0.3, 0.3) when absent.
    static Color campaign_accent(std::string_view id = "");
    // Whole seconds until the campaign's event ends, never below 0; −1 for a campaign without "event".
    static int64_t event_seconds_left(std::string_view id = "");
    // False only for an event campaign whose event has ended.
    static bool is_campaign_open(std::string_view id = "");
    // "Còn 2 ngày 03:04:05" or "Còn 03:04:05", translated before it is filled.
    static std::string format_countdown(int64_t seconds);
    // The local clock in whole seconds (Unix time shifted by the time-zone offset).
    static int64_t now_local();

    // Re-translates every cached record in place and rebuilds every campaign's translated copy. Installed as the
    // text lookup's relocalize hook at start-up.
    static void relocalize();
    // Empties every cache, so each record and campaign is read or built again on its next request.
    static void clear_cache();

    // The current campaign record.
    static CampaignRecord nights_data();
    // The number of nights of a campaign (empty id: current); 0 for one that cannot be read.
    static int night_count(std::string_view id = "");
    // Night n of the current campaign, n clamped into 1..count; an empty record when there are no nights.
    static Json night(int n);
    // The map of night n ("map_gate" when the night names none); null when that map cannot be loaded.
    static const MapData* night_map(int n);
    // Night n's routes into its map's paths; all paths in order when absent or empty. Indices outside the map's
    // paths are dropped (and reported).
    static std::vector<int> night_routes(int n);
    // A campaign modifier: the record's value (or def), the tower floor's modifier, then the weekend rule's, added
    // for ADD_MODS keys and multiplied for the others. Without a record: the current campaign.
    static double mod(std::string_view key, double def);
    static double mod(std::string_view key, double def, const Json& record);
    // Factor on the max_hp of every non-boss enemy of night n.
    static double night_hp_scale(int n);
    // Factor on the group sizes of night n.
    static double night_count_scale(int n);
    // Factor on the spawn gaps of night n.
    static double night_interval_scale(int n);
    // The group size to spawn: 0 and 1 unchanged, larger counts scaled and rounded.
    static int scaled_count(int count, int n);

private:
    static Json _localize_campaign(const Json& raw);
    static double _campaign_t(int n);
    static double _late_t(int n);
    static double _early_t(int n);
    static int _run_night();
    static const DailyMod* _weekend_mod();
};

#pragma once
// The two live-ops rules the content catalogue reads: the week number and the weekend modifier. This stands in
// until the live-ops rules exist; they replace this file and live_ops_seam.cpp, and the includes of
// "data/live_ops_seam.h" become "data/live_ops.h".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"

struct DailyMod;

// One catalogue row: id, shown name (Vietnamese source), type and value.
struct LiveOpsItem {
    std::string_view id;
    std::string_view name;
    std::string_view type;
    std::string_view value;
};

class LiveOps {
public:
    // Program-wide switch: without live battle events there is no weekend rule either.
    static inline bool battle_events = true;

    // Whole week number of today's local date: floor((day + 3) / 7), weeks running Monday to Sunday.
    static int64_t week();
    // The weekend rule's row of GameModes::DAILY_MODS while the weekend event runs (Friday to Sunday) and battle
    // events are on; null otherwise.
    static const DailyMod* weekend_mod();

    // What the profile uses (defaults in live_ops_seam_profile.cpp), all kept in the profile record.
    // The catalogue rows the profile reads (outfits, titles), in catalogue order.
    static const std::vector<LiveOpsItem> ITEMS;
    // The local day number.
    static int64_t day();
    // The charm balance.
    static int64_t charms();
    // Adds n > 0 charms, counted in the statistic charms_earned; n <= 0 does nothing.
    static void add_charms(int64_t n);
    // Pays a reward record's medals and charms; does not save.
    static void grant(const Json& reward);
    static bool owns(std::string_view item);
    // The item id in an equipment slot, or "".
    static std::string equipped(std::string_view slot);
    // The row's value, "" for an id the catalogue lacks.
    static std::string item_value(std::string_view item);
    // The shown name, looked up; the id itself for an id the catalogue lacks.
    static std::string item_name(std::string_view item);
};

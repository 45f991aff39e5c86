#include "data/live_ops_seam.h"

#include <array>
#include <string_view>

#include "data/game_modes.h"
#include "engine/core/calendar.h"

namespace {

// The weekend rule's row by week mod 5.
constexpr std::array<std::string_view, 5> WEEKEND_MODS = {"swift", "tough", "rich", "horde", "armored"};
// Days after the week's Monday on which the weekend event starts (Friday).
constexpr int64_t WEEKEND_OPEN_OFFSET = 4;

int64_t today_days() {
    cal::Date d = cal::from_yyyymmdd(std::stoi(GameModes::today()));
    return cal::days_from_civil(d.year, d.month, d.day);
}

int64_t week_of(int64_t day) {
    return cal::week_number(day);
}

} // namespace

int64_t LiveOps::week() {
    return week_of(today_days());
}

const DailyMod* LiveOps::weekend_mod() {
    if (!battle_events) {
        return nullptr;
    }
    int64_t day = today_days();
    int64_t w = week_of(day);
    int64_t monday = 7 * w - 3;
    if (day < monday + WEEKEND_OPEN_OFFSET) {
        return nullptr;
    }
    return GameModes::find_mod(WEEKEND_MODS[static_cast<size_t>(((w % 5) + 5) % 5)]);
}

/*
 * Grades a reward by the type of its item, or by the worth of its currencies when it names no
 * item, and maps a grade to its colour.
 */
#include "ui/reward_rarity.h"

#include <algorithm>
#include <string>

#include "services/live_ops.h"

int RewardRarity::of(const Json& reward) {
    const std::string item = json::get_string(reward, "item", "");
    if (!item.empty()) {
        const std::string type = LiveOps::item_type(item);
        if (type == "skin")
            return LEGEND;
        if (type == "tskin" || type == "frame" || type == "outfit")
            return EPIC;
        return RARE;
    }
    // One medal counts as ten charms; currencies beside an item are never weighed.
    const int64_t worth = json::get_int(reward, "charms", 0) + 10 * json::get_int(reward, "medals", 0);
    return worth >= RARE_WORTH ? RARE : COMMON;
}

Color RewardRarity::color(int rarity) {
    return COLORS[static_cast<size_t>(std::clamp(rarity, 0, 3))];
}

#pragma once
// The campaign select screen ("Chọn Chiến Dịch"). For now it holds the helpers other screens share from it: which
// difficulty tiers of a campaign are open, the five-star difficulty text and a campaign's emblem.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/ui/control.h"

class CampaignSelect : public Control {
public:
    // Tier 0 is always open; tier 1 opens with a base-tier victory (or any tier won), tier t ≥ 2 with a victory at
    // tier t − 1 or above.
    static bool tier_unlocked(std::string_view cid, int tier);
    // The campaign's difficulty (2 when absent, held to 1..5) as five stars, the first ones filled. Not translated.
    static std::string difficulty_stars(std::string_view cid);
    // A square of icon_size showing the campaign: its packed picture assets/ui/campaign_<id>.png covering the
    // square when there is one, else its boss ("emblem_enemy", "enemy_boss" when absent) standing still.
    static std::unique_ptr<Control> campaign_emblem(const Json& campaign, double icon_size);
};

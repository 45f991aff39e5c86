#pragma once
// A city building kind: its price and what each level of it gives. Plain data with a default for every field.

#include "data/content_record.h"
#include "engine/core/json.h"

struct BuildingData : ContentRecord {
    // Price on an empty plot at level 1; upgrading from level L costs this times L, rounded.
    Json cost = Json{{"gold", 100}};
    int max_level = 3;

    // Per level, summed over the city's plots.
    Json income_per_level = Json::object();
    double tower_damage_bonus_per_level = 0.0;
    double loss_protection_per_level = 0.0;
    int core_hp_per_level = 0;

    static BuildingData from_json(const Json& record, const std::string& where);
};
